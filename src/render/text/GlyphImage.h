#pragma once

#include <vector>

struct GlyphBitmap;

// A glyph's texture image: luminance-alpha pairs, top row first, padded to powers of two.
// Luminance is full everywhere, so the text colour alone tints the glyph; alpha is the coverage
// inside the bitmap and 0 in the padding.
struct GlyphImage {
    int width = 1;  // power of two, at least the bitmap's width
    int height = 1; // power of two, at least the bitmap's height
    std::vector<unsigned char> luminanceAlpha;
};

// The smallest power of two that is at least `n` (1 for n <= 1).
int powerOfTwoAtLeast(int n);

GlyphImage glyphImage(const GlyphBitmap &glyph);
