#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <cstring>

// The field encoding of model files: big-endian 32-bit integers and IEEE singles, strings as
// a byte-length word and UTF-16 big-endian units (the length word 0xFFFFFFFF is a null
// string), exactly as a Qt data stream of version 6 lays them out.
//
// The reader checks room once per record (`has`) and then takes fields without checks;
// callers must never take more than they checked.
class ModelStreamReader {
public:
    ModelStreamReader(const char *data, qsizetype size) : m_pos(data), m_end(data + size) {}

    qsizetype remaining() const { return m_end - m_pos; }
    bool has(qint64 bytes) const { return bytes >= 0 && bytes <= remaining(); }

    // Where the next field starts, for records decoded in place.
    const char *position() const { return m_pos; }
    // The next `bytes` bytes, for records decoded in place; the caller checked `has`.
    const char *take(qsizetype bytes)
    {
        const char *p = m_pos;
        m_pos += bytes;
        return p;
    }
    static qint32 int32At(const char *p) { return qFromBigEndian<qint32>(p); }
    static float float32At(const char *p)
    {
        const quint32 bits = qFromBigEndian<quint32>(p);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

    qint32 int32()
    {
        const qint32 v = qFromBigEndian<qint32>(m_pos);
        m_pos += 4;
        return v;
    }
    float float32()
    {
        const quint32 bits = qFromBigEndian<quint32>(m_pos);
        m_pos += 4;
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // False when the length word is missing, odd or longer than the rest of the data.
    bool string(QString &out)
    {
        if (!has(4))
            return false;
        const quint32 bytes = qFromBigEndian<quint32>(m_pos);
        m_pos += 4;
        if (bytes == 0xFFFFFFFFu) {
            out = QString();
            return true;
        }
        if ((bytes & 1u) != 0 || !has(bytes))
            return false;
        const qsizetype units = static_cast<qsizetype>(bytes / 2);
        out.resize(units);
        QChar *dst = out.data();
        for (qsizetype i = 0; i < units; ++i)
            dst[i] = QChar(qFromBigEndian<quint16>(m_pos + 2 * i));
        m_pos += bytes;
        return true;
    }

private:
    const char *m_pos;
    const char *m_end;
};

class ModelStreamWriter {
public:
    explicit ModelStreamWriter(qsizetype reserve = 0) { m_out.reserve(reserve); }

    void int32(qint32 v)
    {
        char b[4];
        qToBigEndian<qint32>(v, b);
        m_out.append(b, 4);
    }
    void float32(float f)
    {
        quint32 bits;
        std::memcpy(&bits, &f, sizeof bits);
        char b[4];
        qToBigEndian<quint32>(bits, b);
        m_out.append(b, 4);
    }
    void string(const QString &s)
    {
        if (s.isNull()) {
            int32(-1);
            return;
        }
        int32(static_cast<qint32>(s.size() * 2));
        for (const QChar c : s) {
            char b[2];
            qToBigEndian<quint16>(c.unicode(), b);
            m_out.append(b, 2);
        }
    }

    const QByteArray &bytes() const { return m_out; }

private:
    QByteArray m_out;
};
