#include <GL/glew.h>

#include "render/text/InterfaceFont.h"

#include "common/LogSink.h"
#include "render/text/FontFace.h"
#include "render/text/GlyphImage.h"
#include "render/text/TextMarkup.h"

#include <QString>

#include <algorithm>

namespace {

// Index 13 (violet) has no code: "d" toggles strike-through.
constexpr std::array<std::array<float, 4>, InterfaceFont::kColours> kColourTable = {{
    {1, 1, 1, 1},    // 0 white, every text's starting colour
    {1, 1, 1, 0.5f}, // 1 half-transparent white
    {0.5f, 0.5f, 0.5f, 1},
    {0, 0, 0, 1},
    {1, 0, 0, 1}, // 4 red
    {1, 0.5f, 0, 1},
    {1, 1, 0, 1}, // 6 yellow
    {0.5f, 1, 0, 1},
    {0, 1, 0, 1},
    {0, 1, 0.5f, 1},
    {0, 1, 1, 1},    // a
    {0, 0.5f, 1, 1}, // b
    {0, 0, 1, 1},    // c
    {0.5f, 0, 1, 1},
    {1, 0, 1, 1},    // e
    {1, 0, 0.5f, 1}, // f
}};

// Line width in OpenGL's unit per unit of line height.
constexpr float kLineWidthPerHeight = 0.1f;
// Strike-through sits this far up the line, in line heights, from the baseline.
constexpr float kStrikeHeight = 1.0f / 3.0f;

// The wrap rule of drawing and measuring alike: a glyph that would reach maxWidth starts a new
// line. An empty line is never wrapped: a glyph wider than maxWidth stands alone on its line
// instead of leaving a blank one above it.
bool wrapsBefore(float lineWidth, float advance, float maxWidth)
{
    return lineWidth > 0 && maxWidth <= lineWidth + advance;
}

int slotOf(char16_t character)
{
    return int(character) % InterfaceFont::kGlyphSlots;
}

void drawLine(float x0, float y, float x1)
{
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_LINES);
    glVertex2f(x0, y);
    glVertex2f(x1, y);
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

} // namespace

InterfaceFont::InterfaceFont(LogSink &log, const QByteArray &fontPath, int pixelSize)
    : fontPath(fontPath), pixelSize(pixelSize), colours(kColourTable)
{
    log.logMessage(QStringLiteral("<font color=white>初始化字体：") + QString::fromUtf8(fontPath)
                   + QStringLiteral("</font>"));
    face = std::make_unique<FontFace>(fontPath, pixelSize);
}

InterfaceFont::~InterfaceFont()
{
    if (glyphLists != 0) {
        glDeleteLists(glyphLists, kGlyphNames);
        glDeleteTextures(kGlyphNames, glyphTextures.data());
    }
}

float InterfaceFont::glyphAdvance(char16_t character, float lineHeight)
{
    GlyphSlot &slot = glyphSlots[size_t(slotOf(character))];
    if (slot.code != int(character)) {
        GlyphBitmap glyph;
        face->lookup(character, glyph);
        slot.code = character;
        slot.advance = float(glyph.advance);
        slot.textureReady = false;
    }
    return slot.advance * lineHeight / float(pixelSize);
}

TextSize InterfaceFont::measureText(const QByteArray &text, float maxWidth, float lineHeight)
{
    TextSize size{0, lineHeight};
    float lineWidth = 0;
    const QString decoded = QString::fromUtf8(text);
    MarkupScanner scanner(decoded);
    TextToken token;
    while (scanner.next(token)) {
        if (token.kind == TextToken::Kind::LineBreak) {
            lineWidth = 0;
            size.height += lineHeight;
        }
        if (token.kind != TextToken::Kind::Glyph)
            continue;
        const float advance = glyphAdvance(token.character, lineHeight);
        if (wrapsBefore(lineWidth, advance, maxWidth)) {
            size.height += lineHeight;
            lineWidth = 0;
        }
        lineWidth += advance;
        size.width = std::max(size.width, lineWidth);
    }
    return size;
}

void InterfaceFont::drawText(const QByteArray &text, float left, float top, float maxWidth, float lineHeight)
{
    draw(text, left, top, maxWidth, 0, lineHeight, false);
}

