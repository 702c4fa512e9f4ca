/*
 * Rasterises single characters through FreeType's cache manager. The constructor builds library,
 * manager and bitmap cache in that order and sets the open flag only once the face and size have
 * also resolved. Each lookup then goes from character to glyph index to cached bitmap, and hands
 * out a pointer into the cache rather than a copy.
 */
#include "render/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H

namespace {

constexpr FT_Long kFaceIndex = 0;

// Shared by the constructor and lookup, so the size checked at opening is the one rendered later.
// A nonzero pixel field makes width and height whole pixels instead of 1/64 points.
FTC_ScalerRec scalerFor(FTC_FaceID face, int pixelSize)
{
    FTC_ScalerRec scaler{};
    scaler.face_id = face;
    scaler.width = FT_UInt(pixelSize);
    scaler.height = FT_UInt(pixelSize);
    scaler.pixel = 1;
    return scaler;
}

} // namespace

int FontFace::requestFace(void *faceId, FT_LibraryRec_ *library, void *, FT_FaceRec_ **face)
{
    const auto *self = static_cast<const FontFace *>(faceId);
    return FT_New_Face(library, self->path.constData(), kFaceIndex, face);
}

void FontFace::LibraryDeleter::operator()(FT_LibraryRec_ *library) const
{
    FT_Done_FreeType(library);
}

void FontFace::ManagerDeleter::operator()(FTC_ManagerRec_ *manager) const
{
    FTC_Manager_Done(manager);
}

// Does no bounds check: x and y must lie inside the bitmap, and rows must not be null. In
// monochrome rows the leftmost pixel is the highest bit, so x = 10 tests mask 0x20 of byte 1.
int GlyphBitmap::coverage(int x, int y) const
{
    const unsigned char *row = rows + y * pitch;
    if (monochrome)
        return (row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
    return row[x];
}

FontFace::FontFace(const QByteArray &fontPath, int pixelSize) : path(fontPath), pixelSize(pixelSize)
{
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0)
        return;
    // Owned from here on, so a later early return still frees it.
    library.reset(rawLibrary);

    FTC_Manager rawManager = nullptr;
    // 0, 0, 0: FreeType's default limits on faces, sizes and cached bytes.
    if (FTC_Manager_New(library.get(), 0, 0, 0, requestFace, nullptr, &rawManager) != 0)
        return;
    manager.reset(rawManager);

    FT_Face face = nullptr;
    // The manager owns the face it returns; it must not be released here.
    if (FTC_Manager_LookupFace(manager.get(), this, &face) != 0)
        return;
    FTC_ScalerRec scaler = scalerFor(this, pixelSize);
    FT_Size size = nullptr;
    if (FTC_Manager_LookupSize(manager.get(), &scaler, &size) != 0)
        return;
    if (FTC_SBitCache_New(manager.get(), &bitmaps) != 0)
        return;
    open = true;
}

FontFace::~FontFace() = default;

bool FontFace::lookup(char16_t character, GlyphBitmap &glyph)
{
    glyph = GlyphBitmap{};
    if (!open)
        return false;
    FT_Face face = nullptr;
    if (FTC_Manager_LookupFace(manager.get(), this, &face) != 0)
        return false;
    const FT_UInt index = FT_Get_Char_Index(face, character);
    FTC_ScalerRec scaler = scalerFor(this, pixelSize);
    FTC_SBit bitmap = nullptr;
    if (FTC_SBitCache_LookupScaler(bitmaps, &scaler, FT_LOAD_DEFAULT, index, &bitmap, nullptr) != 0 || !bitmap)
        return false;
    // Set before the buffer check so that a space still moves the pen.
    glyph.advance = bitmap->xadvance;
    // A blank glyph (a space), or one too large for the small-bitmap cache, comes back without
    // a buffer: it draws nothing.
    if (!bitmap->buffer)
        return true;
    glyph.width = bitmap->width;
    glyph.height = bitmap->height;
    glyph.left = bitmap->left;
    glyph.top = bitmap->top;
    glyph.pitch = bitmap->pitch;
    glyph.monochrome = bitmap->format == FT_PIXEL_MODE_MONO;
    glyph.rows = bitmap->buffer;
    return true;
}
