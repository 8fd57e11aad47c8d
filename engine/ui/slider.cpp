/*
 * Turns pointer positions and values set by code into one clamped number and shows it through the
 * anchors of the fill and handle. A press or drag becomes a fraction of the area, then a value,
 * and ends in Set, which stops early when nothing changed. The range and whole-number setters
 * bypass Set, so they refresh the visuals without raising the event.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/type_info.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Slider);

float Slider::ClampValue(float v) const {
    // The ends may be given in reverse, such as 10 to 0, but clamping needs them sorted.
    const float lo = Mathf::Min(_minValue, _maxValue);
    const float hi = Mathf::Max(_minValue, _maxValue);
    // NaN never equals the stored value, so Set would take each one as a change.
    if (std::isnan(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    if (_wholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    const float clamped = ClampValue(v);
    // Compared after clamping, so dragging on past an end raises nothing more.
    if (clamped == _value) return;
    _value = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Raise(_value);
}

void Slider::SetValue(float v) { Set(v, true); }

void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    if (_minValue == _maxValue) return 0.0f;
    return Mathf::InverseLerp(_minValue, _maxValue, _value);
}

void Slider::SetNormalizedValue(float n) { SetValue(Mathf::Lerp(_minValue, _maxValue, n)); }

void Slider::SetMinValue(float v) {
    _minValue = v;
    _value = ClampValue(_value);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    _maxValue = v;
    _value = ClampValue(_value);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    _wholeNumbers = v;
    _value = ClampValue(_value);
    UpdateVisuals();
}

void Slider::SetDirection(SliderDirection d) {
    _direction = d;
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Describe exposes the fields directly, so a loaded value has not been through the setters.
    _value = ClampValue(_value);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int a = axis();
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo = Vector2::zero();
        Vector2 hi = Vector2::one();
        // A reversed fill grows from the far end: 0.25 spans anchors 0.75 to 1.
        if (reversed()) lo[a] = 1.0f - n;
        else hi[a] = n;
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo = Vector2::zero();
        Vector2 hi = Vector2::one();
        lo[a] = hi[a] = reversed() ? 1.0f - n : n;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::UpdateFromPointer(const PointerEventData& e) {
    // The area the handle (or else the fill) moves in.
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.get()) area = h->parentRect();
    if (!area)
        if (RectTransform* f = fillRect.get()) area = f->parentRect();
    if (!area) return;
    const int a = axis();
    const Rect r = area->rect();
    // Written as a negation so that a NaN size is refused along with zero, before the division.
    if (!(r.size()[a] > 0.0f)) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, e.pressEventCamera(), local)) return;
    // With an area starting at -50 and 200 long, a local 30 gives 80 / 200 = 0.4.
    const float t = Mathf::Clamp01((local[a] - r.position()[a]) / r.size()[a]);
    SetNormalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    UpdateFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    UpdateFromPointer(e);
}

}  // namespace engine
