#pragma once

#include "engine/core/event.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

// A value between a minimum and a maximum that the player sets by pressing or dragging along the
// slider. The fill rectangle stretches from the start to the value and the handle sits at the value
// (both inside their parents, the slider's fill and handle areas).
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    // Raised with the new value when it changes through SetValue or the pointer.
    Event<float> onValueChanged;

    float value() const { return _value; }
    // Clamps to the range (and rounds with whole numbers); raises onValueChanged when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    float minValue() const { return _minValue; }
    float maxValue() const { return _maxValue; }
    bool wholeNumbers() const { return _wholeNumbers; }
    SliderDirection direction() const { return _direction; }
    // Changing the range or whole numbers re-clamps the value without notifying: a range set by code
    // is not a change the player made.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool v);
    void SetDirection(SliderDirection d);

    static void Describe(Settings<Slider>& s) {
        s.Inherit<Selectable>();
        s.Field("fillRect", &Slider::fillRect);
        s.Field("handleRect", &Slider::handleRect);
        s.Field("direction", &Slider::_direction);
        s.Field("minValue", &Slider::_minValue);
        s.Field("maxValue", &Slider::_maxValue);
        s.Field("wholeNumbers", &Slider::_wholeNumbers);
        s.Field("value", &Slider::_value);
    }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

    void OnEnable() override;

private:
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateFromPointer(const PointerEventData& e);
    int axis() const { return (_direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft) ? 0 : 1; }
    bool reversed() const { return _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom; }

    SliderDirection _direction = SliderDirection::LeftToRight;
    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::SliderDirection, {engine::SliderDirection::LeftToRight, "LeftToRight"},
                  {engine::SliderDirection::RightToLeft, "RightToLeft"},
                  {engine::SliderDirection::BottomToTop, "BottomToTop"},
                  {engine::SliderDirection::TopToBottom, "TopToBottom"});
