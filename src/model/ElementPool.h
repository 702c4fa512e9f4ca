#pragma once

#include "common/LargeBlock.h"
#include "common/WritePrefetch.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

template <typename T>
class ElementPool;

// Gives an element's place back to the pool it came from.
template <typename T>
struct ElementDelete {
    ElementPool<T> *pool = nullptr;
    void operator()(T *element) const { pool->destroy(element); }
};

// The owning handle of one element of a document.
template <typename T>
using ElementHandle = std::unique_ptr<T, ElementDelete<T>>;

// The places of a document's elements of one kind, taken in blocks rather than one allocation
// per element: a model file's vertices or surfaces fill one block of the size the file
// declares. Elements refer to each other by pointer, so an element keeps its place for its
// whole life; the place of a destroyed element is used again. The pool must outlive every
// handle it gave out; when the last element goes, the blocks go too.
template <typename T>
class ElementPool {
public:
    ElementPool() = default;
    ElementPool(const ElementPool &) = delete;
    ElementPool &operator=(const ElementPool &) = delete;

    // Room for `count` more elements side by side, when the free places are too few.
    void reserve(size_t count)
    {
        if (size_t(m_end - m_next) + m_free.size() < count)
            addBlock(count);
    }

    template <typename... Args>
    ElementHandle<T> make(Args &&...args)
    {
        T *place = nullptr;
        if (!m_free.empty()) {
            place = m_free.back();
            m_free.pop_back();
        } else {
            // Blocks grow with the document, so that building one element at a time takes
            // few of them.
            if (m_next == m_end)
                addBlock(std::max(kSmallestBlock, m_live));
            place = m_next++;
            // A file's elements fill a block one after the other.
            prefetchForWrite(place, sizeof(T));
        }
        T *element = new (place) T(std::forward<Args>(args)...);
        ++m_live;
        return ElementHandle<T>(element, ElementDelete<T>{this});
    }

    // Out of line, so that the handles' destructors stay small enough to inline: a handle that
    // was moved from (every one the document makes passes through one) then costs nothing.
    [[gnu::noinline]] void destroy(T *element)
    {
        element->~T();
        if (--m_live == 0) {
            m_blocks.clear();
            m_free = std::vector<T *>();
            m_next = m_end = nullptr;
            return;
        }
        m_free.push_back(element);
    }

private:
    static constexpr size_t kSmallestBlock = 256;

    void addBlock(size_t count)
    {
        m_blocks.emplace_back(count * sizeof(T), false);
        m_next = static_cast<T *>(m_blocks.back().data());
        m_end = m_next + count;
    }

    std::vector<LargeBlock> m_blocks;
    std::vector<T *> m_free;
    T *m_next = nullptr;
    T *m_end = nullptr;
    size_t m_live = 0;
};
