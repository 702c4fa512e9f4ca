/*
 * Builds a glyph's texture image: the coverage bitmap sits in the top-left corner of a
 * transparent, power-of-two sized canvas.
 */
#include "render/text/GlyphImage.h"

#include "render/text/FontFace.h"

namespace {

constexpr unsigned char kFullLuminance = 255;

} // namespace

int powerOfTwoAtLeast(int n)
{
    int power = 1;
    while (power < n)
        power *= 2;
    return power;
}

GlyphImage glyphImage(const GlyphBitmap &glyph)
{
    GlyphImage image;
    image.width = powerOfTwoAtLeast(glyph.width);
    image.height = powerOfTwoAtLeast(glyph.height);
    image.luminanceAlpha.assign(size_t(image.width) * size_t(image.height) * 2, 0);
    for (size_t i = 0; i < image.luminanceAlpha.size(); i += 2)
        image.luminanceAlpha[i] = kFullLuminance;
    // Rows are image.width pixels apart, not glyph.width: in an 8-wide image, pixel (2, 1) keeps
    // its alpha at byte (8 + 2) * 2 + 1 = 21.
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x)
            image.luminanceAlpha[(size_t(y) * size_t(image.width) + size_t(x)) * 2 + 1] =
                static_cast<unsigned char>(glyph.coverage(x, y));
    }
    return image;
}
