#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// Memory for a large array that a load fills at once (a terrain grid, a file's bytes). The
// first touch of every small page costs a fault, and for a grid of many megabytes in a fresh
// process those faults cost more than everything else the load does; so a block of at least
// one huge page is placed on huge-page boundaries and asks the system for huge pages, which
// it may or may not give. A zeroed block comes from calloc, whose fresh pages are zero without
// being written: pages that the load leaves empty are never touched.
class LargeBlock {
public:
    static constexpr size_t kHugePage = size_t(2) << 20;

    LargeBlock() = default;
    LargeBlock(size_t bytes, bool zeroed)
    {
        const bool huge = bytes >= kHugePage;
        // Whole huge pages from a huge-page boundary, which can lie up to one huge page into
        // the allocation.
        const size_t span = huge ? (bytes + kHugePage - 1) / kHugePage * kHugePage : bytes;
        const size_t allocation = huge ? span + kHugePage : (bytes == 0 ? 1 : bytes);
        m_raw = zeroed ? std::calloc(allocation, 1) : std::malloc(allocation);
        if (!m_raw)
            throw std::bad_alloc();
        m_data = m_raw;
        if (huge) {
            const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(m_raw) + kHugePage - 1) & ~(kHugePage - 1);
            m_data = reinterpret_cast<void *>(start);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
            // Only advice: without huge pages the block works the same.
            madvise(m_data, span, MADV_HUGEPAGE);
#endif
        }
    }
    ~LargeBlock()
    {
        std::free(m_raw);
    }
    LargeBlock(const LargeBlock &) = delete;
    LargeBlock &operator=(const LargeBlock &) = delete;
    LargeBlock(LargeBlock &&other) noexcept
        : m_raw(std::exchange(other.m_raw, nullptr)), m_data(std::exchange(other.m_data, nullptr))
    {}
    LargeBlock &operator=(LargeBlock &&other) noexcept
    {
        if (this != &other) {
            std::free(m_raw);
            m_raw = std::exchange(other.m_raw, nullptr);
            m_data = std::exchange(other.m_data, nullptr);
        }
        return *this;
    }

    void *data() const
    {
        return m_data;
    }
    explicit operator bool() const
    {
        return m_raw != nullptr;
    }

private:
    void *m_raw = nullptr;
    void *m_data = nullptr;
};
