#pragma once

#include <array>

struct Rgba {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    bool operator==(const Rgba &) const = default;
};

// Index: 0 fill, 1 fill under the mouse, 2 fill while pressed, 3 border (and check mark),
// 4 border under the mouse, 5 border while pressed, 6 text, 7 disabled text.
using Palette = std::array<Rgba, 8>;

inline Palette defaultPalette()
{
    return {{{0.5f, 0.5f, 0.5f, 0.5f},
             {0.5f, 0.5f, 0.5f, 0.8f},
             {0.5f, 0.5f, 0.5f, 0.2f},
             {0.8f, 0.8f, 0.8f, 0.7f},
             {0.8f, 0.8f, 0.8f, 0.9f},
             {0.8f, 0.8f, 0.8f, 1.0f},
             {1, 1, 1, 1},
             {1, 1, 1, 0.5f}}};
}

inline Palette darkPalette()
{
    Palette p = defaultPalette();
    p[0] = {0, 0, 0, 0.7f};
    p[1] = {0.5f, 0.5f, 0.5f, 0.8f};
    p[2] = {0, 0, 0, 0.2f};
    return p;
}

// The presets of the interface tables change a few entries of whatever palette they get.
enum class PalettePreset {
    Blue,
    BlueFlat,
    Orange,
    OrangeFlat,
    Invisible
};

inline void applyPreset(Palette &p, PalettePreset preset)
{
    const Rgba clear{0, 0, 0, 0};
    switch (preset) {
    case PalettePreset::Blue:
        p[0] = {0.2f, 0.2f, 1, 0.5f};
        p[1] = {0.3f, 0.3f, 1, 0.8f};
        p[3] = {0.2f, 0.2f, 1, 0.7f};
        p[4] = {0.5f, 0.5f, 1, 0.9f};
        break;
    case PalettePreset::BlueFlat:
        p[0] = p[3] = p[4] = p[5] = clear;
        p[1] = {0.3f, 0.3f, 1, 0.5f};
        p[2] = {0.2f, 0.2f, 1, 0.5f};
        break;
    case PalettePreset::Orange:
        p[0] = {1, 0.5f, 0, 0.5f};
        p[1] = {1, 0.5f, 0, 0.8f};
        p[3] = {1, 0.5f, 0, 0.7f};
        p[4] = {1, 0.5f, 0, 0.9f};
        break;
    case PalettePreset::OrangeFlat:
        p[0] = p[3] = p[4] = p[5] = clear;
        p[1] = {1, 0.5f, 0, 0.8f};
        p[2] = {1, 0.5f, 0, 0.5f};
        break;
    case PalettePreset::Invisible:
        for (int i = 0; i <= 5; ++i)
            p[i] = clear;
        break;
    }
}
