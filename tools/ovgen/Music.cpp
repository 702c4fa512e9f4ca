#include "ovgen/GenOutput.h"
#include "ovgen/Noise.h"
#include "ovgen/Pictures.h"
#include "ovgen/WaveFile.h"

#include <cmath>
#include <numbers>

// Two short loops for "bgm/": a calm menu piece and a driving battle piece, both on the
// chords A minor, F, C, G. Each lasts a whole number of bars, so looping keeps the beat.

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

float pitch(int semitonesFromA4)
{
    return 440.0f * std::pow(2.0f, float(semitonesFromA4) / 12.0f);
}

// Chord roots (semitones from A) and minor/major third.
struct Chord {
    int root;
    int third;
};
constexpr Chord kChords[4] = {{0, 3}, {-4, 4}, {3, 4}, {-2, 4}};

float soft(float phase)
{
    return std::sin(phase) * 0.7f + std::sin(2 * phase) * 0.2f + std::sin(3 * phase) * 0.1f;
}

std::vector<float> menuPiece()
{
    const float bar = 4.0f, length = bar * 4;
    std::vector<float> out(size_t(length * kSampleRate));
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kSampleRate;
        const int b = int(t / bar) % 4;
        const float inBar = t - float(int(t / bar)) * bar;
        const Chord c = kChords[b];
        const float swell = std::sin(std::numbers::pi_v<float> * inBar / bar);
        float v = 0;
        for (int note : {c.root - 12, c.root + c.third - 12, c.root + 7 - 12})
            v += soft(kTwoPi * pitch(note) * t) * 0.18f * (0.4f + 0.6f * swell);
        // A slow arpeggio above the pad, one note per half second.
        const int step = int(inBar / 0.5f);
        const int arpeggio[4] = {0, c.third, 7, 12};
        const float local = inBar - float(step) * 0.5f;
        v += std::sin(kTwoPi * pitch(c.root + arpeggio[step % 4]) * t) * std::exp(-local * 4.0f) * 0.12f;
        out[i] = v * std::min({1.0f, t * 2.0f, (length - t) * 2.0f + 0.6f});
    }
    return out;
}

std::vector<float> battlePiece()
{
    const float beat = 0.375f, bar = beat * 4, length = bar * 8;
    std::vector<float> out(size_t(length * kSampleRate));
    Random noise(5);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kSampleRate;
        const Chord c = kChords[int(t / (bar * 2)) % 4];
        const float inBeat = t - float(int(t / beat)) * beat;
        const float eighth = t - float(int(t / (beat / 2))) * (beat / 2);
        const int beatNo = int(t / beat) % 4;
        // Driving bass on every eighth note, kick on each beat, noise snare on 2 and 4.
        float v = soft(kTwoPi * pitch(c.root - 24) * t) * std::exp(-eighth * 6.0f) * 0.35f;
        v += std::sin(kTwoPi * (50.0f + 90.0f * std::exp(-inBeat * 30.0f)) * inBeat) * std::exp(-inBeat * 12.0f) * 0.5f;
        if (beatNo % 2 == 1)
            v += noise.range(-1, 1) * std::exp(-inBeat * 25.0f) * 0.25f;
        v += std::sin(kTwoPi * pitch(c.root + c.third) * t) * 0.06f + std::sin(kTwoPi * pitch(c.root + 7) * t) * 0.06f;
        out[i] = v * 0.8f;
    }
    return out;
}

} // namespace

void writeMusic(GenOutput &out)
{
    out.bytes(QStringLiteral("bgm/menu.wav"), waveFile(menuPiece()));
    out.bytes(QStringLiteral("bgm/battle.wav"), waveFile(battlePiece()));
}
