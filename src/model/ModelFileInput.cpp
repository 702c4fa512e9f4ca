#include "model/ModelFileInput.h"

#include <algorithm>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <tmmintrin.h>
#endif

namespace {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define OV_SWAP_WITH_SHUFFLE 1
// One byte shuffle per four words, where the processor has it (nearly every x86-64 one); the
// build targets the x86-64 baseline, which has not, so it is chosen when the program runs.
__attribute__((target("ssse3"))) qsizetype swapWordsByShuffle(const char *from, quint32 *to, qsizetype count)
{
    const __m128i order = _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
    qsizetype i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + 4 * i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + 4 * i + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + 4 * i + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + 4 * i + 48));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i), _mm_shuffle_epi8(a, order));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i + 4), _mm_shuffle_epi8(b, order));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i + 8), _mm_shuffle_epi8(c, order));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i + 12), _mm_shuffle_epi8(d, order));
    }
    for (; i + 4 <= count; i += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + 4 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i), _mm_shuffle_epi8(a, order));
    }
    return i;
}

bool hasShuffle()
{
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("ssse3"));
    return has;
}
#endif

} // namespace

ModelFileInput::ModelFileInput(QFile &file)
    : m_file(&file), m_window(new char[size_t(kWindow)]), m_words(new quint32[kMostAtOnce / 4]),
      m_unread(std::max<qint64>(0, file.size() - file.pos()))
{
    m_pos = m_end = m_window.get();
}

const char *ModelFileInput::refill(qsizetype bytes)
{
    if (!m_file || bytes < 0 || bytes > kMostAtOnce || bytes > remaining()) {
        m_pos = m_end;
        m_unread = 0;
        return nullptr;
    }
    // What is left of the window is less than was asked for, so moving it is cheap.
    char *window = m_window.get();
    const qsizetype kept = m_end - m_pos;
    std::memmove(window, m_pos, size_t(kept));
    qsizetype filled = kept;
    while (filled < kWindow && m_unread > 0) {
        const qint64 got = m_file->read(window + filled, std::min<qint64>(kWindow - filled, m_unread));
        if (got <= 0) {
            // The file is shorter than it was, or unreadable: what was read is all there is.
            m_unread = 0;
            break;
        }
        filled += qsizetype(got);
        m_unread -= got;
    }
    m_pos = window;
    m_end = window + filled;
    if (bytes > filled) {
        m_pos = m_end;
        return nullptr;
    }
    m_pos += bytes;
    return window;
}

bool ModelFileInput::skip(qint64 bytes)
{
    if (!has(bytes)) {
        m_pos = m_end;
        m_unread = 0;
        return false;
    }
    const qint64 inWindow = std::min<qint64>(bytes, m_end - m_pos);
    m_pos += inWindow;
    const qint64 rest = bytes - inWindow;
    if (rest == 0)
        return true;
    // Only a file has bytes beyond the window, and has() made sure they exist.
    if (!m_file->seek(m_file->pos() + rest)) {
        m_pos = m_end;
        m_unread = 0;
        return false;
    }
    m_unread -= rest;
    return true;
}

void ModelFileInput::swapWords(const char *from, quint32 *to, qsizetype count, bool portable)
{
    qsizetype i = 0;
#if defined(OV_SWAP_WITH_SHUFFLE)
    if (!portable && hasShuffle())
        i = swapWordsByShuffle(from, to, count);
#else
    Q_UNUSED(portable);
#endif
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN && (defined(__GNUC__) || defined(__clang__))
    // Four words at a time: bytes swapped within each half, then the halves.
    using Halves = quint16 __attribute__((vector_size(16)));
    using Words = quint32 __attribute__((vector_size(16)));
    for (; i + 4 <= count; i += 4) {
        Halves h;
        std::memcpy(&h, from + 4 * i, sizeof h);
        h = (h << 8) | (h >> 8);
        Words w = reinterpret_cast<Words>(h);
        w = (w << 16) | (w >> 16);
        std::memcpy(to + i, &w, sizeof w);
    }
#endif
    for (; i < count; ++i)
        to[i] = qFromBigEndian<quint32>(from + 4 * i);
}
