/*
 * Reads scalable fonts through FreeType and measures characters as fractions of the em, so the
 * results hold for any text size. Load keeps one shared font per path, and the measuring methods
 * cache their answers in the font. Default falls back to a font without a face, which gives a
 * fixed advance and no kerning, so text can still be laid out.
 */
#include "engine/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <map>
#include <mutex>

#include "engine/core/log.h"

namespace engine {

struct Font::Face {
    FT_Face face = nullptr;
    float unitsPerEm = 1.0f;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

namespace {

// The FreeType library and every face read from it, for the whole run. Faces are released before
// the library.
struct FontLibrary {
    FT_Library library = nullptr;
    bool failed = false;
    std::map<std::string, std::shared_ptr<Font>> fonts;
    std::shared_ptr<Font> fallback;

    // The maps would otherwise be emptied after this body, when FT_Done_FreeType has already freed
    // the remaining faces and ~Face would free them again.
    ~FontLibrary() {
        fonts.clear();
        fallback.reset();
        if (library) FT_Done_FreeType(library);
    }

    // Tries to start FreeType once; after a failure it returns null without trying or logging
    // again.
    FT_Library Get() {
        if (!library && !failed) {
            if (FT_Init_FreeType(&library) != 0) {
                failed = true;
                library = nullptr;
                Log::Error("FreeType could not start; text is measured with stand-in metrics.");
            }
        }
        return library;
    }
};

FontLibrary& Library() {
    static FontLibrary lib;
    return lib;
}

std::mutex& Lock() {
    static std::mutex m;
    return m;
}

constexpr float kFallbackAdvance = 0.6f;

}  // namespace

// Defined here, where Face is complete, so its owner can delete it.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::lock_guard<std::mutex> guard(Lock());
    FontLibrary& lib = Library();
    // The entry may be null: a path that failed before fails again without touching the disk.
    if (auto it = lib.fonts.find(path); it != lib.fonts.end()) return it->second;
    FT_Library ft = lib.Get();
    if (!ft) return nullptr;
    FT_Face face = nullptr;
    const FT_Error err = FT_New_Face(ft, path.c_str(), 0, &face);
    if (err != 0 || !face) {
        Log::Error("Font '{}' could not be read (FreeType error {}).", path, static_cast<int>(err));
        lib.fonts[path] = nullptr;  // say it once
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        Log::Error("Font '{}' has no scalable outlines; it cannot measure text.", path);
        FT_Done_Face(face);
        lib.fonts[path] = nullptr;
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->_path = path;
    font->_face = std::make_unique<Face>();
    font->_face->face = face;
    font->_face->unitsPerEm = static_cast<float>(face->units_per_EM);
    // Design units become em fractions: an ascender of 1536 at 2048 units per em gives 0.75. The
    // check above keeps this divisor from being zero.
    const float em = font->_face->unitsPerEm;
    font->_ascender = static_cast<float>(face->ascender) / em;
    font->_descender = static_cast<float>(face->descender) / em;
    font->_lineHeight = static_cast<float>(face->height) / em;
    font->_hasKerning = FT_HAS_KERNING(face);
    lib.fonts[path] = font;
    return font;
}

std::shared_ptr<Font> Font::Default() {
    // Load takes the same non-recursive mutex, so it has to return before the guard below is made.
    if (std::shared_ptr<Font> f = Load(kDefaultPath)) return f;
    std::lock_guard<std::mutex> guard(Lock());
    FontLibrary& lib = Library();
    if (!lib.fallback) {
        Log::Error("The default font '{}' is missing (install fonts-dejavu-core); text uses stand-in metrics.",
                   kDefaultPath);
        lib.fallback.reset(new Font());
        lib.fallback->_path = "(stand-in)";
    }
    return lib.fallback;
}

uint32_t Font::GlyphIndex(char32_t c) const {
    if (!_face) return 0;
    return FT_Get_Char_Index(_face->face, static_cast<FT_ULong>(c));
}

// FT_LOAD_NO_SCALE gives design units, so the face needs no size set: 1024 at 2048 per em is 0.5.
// If FreeType fails, the fallback of 0.6 is kept and cached.
float Font::Advance(char32_t c) const {
    if (auto it = _advances.find(c); it != _advances.end()) return it->second;
    float advance = kFallbackAdvance;
    if (_face) {
        FT_Fixed units = 0;
        // A character the face lacks measures as the face's missing-glyph box (index 0).
        if (FT_Get_Advance(_face->face, GlyphIndex(c), FT_LOAD_NO_SCALE, &units) == 0)
            advance = static_cast<float>(units) / _face->unitsPerEm;
    }
    _advances.emplace(c, advance);
    return advance;
}

float Font::Kerning(char32_t left, char32_t right) const {
    if (!_face || !_hasKerning) return 0.0f;
    // The left character fills the high 32 bits, so "AV" and "VA" have separate entries. A
    // negative result draws the pair together: -256 at 2048 per em is -0.125.
    const uint64_t key = (static_cast<uint64_t>(left) << 32) | static_cast<uint64_t>(right);
    if (auto it = _kerning.find(key); it != _kerning.end()) return it->second;
    FT_Vector delta{0, 0};
    float k = 0.0f;
    if (FT_Get_Kerning(_face->face, GlyphIndex(left), GlyphIndex(right), FT_KERNING_UNSCALED, &delta) == 0)
        k = static_cast<float>(delta.x) / _face->unitsPerEm;
    _kerning.emplace(key, k);
    return k;
}

}  // namespace engine
