#include "model/ModelFileInput.h"

#include <algorithm>

ModelFileInput::ModelFileInput(QFile &file)
    : m_file(&file), m_window(new char[size_t(kWindow)]), m_unread(std::max<qint64>(0, file.size() - file.pos()))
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
