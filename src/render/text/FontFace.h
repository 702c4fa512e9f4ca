#pragma once

#include <QByteArray>

#include <memory>

struct FT_LibraryRec_;
struct FTC_ManagerRec_;
struct FTC_SBitCacheRec_;
struct FT_FaceRec_;

// One glyph as FreeType's small-bitmap cache holds it: 8-bit coverage (or 1 bit per pixel
// for a font's embedded monochrome strike), top row first. `rows` stays valid only until
// the next lookup on the same face.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;    // bearing from the pen to the bitmap's left edge
    int top = 0;     // bearing from the baseline up to the bitmap's top row
    int advance = 0; // horizontal advance in pixels
    int pitch = 0;   // bytes from one row to the next
    bool monochrome = false;
    const unsigned char *rows = nullptr;

    // Coverage 0-255 of the pixel in column x of row y (row 0 on top).
    int coverage(int x, int y) const;
};

// Face 0 of a font file at one pixel size, rendered through FreeType's cache manager. A file
// that cannot be opened leaves the face closed: every lookup then yields an empty glyph with
// advance 0, which draws nothing.
class FontFace {
public:
    FontFace(const QByteArray &fontPath, int pixelSize);
    ~FontFace();
    FontFace(const FontFace &) = delete;
    FontFace &operator=(const FontFace &) = delete;

    bool isOpen() const { return open; }
    // The glyph of a character (its glyph index through the face's character map; a character
    // the font lacks gets the font's missing-glyph shape). Returns false, with an empty glyph,
    // when the face is closed or FreeType fails.
    bool lookup(char16_t character, GlyphBitmap &glyph);

private:
    struct LibraryDeleter {
        void operator()(FT_LibraryRec_ *library) const;
    };
    struct ManagerDeleter {
        void operator()(FTC_ManagerRec_ *manager) const;
    };

    // The cache manager asks for the face by this object's address; the path it opens is this copy.
    const QByteArray path;
    const int pixelSize;
    // Declared before the manager: the manager (with its faces, sizes and caches) goes first.
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library;
    std::unique_ptr<FTC_ManagerRec_, ManagerDeleter> manager;
    FTC_SBitCacheRec_ *bitmaps = nullptr; // owned by the manager
    bool open = false;

    // FreeType's face requester: the face id is the FontFace, which knows its file.
    static int requestFace(void *faceId, FT_LibraryRec_ *library, void *data, FT_FaceRec_ **face);
};
