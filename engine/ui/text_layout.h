#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/ui/font.h"
#include "engine/ui/layout.h"

namespace engine {

// One visible character placed in a text's rectangle. Whitespace is not listed.
struct TextGlyph {
    char32_t character = 0;
    uint32_t glyphIndex = 0;  // in the font face, for the glyph atlas
    Vector2 position;         // pen position on the baseline, in the text object's local space
    float advance = 0.0f;
};

struct TextLine {
    size_t firstGlyph = 0;
    size_t glyphCount = 0;
    float width = 0.0f;     // without trailing spaces
    float baseline = 0.0f;  // local y of the baseline
    float left = 0.0f;      // local x where the line starts
};

struct TextSettings {
    float fontSize = 14.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;       // break lines at the rectangle's width
    bool truncate = false;  // drop lines below the rectangle (the first line always stays)
    float lineSpacing = 1.0f;
};

// A laid-out text: what a renderer draws and what layout measures.
struct TextLayout {
    std::vector<TextGlyph> glyphs;
    std::vector<TextLine> lines;
    float fontSize = 0.0f;
    float lineHeight = 0.0f;  // baseline to baseline
    float width = 0.0f;       // widest line
    float height = 0.0f;      // lines x line height
    bool truncated = false;
};

class TextGenerator {
public:
    // Lays `text` (UTF-8; '\n' breaks lines) out inside `rect`, a rectangle in local space.
    static TextLayout Layout(const Font& font, std::string_view text, const Rect& rect, const TextSettings& settings);
    // The width of the widest line with no wrapping.
    static float PreferredWidth(const Font& font, std::string_view text, const TextSettings& settings);
    // The height of the text wrapped at `width` (not wrapped when settings.wrap is off).
    static float PreferredHeight(const Font& font, std::string_view text, float width, const TextSettings& settings);
    // Invalid bytes become U+FFFD.
    static std::u32string DecodeUtf8(std::string_view text);
};

}  // namespace engine
