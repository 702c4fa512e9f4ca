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

    ModelFileInput(const char *data, qsizetype size) : m_pos(data), m_end(data + size) {}
    // `file` is open for reading, is not sequential and outlives the input.
    explicit ModelFileInput(QFile &file);
    ModelFileInput(const ModelFileInput &) = delete;
    ModelFileInput &operator=(const ModelFileInput &) = delete;

    // The bytes not yet taken; of a file, as many as its size promised when it was opened.
    qint64 remaining() const { return qint64(m_end - m_pos) + m_unread; }
    bool has(qint64 bytes) const { return bytes >= 0 && bytes <= remaining(); }
    // The bytes that can be taken now without reading the file again.
    qsizetype buffered() const { return m_end - m_pos; }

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

    static qint32 int32At(const char *p) { return qFromBigEndian<qint32>(p); }
    static float float32At(const char *p)
    {
        const quint32 bits = qFromBigEndian<quint32>(p);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

    // `count` big-endian words from `p` into host order at `out`: a record decoded whole, four
    // words at a time where the compiler has vector types, rather than field by field.
    static void wordsAt(const char *p, quint32 *out, int count)
    {
        int i = 0;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN && (defined(__GNUC__) || defined(__clang__))
        using Halves = quint16 __attribute__((vector_size(16)));
        using Words = quint32 __attribute__((vector_size(16)));
        for (; i + 4 <= count; i += 4) {
            Halves h;
            std::memcpy(&h, p + 4 * i, sizeof h);
            h = (h << 8) | (h >> 8);
            Words w = reinterpret_cast<Words>(h);
            w = (w << 16) | (w >> 16);
            std::memcpy(out + i, &w, sizeof w);
        }
#endif
        for (; i < count; ++i)
            out[i] = qFromBigEndian<quint32>(p + 4 * i);
    }

private:
    static constexpr qsizetype kWindow = 2 * kMostAtOnce;

    const char *refill(qsizetype bytes);

    const char *m_pos = nullptr;
    const char *m_end = nullptr;
    QFile *m_file = nullptr;
    std::unique_ptr<char[]> m_window;
    qint64 m_unread = 0; // bytes of the file not yet in the window
};
