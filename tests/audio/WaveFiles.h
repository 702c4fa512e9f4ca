#pragma once

#include <QString>

#include <vector>

// What the tests hear: OpenAL Soft's WAV writer records the mixed output to a file, and
// the tests write the sounds they play as WAV files of their own.

// Writes the OpenAL Soft configuration that sends the mix to `wavPath` as 16-bit stereo
// at 44100 Hz, and returns the configuration's path (for ALSOFT_CONF).
QString writeWaveWriterConfig(const QString &dir, const QString &wavPath);

// A sine tone as 16-bit mono PCM.
bool writeToneWav(const QString &path, double frequency, int milliseconds, int rate = 22050);

struct HeardOutput {
    int rate = 0;
    std::vector<float> left, right; // samples in −1 … 1
    bool valid() const { return rate > 0 && !left.empty(); }
    std::size_t at(int milliseconds) const;
};

// Reads the 16-bit PCM WAV file the writer produced; an unfinished header (a writer that
// was killed) still yields the samples that reached the file.
HeardOutput readHeardOutput(const QString &path);

// Amplitude of one frequency in samples [begin, end) (Goertzel), and the peak sample.
double toneLevel(const std::vector<float> &samples, std::size_t begin, std::size_t end, double frequency, int rate);
double peakLevel(const std::vector<float> &samples, std::size_t begin, std::size_t end);
