/*
 * Holds a string with its font and style, and has TextGenerator measure it and lay it out on
 * demand. Each of the three results is stored with a key of the inputs it came from, and is
 * recomputed when a newly built key differs. Setters therefore clear no cache; they mark the
 * layout dirty where the preferred size may change. The caches are filled from const methods, and
 * layout() returns a reference whose contents a later call may replace.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/type_info.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Text);

Text::Text() { SetColor({0.196f, 0.196f, 0.196f, 1.0f}); }

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    SetLayoutDirty();
}

void Text::SetFontSize(float size) {
    // The negated test catches NaN, and isfinite catches infinity; either way the old size stays.
    if (!(size > 0.0f) || !std::isfinite(size)) {
        Log::Error("Text '{}': font size must be above 0 (got {}).", name(), size);
        return;
    }
    _fontSize = size;
    SetLayoutDirty();
}

// Alignment moves lines without changing the preferred size, so no layout pass is needed; layout()
// sees it through its key.
void Text::SetAlignment(TextAnchor a) { _alignment = a; }

void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
    _horizontalOverflow = m;
    SetLayoutDirty();
}

void Text::SetVerticalOverflow(VerticalWrapMode m) { _verticalOverflow = m; }

void Text::SetLineSpacing(float s) {
    _lineSpacing = s;
    SetLayoutDirty();
}

void Text::SetFont(std::string path) {
    _font = std::move(path);
    SetLayoutDirty();
}

std::shared_ptr<Font> Text::fontFace() const {
    // The path asked for is remembered even after a fallback, so a font that failed to load is not
    // tried again on each call.
    if (_face && _facePath == _font) return _face;
    std::shared_ptr<Font> f = _font.empty() ? nullptr : Font::Load(_font);
    _face = f ? f : Font::Default();
    _facePath = _font;
    return _face;
}

TextSettings Text::MakeSettings() const {
    TextSettings s;
    // A size set through Describe skips the check in SetFontSize.
    s.fontSize = _fontSize > 0.0f ? _fontSize : 14.0f;
    s.alignment = _alignment;
    s.wrap = _horizontalOverflow == HorizontalWrapMode::Wrap;
    s.truncate = _verticalOverflow == VerticalWrapMode::Truncate;
    s.lineSpacing = _lineSpacing;
    return s;
}

float Text::preferredWidth() const {
    const std::shared_ptr<Font> f = fontFace();
    const TextSettings s = MakeSettings();
    // Inputs that cannot affect an unwrapped width are held constant, so changing them keeps the
    // cached value.
    CacheKey key{_text, f.get(), s.fontSize, 0.0f, TextAnchor::UpperLeft, false, false, Rect()};
    if (_preferredWidth < 0.0f || !(key == _widthKey)) {
        _preferredWidth = TextGenerator::PreferredWidth(*f, _text, s);
        _widthKey = std::move(key);
    }
    return _preferredWidth;
}

float Text::preferredHeight() const {
    const std::shared_ptr<Font> f = fontFace();
    const TextSettings s = MakeSettings();
    const RectTransform* rt = rectTransform();
    const float width = rt ? rt->rect().width : 0.0f;
    // Only the width of the rectangle matters here; a new height alone does not force a new
    // measurement.
    CacheKey key{_text, f.get(), s.fontSize, s.lineSpacing, TextAnchor::UpperLeft, s.wrap, false, Rect(0, 0, width, 0)};
    if (_preferredHeight < 0.0f || !(key == _heightKey)) {
        _preferredHeight = TextGenerator::PreferredHeight(*f, _text, width, s);
        _heightKey = std::move(key);
    }
    return _preferredHeight;
}

const TextLayout& Text::layout() const {
    const std::shared_ptr<Font> f = fontFace();
    const TextSettings s = MakeSettings();
    const RectTransform* rt = rectTransform();
    CacheKey key{_text, f.get(), s.fontSize, s.lineSpacing, s.alignment, s.wrap, s.truncate,
                 rt ? rt->rect() : Rect()};
    if (!_cached || !(key == _key)) {
        _layout = TextGenerator::Layout(*f, _text, key.rect, s);
        _key = std::move(key);
        _cached = true;
    }
    return _layout;
}

float Text::GetLayoutProperty(LayoutProperty property, int axis) const {
    switch (property) {
        case LayoutProperty::Min: return 0.0f;
        case LayoutProperty::Preferred: return axis == 0 ? preferredWidth() : preferredHeight();
        case LayoutProperty::Flexible: return -1.0f;
    }
    return -1.0f;
}

}  // namespace engine
