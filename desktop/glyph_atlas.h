#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "desktop/gl_objects.h"
#include "engine/core/vector.h"

namespace desktop {

// Places rectangles in rows on a square page: each new rectangle goes on the current row, or on a
// new row above it when the row is full; nothing fits once the rows reach the top.
class ShelfPacker {
public:
    explicit ShelfPacker(int size, int padding = 1) : _size(size), _padding(padding) {}
    // The corner of a free spot for a width x height rectangle, none when the page is full.
    std::optional<engine::Vector2Int> Insert(int width, int height);
    void Clear();
    int size() const { return _size; }

private:
    int _size;
    int _padding;
    int _x = 0;
    int _rowY = 0;
    int _rowHeight = 0;
};

// One glyph as drawn: where it sits in the atlas and how it hangs from the pen on the baseline, in
// pixels of its size (y up from the baseline to the top of the bitmap).
struct GlyphImage {
    GLuint texture = 0;
    engine::Vector2 uvTopLeft;
    engine::Vector2 uvBottomRight;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
};

// Glyphs drawn with FreeType into coverage textures (one byte a pixel), by font file, glyph index and
// pixel size. Pages are added as they fill; past a limit the atlas starts afresh at the next frame.
class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxPages = 8;

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Null when the font cannot be read or the glyph has no outline (a space); such failures are
    // reported once per font.
    const GlyphImage* Get(const std::string& fontPath, uint32_t glyphIndex, int pixelSize);
    // Forgets every glyph when the pages overflowed during the last frame.
    void BeginFrame();
    int pageCount() const { return static_cast<int>(_pages.size()); }

private:
    struct Face;
    struct Page {
        GlTexture texture;
        ShelfPacker packer{kPageSize};
    };
    Face* FaceFor(const std::string& path);
    std::optional<std::pair<size_t, engine::Vector2Int>> Place(int width, int height);

    void* _library = nullptr;  // FT_Library
    std::map<std::string, std::unique_ptr<Face>> _faces;
    std::vector<Page> _pages;
    std::map<std::tuple<std::string, uint32_t, int>, std::optional<GlyphImage>> _glyphs;
    bool _overflowed = false;
};

}  // namespace desktop