void InterfaceFont::drawTextClipped(const QByteArray &text, float left, float top, float maxWidth, float maxHeight,
                                    float lineHeight)
{
    draw(text, left, top, maxWidth, maxHeight, lineHeight, true);
}

void InterfaceFont::draw(const QByteArray &text, float left, float top, float maxWidth, float maxHeight,
                         float lineHeight, bool clipped)
{
    if (glyphLists == 0)
        createGlObjects();
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_ENABLE_BIT | GL_TRANSFORM_BIT | GL_COLOR_BUFFER_BIT
                 | GL_TEXTURE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Glyph textures are white with coverage as alpha: the colour comes from glColor.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glLineWidth(lineHeight * kLineWidthPerHeight);

    const float scale = lineHeight / float(pixelSize);
    float x = 0; // from left
    float baseline = top - lineHeight;
    float used = lineHeight;
    int colour = 0;
    bool underline = false;
    bool strikeThrough = false;

    const QString decoded = QString::fromUtf8(text);
    MarkupScanner scanner(decoded);
    TextToken token;
    while (scanner.next(token)) {
        switch (token.kind) {
        case TextToken::Kind::LineBreak:
            x = 0;
            baseline -= lineHeight;
            continue;
        case TextToken::Kind::Underline: underline = !underline; continue;
        case TextToken::Kind::StrikeThrough: strikeThrough = !strikeThrough; continue;
        case TextToken::Kind::Colour: colour = token.colour; continue;
        case TextToken::Kind::Glyph: break;
        }
        const float advance = glyphAdvance(token.character, lineHeight);
        if (wrapsBefore(x, advance, maxWidth)) {
            x = 0;
            baseline -= lineHeight;
            used += lineHeight;
        }
        // Checked after the wrap, so that no glyph is drawn on a line below the height.
        if (clipped && maxHeight < used)
            break;
        const int slot = slotOf(token.character);
        if (!glyphSlots[size_t(slot)].textureReady)
            renderSlot(slot);
        const auto &c = colours[size_t(colour)];
        glColor4f(c[0] * tint[0], c[1] * tint[1], c[2] * tint[2], c[3] * tint[3]);
        glPushMatrix();
        glTranslatef(left + x, baseline, 0);
        glScalef(scale, scale, 1);
        glCallList(glyphLists + unsigned(slot));
        glPopMatrix();
        if (underline)
            drawLine(left + x, baseline, left + x + advance);
        if (strikeThrough)
            drawLine(left + x, baseline + lineHeight * kStrikeHeight, left + x + advance);
        x += advance;
    }

    glPopClientAttrib();
    glPopAttrib();
}

void InterfaceFont::createGlObjects()
{
    glGenTextures(kGlyphNames, glyphTextures.data());
    glyphLists = glGenLists(kGlyphNames);
}

void InterfaceFont::renderSlot(int slot)
{
    GlyphSlot &glyphSlot = glyphSlots[size_t(slot)];
    GlyphBitmap glyph;
    face->lookup(char16_t(glyphSlot.code), glyph);
    const GlyphImage image = glyphImage(glyph);
    const GLuint texture = glyphTextures[size_t(slot)];

    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // rows of two-byte pixels, as narrow as one pixel
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
                 image.luminanceAlpha.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Without clamping, linear filtering at a glyph's edge would blend in the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // The quad in glyph units; texture row 0 is the bitmap's top row.
    const float x0 = float(glyph.left);
    const float x1 = float(glyph.left + glyph.width);
    const float y0 = float(glyph.top - glyph.height);
    const float y1 = float(glyph.top);
    const float s = float(glyph.width) / float(image.width);
    const float t = float(glyph.height) / float(image.height);
    glNewList(glyphLists + unsigned(slot), GL_COMPILE);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(x0, y1);
    glTexCoord2f(0, t);
    glVertex2f(x0, y0);
    glTexCoord2f(s, t);
    glVertex2f(x1, y0);
    glTexCoord2f(s, 0);
    glVertex2f(x1, y1);
    glEnd();
    glEndList();
    glyphSlot.textureReady = true;
}
