/*
 * Turns float samples into a complete WAV file in memory: a 44-byte header, then two bytes per
 * sample.
 */
#include "ovgen/WaveFile.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>

QByteArray waveFile(const std::vector<float> &samples)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    // Two samples give 4 data bytes, 40 in the RIFF size field and 48 bytes in all.
    const quint32 dataSize = quint32(samples.size() * 2);
    s.writeRawData("RIFF", 4);
    s << quint32(36 + dataSize);
    s.writeRawData("WAVEfmt ", 8);
    s << quint32(16) << quint16(1) << quint16(1) << quint32(kSampleRate) << quint32(kSampleRate * 2) << quint16(2)
      << quint16(16);
    s.writeRawData("data", 4);
    s << dataSize;
    // Full scale is 32000, so 0.5 becomes 16000.
    for (float v : samples)
        s << qint16(std::clamp(v, -1.0f, 1.0f) * 32000.0f);
    return bytes;
}
