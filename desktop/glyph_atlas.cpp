/*
 * Turns font glyphs into pieces of shared textures on demand. A request first looks in the glyph
 * map; on a miss the font face is opened or reused, FreeType renders the glyph, the packer finds
 * room on the newest page and the coverage bytes are uploaded there. Failures are stored in the
 * same maps as successes, so they are not tried again on each draw. Returned pointers and texture
 * names hold until a frame start that follows an overflow.
 */
#include "desktop/glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "engine/core/log.h"

namespace desktop {

// Padding is counted on the right and far side of each rectangle, so with size 1024 and padding 1
// the largest side that fits is 1023. With _x at 1000, a width of 30 would reach 1031 and
// therefore starts a new row.
std::optional<engine::Vector2Int> ShelfPacker::Insert(int width, int height) {
    if (width <= 0 || height <= 0 || width + _padding > _size || height + _padding > _size) return std::nullopt;
    if (_x + width + _padding > _size) {  // next row
        _rowY += _rowHeight;
        _x = 0;
        _rowHeight = 0;
    }
    if (_rowY + height + _padding > _size) return std::nullopt;
    const engine::Vector2Int at{_x, _rowY};
    _x += width + _padding;
    // The current row can still grow taller because nothing lies beyond it yet; the next row
    // starts past its tallest rectangle.
    _rowHeight = std::max(_rowHeight, height + _padding);
    return at;
}

void ShelfPacker::Clear() {
    _x = 0;
    _rowY = 0;
    _rowHeight = 0;
}

struct GlyphAtlas::Face {
    FT_Face face = nullptr;
    // The size last set on the face, kept so that a run of glyphs of one size sets it once.
    int pixelSize = 0;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

GlyphAtlas::GlyphAtlas() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        engine::Log::Error("FreeType could not start; text is not drawn.");
        lib = nullptr;
    }
    _library = lib;
}

GlyphAtlas::~GlyphAtlas() {
    // Faces go first, because closing the library also frees the faces still open in it, and their
    // own destructors would then free them twice.
    _faces.clear();
    if (_library) FT_Done_FreeType(static_cast<FT_Library>(_library));
}

GlyphAtlas::Face* GlyphAtlas::FaceFor(const std::string& path) {
    if (auto it = _faces.find(path); it != _faces.end()) return it->second.get();
    // The empty entry is made before loading, so a font that fails is found as null next time,
    // with no second read or log message.
    std::unique_ptr<Face>& slot = _faces[path];
    if (!_library) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(_library), path.c_str(), 0, &face) != 0 || !face) {
        engine::Log::Error("Font '{}' could not be read for drawing; its text is not drawn.", path);
        return nullptr;
    }
    slot = std::make_unique<Face>();
    slot->face = face;
    return slot.get();
}

std::optional<std::pair<size_t, engine::Vector2Int>> GlyphAtlas::Place(int width, int height) {
    if (!_pages.empty())
        if (auto at = _pages.back().packer.Insert(width, height)) return std::make_pair(_pages.size() - 1, *at);
    // With eight pages in use the ninth is still created, so glyphs already handed out this frame
    // keep their textures; the flag makes the next BeginFrame drop everything.
    if (static_cast<int>(_pages.size()) >= kMaxPages) _overflowed = true;  // keep going; start afresh next frame
    Page page;
    page.texture = MakeTexture();
    glBindTexture(GL_TEXTURE_2D, page.texture.id());
    // The gaps between glyphs must hold zero, since linear filtering at a glyph's edge can read
    // the neighbouring texels.
    const std::vector<unsigned char> zeros(static_cast<size_t>(kPageSize) * kPageSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kPageSize, kPageSize, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _pages.push_back(std::move(page));
    auto at = _pages.back().packer.Insert(width, height);
    if (!at) return std::nullopt;  // bigger than a page
    return std::make_pair(_pages.size() - 1, *at);
}

void GlyphAtlas::BeginFrame() {
    if (!_overflowed) return;
    _overflowed = false;
    // The images name textures of the pages, so both are dropped together. Open faces are kept.
    _glyphs.clear();
    _pages.clear();
}

const GlyphImage* GlyphAtlas::Get(const std::string& fontPath, uint32_t glyphIndex, int pixelSize) {
    const auto key = std::make_tuple(fontPath, glyphIndex, pixelSize);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second ? &*it->second : nullptr;
    // The slot stays empty on each early return below, which records the failure. References into
    // a std::map survive later insertions, so the pointer returned at the end stays good as the
    // map grows.
    std::optional<GlyphImage>& slot = _glyphs[key];

    Face* f = FaceFor(fontPath);
    if (!f || pixelSize <= 0) return nullptr;
    if (f->pixelSize != pixelSize) {
        // A width of 0 tells FreeType to use the height for both.
        if (FT_Set_Pixel_Sizes(f->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return nullptr;
        f->pixelSize = pixelSize;
    }
    if (FT_Load_Glyph(f->face, glyphIndex, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return nullptr;
    const FT_GlyphSlot g = f->face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    if (bm.width == 0 || bm.rows == 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) return nullptr;
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    const auto placed = Place(w, h);
    if (!placed) return nullptr;
    const auto [page, at] = *placed;

    // FreeType rows are pitch bytes apart, which can be more than the width, so they are copied
    // into a block without gaps for the upload.
    std::vector<unsigned char> tight(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int row = 0; row < h; ++row) {
        const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
        std::copy(src, src + w, tight.begin() + static_cast<ptrdiff_t>(row) * w);
    }
    glBindTexture(GL_TEXTURE_2D, _pages[page].texture.id());
    // The default alignment of 4 would make GL read a 5-pixel row as 8 bytes and skew the glyph.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, at.x, at.y, w, h, GL_RED, GL_UNSIGNED_BYTE, tight.data());

    // Rows were written top first, so the bitmap's top is the smaller texture coordinate.
    const float k = 1.0f / static_cast<float>(kPageSize);
    GlyphImage img;
    img.texture = _pages[page].texture.id();
    // A glyph 10 wide placed at x = 100 spans 100/1024 to 110/1024, from texel edge to texel edge.
    img.uvTopLeft = {static_cast<float>(at.x) * k, static_cast<float>(at.y) * k};
    img.uvBottomRight = {static_cast<float>(at.x + w) * k, static_cast<float>(at.y + h) * k};
    img.width = w;
    img.height = h;
    img.left = g->bitmap_left;
    img.top = g->bitmap_top;
    slot = img;
    return &*slot;
}

}  // namespace desktop
