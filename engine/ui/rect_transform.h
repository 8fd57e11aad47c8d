#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/geometry.h"
#include "engine/core/settings.h"

namespace engine {

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

// The layout rectangle of an interface object: where it sits inside its parent's rectangle.
//
// Anchors are fractions of the parent's rectangle (min and max corner); where they are apart the
// rectangle stretches with the parent. The pivot is a fraction of the object's own rectangle: the
// point that anchoredPosition places (relative to the anchors' reference point) and the point it
// rotates and scales about. sizeDelta is the size beyond the anchors' span.
//
// The anchored position is kept when the parent's rectangle changes size or when the object is
// re-parented without keeping its world pose; moving the transform directly (local or world
// position) updates the anchored position. Without a parent rectangle the anchored position is the
// local position. Everything here works headless: tests read rectangles and corners directly.
class RectTransform : public Transform {
public:
    RectTransform() = default;

    Vector2 anchorMin() const { return _anchorMin; }
    Vector2 anchorMax() const { return _anchorMax; }
    Vector2 pivot() const { return _pivot; }
    Vector2 anchoredPosition() const;
    Vector2 sizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);

    // Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const { return anchoredPosition() - Vector2::Scale(_sizeDelta, _pivot); }
    Vector2 offsetMax() const { return anchoredPosition() + Vector2::Scale(_sizeDelta, Vector2::one() - _pivot); }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The rectangle in local space: its origin is the pivot.
    Rect rect() const;
    // Corners in local and world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Makes the size along the axis `size`, keeping the anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Anchors the axis to one parent edge and places the rectangle `inset` from it with `size`.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    // The parent as a layout rectangle, or null.
    RectTransform* parentRect() const;
    // Setting a value it already has does nothing. Re-applies the settings after they were written
    // without the setters (a content loader).
    void ForceUpdateRectTransforms();

    static void Describe(Settings<RectTransform>& s) {
        s.Field("anchorMin", &RectTransform::_anchorMin);
        s.Field("anchorMax", &RectTransform::_anchorMax);
        s.Field("pivot", &RectTransform::_pivot);
        s.Field("anchoredPosition", &RectTransform::_anchoredPosition);
        s.Field("sizeDelta", &RectTransform::_sizeDelta);
    }

    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnTransformChanged() override;

private:
    void EnsureInit();
    // The parent's rectangle; false when the parent is not a layout rectangle.
    bool ParentRectangle(Rect& out) const;
    Vector2 AnchorReference(const Rect& parent) const;
    // Writes the local position from the anchored position, then tells children and layouts when the
    // rectangle changed.
    void Apply();
    void WriteLocalXY(Vector2 xy);
    void CheckRect();
    void ParentRectChanged();
    void CheckChildOrder();
    void MarkParentLayout(Transform* parent);

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100.0f, 100.0f};

    // What the transform looked like when this rectangle last saw it, to tell its own writes and
    // re-parenting apart from moves made through the plain transform.
    Ref<Transform> _knownParent;
    bool _hadParent = false;
    Vector3 _lastLocal;
    Rect _lastRect;
    std::vector<int> _childOrder;
    bool _initialized = false;
    bool _writing = false;
};

// The transform as a RectTransform, or null (cheaper than a cast on hot paths).
RectTransform* AsRectTransform(Transform* t);
const RectTransform* AsRectTransform(const Transform* t);

// Makes an interface object: a game object whose transform is a RectTransform, at its anchors
// (anchored position zero) in the middle of its parent.
GameObject* CreateUIObject(std::string name, Transform* parent = nullptr, bool active = true);
// The object's RectTransform, replacing a plain transform (pose and hierarchy kept) when needed.
// Pointers to the old transform go stale.
RectTransform* RequireRectTransform(GameObject* go);

}  // namespace engine

ENGINE_ENUM_NAMES(engine::RectAxis, {engine::RectAxis::Horizontal, "Horizontal"},
                  {engine::RectAxis::Vertical, "Vertical"});
