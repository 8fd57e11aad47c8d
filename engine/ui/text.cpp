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
    if (!(size > 0.0f) || !std::isfinite(size)) {
        Log::Error("Text '{}': font size must be above 0 (got {}).", name(), size);
        return;
    }
    _fontSize = size;
    SetLayoutDirty();
}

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
    if (!_font.empty())
        if (std::shared_ptr<Font> f = Font::Load(_font)) return f;
    return Font::Default();
}

TextSettings Text::MakeSettings() const {
    TextSettings s;
    s.fontSize = _fontSize > 0.0f ? _fontSize : 14.0f;
    s.alignment = _alignment;
    s.wrap = _horizontalOverflow == HorizontalWrapMode::Wrap;
    s.truncate = _verticalOverflow == VerticalWrapMode::Truncate;
    s.lineSpacing = _lineSpacing;
    return s;
}

float Text::preferredWidth() const { return TextGenerator::PreferredWidth(*fontFace(), _text, MakeSettings()); }

float Text::preferredHeight() const {
    const RectTransform* rt = rectTransform();
    const float width = rt ? rt->rect().width : 0.0f;
    return TextGenerator::PreferredHeight(*fontFace(), _text, width, MakeSettings());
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
