#pragma once

#include <QByteArray>

#include <vector>

constexpr int kSampleRate = 22050;

// Samples -1 ... 1 as a 16-bit mono PCM WAV file, the format ALUT loads. Samples beyond the
// range are clipped.
QByteArray waveFile(const std::vector<float> &samples);
