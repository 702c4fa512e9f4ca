/*
 * Synthesises the fourteen effects, numbered 0-13, and writes them as wave files. render() calls a
 * voice once per sample in time order; the voices mix sines and noise, then shape them with
 * decay() and mostly edges(). Voices that need softer noise keep a Rumble outside the function,
 * since its state has to last from one sample to the next.
 */
#include "ovgen/GenOutput.h"
#include "ovgen/Noise.h"
#include "ovgen/Pictures.h"
#include "ovgen/WaveFile.h"

#include <cmath>
#include <functional>
#include <numbers>

// The sound effects "aeffect/N.wav"; their numbers are what the definitions' *aeffect
// attributes name (0 is the interface click).

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Renders `seconds` of sound; `voice` gets the time and a noise source and returns a sample.
std::vector<float> render(float seconds, const std::function<float(float t, Random &noise)> &voice)
{
    std::vector<float> out(size_t(seconds * kSampleRate));
    // The fixed seed restarts the same noise for each sound, so output is repeatable.
    Random noise(99);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = voice(float(i) / kSampleRate, noise);
    return out;
}

float decay(float t, float rate)
{
    // Starts at 1 and falls to about 0.37 after 1 / rate seconds.
    return std::exp(-t * rate);
}

// Short fade in and out so that no effect starts or stops with a click.
float edges(float t, float length)
{
    // Rises over the first 2.5 ms and falls over the last 5 ms. `length` must equal the duration
    // given to render(), or the closing fade lands in the wrong place.
    return std::min({1.0f, t * 400.0f, (length - t) * 200.0f});
}

// Low-passed noise, for booms and hiss: one pole, state kept by the caller.
struct Rumble {
    float state = 0.0f;
    float next(Random &noise, float smoothing)
    {
        // Moves part of the way towards each new random value: 1 would pass the noise unchanged,
        // small values make it duller and quieter, which is why callers often scale it up again.
        state += (noise.range(-1, 1) - state) * smoothing;
        return state;
    }
};

std::vector<float> explosion(float length, float weight)
{
    // More weight means duller noise and a lower thump, 55 Hz at 1.0 and about 31 Hz at 1.8.
    // Dividing the decay rate by the length leaves the body at about 3% at the end of any
    // explosion.
    Rumble r;
    return render(length, [&](float t, Random &n) {
        const float body = r.next(n, 0.08f / weight) * 3.0f * decay(t, 3.5f / length);
        const float thump = std::sin(kTwoPi * (55.0f / weight) * t) * decay(t, 9.0f);
        return (body + thump * 0.6f) * edges(t, length) * 0.8f;
    });
}

// An engine hum whose length is a whole number of its periods, so it loops without a seam.
std::vector<float> engineLoop(float base)
{
    // `base` must be a whole number so that the hum, its octave and the 4 Hz throb all complete
    // their cycles in one second. There is no edges() here, as a fade would be heard at every
    // repeat.
    Rumble r;
    return render(1.0f, [&](float t, Random &n) {
        const float hum = std::sin(kTwoPi * base * t) * 0.4f + std::sin(kTwoPi * base * 2 * t) * 0.2f;
        return hum * (0.8f + 0.2f * std::sin(kTwoPi * 4 * t)) * 0.5f + r.next(n, 0.05f) * 0.25f;
    });
}

} // namespace

void writeSounds(GenOutput &out)
{
    auto put = [&](int n, const std::vector<float> &samples) {
        out.bytes(QStringLiteral("aeffect/%1.wav").arg(n), waveFile(samples));
    };
    // Needs no edges(): the sine starts at 0 and has decayed to about 3% by the end.
    put(0, render(0.06f, [](float t, Random &) { return std::sin(kTwoPi * 1800 * t) * decay(t, 60) * 0.6f; }));
    put(1, render(0.12f, [](float t, Random &n) {
            return (n.range(-1, 1) * 0.5f + std::sin(kTwoPi * 300 * t)) * decay(t, 40) * edges(t, 0.12f) * 0.6f;
        }));
    put(2, render(0.3f, [](float t, Random &) {
            // f drops from 1700 to about 530 over the 0.3 seconds.
            const float f = 1400.0f * decay(t, 6) + 300.0f;
            return std::sin(kTwoPi * f * t) * decay(t, 9) * edges(t, 0.3f) * 0.5f;
        }));
    {
        Rumble r;
        put(3, render(0.5f, [&](float t, Random &n) {
                return (r.next(n, 0.2f) * 2.0f + std::sin(kTwoPi * 90 * t)) * decay(t, 10) * edges(t, 0.5f) * 0.7f;
            }));
    }
    {
        Rumble r;
        // The smoothing factor grows from 0.1 to 0.34, so the hiss gets brighter while it fades.
        put(4, render(0.8f, [&](float t, Random &n) {
                return r.next(n, 0.1f + 0.3f * t) * 2.0f * std::min(1.0f, t * 8) * decay(t, 3) * edges(t, 0.8f);
            }));
    }
    put(5, render(0.15f, [](float t, Random &n) {
            return (std::sin(kTwoPi * 2300 * t) * 0.5f + std::sin(kTwoPi * 3100 * t) * 0.3f + n.range(-0.3f, 0.3f))
                   * decay(t, 30) * edges(t, 0.15f);
        }));
    put(6, explosion(0.9f, 1.0f));
    put(7, explosion(2.0f, 1.8f));
    put(8, engineLoop(110.0f));
    put(9, render(1.0f, [](float t, Random &) {
            const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
            // A new note every 0.15 seconds; the limit of 3 holds the last one from 0.45 on, with
            // a slower decay so that it rings out.
            const int k = std::min(3, int(t / 0.15f));
            const float local = t - k * 0.15f;
            return std::sin(kTwoPi * notes[k] * t) * decay(local, k == 3 ? 3 : 10) * edges(t, 1.0f) * 0.5f;
        }));
    put(10, render(0.9f, [](float t, Random &) {
            float v = 0;
            // Four harmonics, each weaker by 1 / h. The 6 Hz wobble is multiplied by t, so it
            // widens as the sound goes on.
            for (int h = 1; h <= 4; ++h)
                v += std::sin(kTwoPi * (440.0f * h + 30 * std::sin(kTwoPi * 6 * t)) * t) / h;
            return v * std::min(1.0f, t * 10) * decay(t, 3) * edges(t, 0.9f) * 0.4f;
        }));
    put(11, engineLoop(70.0f));
    put(12, render(0.35f, [](float t, Random &) {
            // f sinks from 800 towards 200, with a second tone at 1.5 times f, a fifth above.
            const float f = 200.0f + 600.0f * decay(t, 12);
            return (std::sin(kTwoPi * f * t) + 0.5f * std::sin(kTwoPi * f * 1.5f * t)) * decay(t, 8) * edges(t, 0.35f)
                   * 0.4f;
        }));
    put(13, render(0.08f, [](float t, Random &n) { return n.range(-1, 1) * decay(t, 50) * edges(t, 0.08f) * 0.7f; }));
}
