#pragma once

#include <QByteArray>

#include <array>
#include <memory>

class FontFace;
class LogSink;

// The size a text takes on the interface plane.
struct TextSize {
    float width = 0;
    float height = 0;
};

// One slot of the glyph cache: the character it holds and its advance in glyph units (one unit
// is one pixel at the font's pixel size). Measuring fills code and advance; the texture and
// display list follow at the first draw of the character, so `textureReady` says whether they
// show `code` yet.
struct GlyphSlot {
    int code = -1; // -1: empty
    float advance = 0;
    bool textureReady = false;
};

// An interface font: turns UTF-8 texts with the slash markup (see TextMarkup.h) into textured
// quads on the interface plane, where y grows upwards. Glyphs are rendered by FreeType from face 0
// of the font file and cached in a direct-mapped table of 1007 slots, slot = code mod 1007: two
// characters that share a slot evict each other, each rendered again when it comes back.
//
// A glyph is rendered at pixelSize and drawn scaled to the line height of each call, so the
// normal (24) and large (48) fonts differ only in sharpness.
//
// OpenGL: construction and measuring need no context, so a font can be made and texts laid out
// before the window's first initialisation. Drawing needs a current compatibility-profile context;
// the 1024 texture names and 1024 display lists are made at the first draw, and glyph textures
// are filled when a character is first drawn in its slot. The destructor deletes them and then
// needs the same context current (none is needed if the font never drew).
//
// A font file that cannot be opened gives glyphs with advance 0 that draw nothing; the only
// message is the start-up log line.
class InterfaceFont {
public:
    static constexpr int kGlyphSlots = 1007;
    static constexpr int kGlyphNames = 1024; // slots 0-1006 use theirs
    static constexpr int kColours = 16;

    InterfaceFont(LogSink &log, const QByteArray &fontPath, int pixelSize);
    ~InterfaceFont();
    InterfaceFont(const InterfaceFont &) = delete;
    InterfaceFont &operator=(const InterfaceFont &) = delete;

    // Draws from the top-left corner (left, top); the first baseline lies one line height below
    // top. A glyph that would reach maxWidth starts a new line; one wider than maxWidth stands
    // alone on its line.
    void drawText(const QByteArray &text, float left, float top, float maxWidth, float lineHeight);
    // The same, stopping at the first glyph that would end below maxHeight. Height is used up by
    // the first line and by wraps; "/n/" breaks do not count.
    void drawTextClipped(const QByteArray &text, float left, float top, float maxWidth, float maxHeight,
                         float lineHeight);
    // The widest line and the height of all lines, with the same wraps as drawText.
    TextSize measureText(const QByteArray &text, float maxWidth, float lineHeight);
    // The advance of a character at a line height; a character not in its slot takes the slot.
    float glyphAdvance(char16_t character, float lineHeight);

    QByteArray fontPath; // UTF-8
    int pixelSize;
    std::array<std::array<float, 4>, kColours> colours; // RGBA of the markup's colour codes
    // Multiplies every colour of the markup: the interface draws a text in its widget's text
    // colour this way, and the markup's white (the start colour) then shows that colour.
    std::array<float, 4> tint{1, 1, 1, 1};
    std::array<GlyphSlot, kGlyphSlots> glyphSlots;
    std::array<unsigned, kGlyphNames> glyphTextures{}; // 0 until the first draw
    unsigned glyphLists = 0;                           // first of kGlyphNames lists; 0 until the first draw

private:
    // drawText and drawTextClipped; clipped false ignores maxHeight.
    void draw(const QByteArray &text, float left, float top, float maxWidth, float maxHeight, float lineHeight,
              bool clipped);
    void createGlObjects();
    // Fills the slot's texture and compiles its list from the character the slot holds.
    void renderSlot(int slot);

    std::unique_ptr<FontFace> face;
};
