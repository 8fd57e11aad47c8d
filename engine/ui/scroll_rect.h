#pragma once

#include "engine/core/event.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

// A scroll view: the player drags the content inside the viewport. Let go, it glides on (inertia)
// and, when elastic, springs back inside the viewport. The normalized position is 0 with the
// content's bottom (left) edge at the viewport's and 1 with its top (right) edge at the viewport's.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // its own rectangle when empty
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second

    // Raised with the normalized position whenever the content moved.
    Event<Vector2> onValueChanged;

    static void Describe(Settings<ScrollRect>& s) {
        s.Field("content", &ScrollRect::content);
        s.Field("viewport", &ScrollRect::viewport);
        s.Field("horizontal", &ScrollRect::horizontal);
        s.Field("vertical", &ScrollRect::vertical);
        s.Field("movementType", &ScrollRect::movementType);
        s.Field("elasticity", &ScrollRect::elasticity);
        s.Field("inertia", &ScrollRect::inertia);
        s.Field("decelerationRate", &ScrollRect::decelerationRate);
    }

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);
    // Canvas units per second.
    Vector2 velocity() const { return _velocity; }
    void SetVelocity(Vector2 v) { _velocity = v; }
    void StopMovement() { _velocity = Vector2::zero(); }
    bool dragging() const { return _dragging; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Box {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        Vector2 center() const { return (min + max) * 0.5f; }
    };
    RectTransform* viewRect() const;
    Box ViewBounds() const;
    // The content's box in viewport space, grown to at least the viewport's size.
    Box ContentBounds() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 p);
    void SetNormalized(float value, int axis);
    void RememberState();
    void NotifyIfMoved();

    bool _dragging = false;
    Vector2 _velocity;
    Vector2 _pointerStartLocal;
    Vector2 _contentStartPosition;
    Vector2 _prevPosition;
    Box _prevContent{};
    Box _prevView{};
    bool _hasPrev = false;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::MovementType, {engine::MovementType::Unrestricted, "Unrestricted"},
                  {engine::MovementType::Elastic, "Elastic"}, {engine::MovementType::Clamped, "Clamped"});
