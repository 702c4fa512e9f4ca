#pragma once

#include <QFile>
#include <QtEndian>

#include <cstring>
#include <memory>

// The bytes the model file reader takes, in order: a file image already in memory, or an open
// file read a window at a time. A large model is mostly arrays of small records; read through
// a window, each part is decoded while it is still in the cache instead of being copied whole
// into memory first and fetched back from there, and the file is never held whole.
class ModelFileInput {
public:
    // The most bytes one take() may ask for.
    static constexpr qsizetype kMostAtOnce = qsizetype(1) << 17;

    ModelFileInput(const char *data, qsizetype size)
        : m_begin(data), m_pos(data), m_end(data + size), m_words(new quint32[kMostAtOnce / 4])
    {}
    // `file` is open for reading, is not sequential and outlives the input.
    explicit ModelFileInput(QFile &file);
    ModelFileInput(const ModelFileInput &) = delete;
    ModelFileInput &operator=(const ModelFileInput &) = delete;

    // The bytes not yet taken; of a file, as many as its size promised when it was opened.
    qint64 remaining() const { return qint64(m_end - m_pos) + m_unread; }
    bool has(qint64 bytes) const { return bytes >= 0 && bytes <= remaining(); }
    // The bytes that can be taken now without reading the file again.
    qsizetype buffered() const { return m_end - m_pos; }
    // How far the next byte lies from the start of the data (or of the file).
    qint64 position() const { return m_file ? m_file->pos() - qint64(m_end - m_pos) : qint64(m_pos - m_begin); }
    // Passes over the next `bytes` bytes without reading them; false, with the data over, when
    // fewer are left.
    bool skip(qint64 bytes);

    // The next `bytes` bytes (at most kMostAtOnce), side by side; null when the data ends
    // first, and then the data is over.
    const char *take(qsizetype bytes)
    {
        if (bytes >= 0 && bytes <= m_end - m_pos) {
            const char *p = m_pos;
            m_pos += bytes;
            return p;
        }
        return refill(bytes);
    }

    // The next `count` big-endian words (at most kMostAtOnce bytes) in host order, until the next
    // take; null when the data ends first. Records are taken in runs this way, so that their
    // words are swapped in one tight loop and decoded from there with plain loads.
    const quint32 *takeWords(qsizetype count)
    {
        if (count < 0 || count > kMostAtOnce / 4)
            return nullptr;
        const char *p = take(count * 4);
        if (!p)
            return nullptr;
        swapWords(p, m_words.get(), count);
        return m_words.get();
    }

    // `count` big-endian words from `from` into host order at `to`, the fastest way the
    // processor has, or with `portable` the way every processor has.
    static void swapWords(const char *from, quint32 *to, qsizetype count, bool portable = false);

    static qint32 int32At(const char *p) { return qFromBigEndian<qint32>(p); }
    static float float32At(const char *p)
    {
        const quint32 bits = qFromBigEndian<quint32>(p);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

private:
    static constexpr qsizetype kWindow = 2 * kMostAtOnce;

    const char *refill(qsizetype bytes);

    const char *m_begin = nullptr; // of data in memory
    const char *m_pos = nullptr;
    const char *m_end = nullptr;
    QFile *m_file = nullptr;
    std::unique_ptr<char[]> m_window;
    std::unique_ptr<quint32[]> m_words;
    qint64 m_unread = 0; // bytes of the file not yet in the window
};
