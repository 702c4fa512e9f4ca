/*
 * Supplies both ends of the audio tests: tones to play, and measurements of what was recorded. A
 * configuration names the recording, readHeardOutput turns that file into samples per ear,
 * HeardOutput::at converts times into sample indexes, and the level functions measure the range
 * between two such indexes. Failures come back as an empty path, false or an invalid HeardOutput,
 * so callers have to check them.
 */
#include "WaveFiles.h"

#include <QDataStream>
#include <QFile>
#include <QTextStream>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <numbers>

QString writeWaveWriterConfig(const QString &dir, const QString &wavPath)
{
    const QString path = dir + QStringLiteral("/alsoft.conf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    QTextStream out(&file);
    out << "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\nfrequency=44100\n"
        << "[wave]\nfile=" << wavPath << "\n";
    return path;
}

namespace {

void putTag(QDataStream &out, const char *tag)
{
    // Written raw because streaming a C string through QDataStream would add a length and a
    // terminating zero.
    out.writeRawData(tag, 4);
}

} // namespace

bool writeToneWav(const QString &path, double frequency, int milliseconds, int rate)
{
    // The product is formed in 64 bits so that long tones do not overflow an int. At 22050 Hz, 300
    // ms gives 6615 frames.
    const quint32 frames = quint32(qint64(rate) * milliseconds / 1000);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    putTag(out, "RIFF");
    // 36 is what follows this field besides the samples: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data chunk's header.
    out << quint32(36 + frames * 2);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    putTag(out, "data");
    out << quint32(frames * 2);
    for (quint32 i = 0; i < frames; ++i)
        out << qint16(std::lround(20000.0 * std::sin(2.0 * std::numbers::pi * frequency * i / rate)));
    return out.status() == QDataStream::Ok;
}

std::size_t HeardOutput::at(int milliseconds) const
{
    // At 44100 Hz, 400 ms is index 17640. Negative times give 0 and times past the end give the
    // sample count, so the result is usable as a range bound.
    return std::min(left.size(), std::size_t(std::max(0, milliseconds)) * std::size_t(rate) / 1000);
}

HeardOutput readHeardOutput(const QString &path)
{
    HeardOutput heard;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return heard;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return heard;
    // These helpers do not check bounds; the conditions around each use keep the reads inside the
    // file.
    auto word = [&](qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    auto half = [&](qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    int channels = 0;
    int bits = 0;
    qsizetype pos = 12;
    while (pos + 8 <= bytes.size()) {
        const QByteArray tag = bytes.mid(pos, 4);
        const qsizetype length = word(pos + 4);
        const qsizetype body = pos + 8;
        if (tag == "fmt " && length >= 16 && body + 16 <= bytes.size()) {
            channels = half(body + 2);
            heard.rate = int(word(body + 4));
            bits = half(body + 14);
        } else if (tag == "data") {
            // The format chunk has to come before the data, since the samples cannot be split into
            // channels without it.
            if (channels < 1 || bits != 16)
                return {};
            // A writer that did not finish leaves a length that does not match the file.
            const qsizetype end = std::min<qsizetype>(bytes.size(), length > 0 ? body + length : bytes.size());
            const qsizetype frameBytes = 2 * channels;
            // Stops before an incomplete last frame. Mono is copied to both ears, and channels
            // beyond the second are skipped.
            for (qsizetype at = body; at + frameBytes <= end; at += frameBytes) {
                const float l = qint16(half(at)) / 32768.0f;
                heard.left.push_back(l);
                heard.right.push_back(channels > 1 ? qint16(half(at + 2)) / 32768.0f : l);
            }
            return heard;
        }
        // Chunks are padded to an even size: one of 5 bytes takes 8 + 5 + 1 bytes.
        pos = body + length + (length & 1);
    }
    return {};
}

double toneLevel(const std::vector<float> &samples, std::size_t begin, std::size_t end, double frequency, int rate)
{
    end = std::min(end, samples.size());
    // An empty range reads as 0, the same as silence.
    if (begin >= end || rate <= 0)
        return 0.0;
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * frequency / rate);
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = begin; i < end; ++i) {
        const double s0 = samples[i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    // Dividing by half the sample count turns the result into an amplitude, so a sine with a peak
    // of 0.6 over whole periods reads about 0.6. Rounding can push `power` slightly below zero,
    // hence the lower limit before the root.
    return 2.0 * std::sqrt(std::max(0.0, power)) / double(end - begin);
}

double peakLevel(const std::vector<float> &samples, std::size_t begin, std::size_t end)
{
    double peak = 0.0;
    for (std::size_t i = begin; i < std::min(end, samples.size()); ++i)
        peak = std::max(peak, double(std::fabs(samples[i])));
    return peak;
}
