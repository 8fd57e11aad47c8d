#pragma once

#include <memory>
#include <string>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine {

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

// A string drawn in a font over the object's rectangle: aligned inside it, wrapped at its width, and
// measured with the font for layout (preferred width is the widest unwrapped line, preferred height
// the wrapped text's height at the current width).
class Text : public Graphic {
public:
    Text();

    const std::string& text() const { return _text; }
    void SetText(std::string text);
    float fontSize() const { return _fontSize; }
    void SetFontSize(float size);
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a);
    HorizontalWrapMode horizontalOverflow() const { return _horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return _verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode m);
    float lineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float s);
    // A font file path; empty for the default font (DejaVu Sans).
    const std::string& font() const { return _font; }
    void SetFont(std::string path);

    static void Describe(Settings<Text>& s) {
        s.Inherit<Graphic>();
        s.Field("text", &Text::_text);
        s.Field("font", &Text::_font);
        s.Field("fontSize", &Text::_fontSize);
        s.Field("alignment", &Text::_alignment);
        s.Field("horizontalOverflow", &Text::_horizontalOverflow);
        s.Field("verticalOverflow", &Text::_verticalOverflow);
        s.Field("lineSpacing", &Text::_lineSpacing);
    }

    std::shared_ptr<Font> fontFace() const;
    float preferredWidth() const;
    float preferredHeight() const;
    // The glyphs and lines for the current rectangle (what the renderer draws).
    const TextLayout& layout() const;

    float GetLayoutProperty(LayoutProperty property, int axis) const override;

private:
    TextSettings MakeSettings() const;

    std::string _text;
    std::string _font;
    float _fontSize = 14.0f;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode _horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode _verticalOverflow = VerticalWrapMode::Truncate;
    float _lineSpacing = 1.0f;

    struct CacheKey {
        std::string text;
        const Font* font = nullptr;
        float size = 0, spacing = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = false, truncate = false;
        Rect rect;
        bool operator==(const CacheKey&) const = default;
    };
    mutable std::shared_ptr<Font> _face;  // for _facePath
    mutable std::string _facePath;
    mutable CacheKey _key;
    mutable bool _cached = false;
    mutable TextLayout _layout;
    // Layout asks for the same sizes many times per pass.
    mutable CacheKey _widthKey;
    mutable float _preferredWidth = -1.0f;
    mutable CacheKey _heightKey;
    mutable float _preferredHeight = -1.0f;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::HorizontalWrapMode, {engine::HorizontalWrapMode::Wrap, "Wrap"},
                  {engine::HorizontalWrapMode::Overflow, "Overflow"});
ENGINE_ENUM_NAMES(engine::VerticalWrapMode, {engine::VerticalWrapMode::Truncate, "Truncate"},
                  {engine::VerticalWrapMode::Overflow, "Overflow"});
