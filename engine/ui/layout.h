#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/settings.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Where content sits inside a box: text inside its rectangle, children inside a layout group.
enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8
};

// Padding inside a layout group, in canvas units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;

    static void Describe(Settings<RectOffset>& s) {
        s.Field("left", &RectOffset::left);
        s.Field("right", &RectOffset::right);
        s.Field("top", &RectOffset::top);
        s.Field("bottom", &RectOffset::bottom);
    }
};

enum class LayoutProperty { Min, Preferred, Flexible };

// Something with an opinion on the size of its object: texts, images, layout groups, LayoutElement.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // The value along the axis (0 horizontal, 1 vertical), or below 0 for no opinion.
    virtual float GetLayoutProperty(LayoutProperty property, int axis) const = 0;
    // Among elements of one object the highest priority with an opinion wins; ties take the largest.
    virtual int layoutPriority() const { return 0; }
};

// Overrides the sizes the other elements of its object report, or takes the object out of layout.
class LayoutElement : public Component, public ILayoutElement {
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;

    static void Describe(Settings<LayoutElement>& s) {
        s.Field("ignoreLayout", &LayoutElement::ignoreLayout);
        s.Field("minWidth", &LayoutElement::minWidth);
        s.Field("minHeight", &LayoutElement::minHeight);
        s.Field("preferredWidth", &LayoutElement::preferredWidth);
        s.Field("preferredHeight", &LayoutElement::preferredHeight);
        s.Field("flexibleWidth", &LayoutElement::flexibleWidth);
        s.Field("flexibleHeight", &LayoutElement::flexibleHeight);
    }

    float GetLayoutProperty(LayoutProperty property, int axis) const override;
    int layoutPriority() const override { return 1; }
    // Call after changing a field at run time.
    void SetDirty();

    void Awake() override;
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
};

// Reads the combined layout sizes of an object.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    // -1 when no element of the object has an opinion.
    static float GetLayoutProperty(const RectTransform& rect, LayoutProperty property, int axis, float fallback);
    // True when a LayoutElement takes the object out of its parent's layout.
    static bool IgnoresLayout(const RectTransform& rect);
};

// Arranges the children of its object. Children that are inactive or ignore layout are skipped; the
// rest go in sibling order. The arrangement runs at the end of the frame (and before pointer events
// are routed), or at once with LayoutRebuilder::ForceRebuildLayoutImmediate or
// Canvas::ForceUpdateCanvases.
class LayoutGroup : public Component, public ILayoutElement {
public:
    const RectOffset& padding() const { return _padding; }
    void SetPadding(RectOffset p);
    TextAnchor childAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor a);

    static void Describe(Settings<LayoutGroup>& s) {
        s.Field("padding", &LayoutGroup::_padding);
        s.Field("childAlignment", &LayoutGroup::_childAlignment);
    }

    // Phase 1 (children first): the sizes this group needs along the axis.
    virtual void CalculateLayoutInput(int axis) = 0;
    // Phase 2 (parents first): place and size the children along the axis.
    virtual void SetLayout(int axis) = 0;

    float GetLayoutProperty(LayoutProperty property, int axis) const override;
    // Asks for a new arrangement.
    void SetDirty();
    RectTransform* rectTransform() const;
    // The children it arranges, in order.
    std::vector<RectTransform*> RectChildren() const;

    void Awake() override;
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

protected:
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float TotalMin(int axis) const { return _totals[0][axis]; }
    float TotalPreferred(int axis) const { return _totals[1][axis]; }
    float TotalFlexible(int axis) const { return _totals[2][axis]; }
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    // Anchors the child to the parent's top-left corner and places it along the axis.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);

    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;

private:
    float _totals[3][2] = {{0, 0}, {0, 0}, {0, 0}};
};

// Children in a row (horizontal) or a column (vertical) with spacing between them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return _spacing; }
    void SetSpacing(float s);
    // When on, the group sets the children's size from their layout sizes; otherwise it only places them.
    bool childControlWidth() const { return _childControlWidth; }
    bool childControlHeight() const { return _childControlHeight; }
    void SetChildControlWidth(bool v);
    void SetChildControlHeight(bool v);
    // When on, children share the space left over (as if each were flexible).
    bool childForceExpandWidth() const { return _childForceExpandWidth; }
    bool childForceExpandHeight() const { return _childForceExpandHeight; }
    void SetChildForceExpandWidth(bool v);
    void SetChildForceExpandHeight(bool v);

    static void Describe(Settings<HorizontalOrVerticalLayoutGroup>& s) {
        s.Inherit<LayoutGroup>();
        s.Field("spacing", &HorizontalOrVerticalLayoutGroup::_spacing);
        s.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::_childControlWidth);
        s.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::_childControlHeight);
        s.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::_childForceExpandWidth);
        s.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::_childForceExpandHeight);
    }

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void ChildSizes(const RectTransform& child, int axis, bool control, bool forceExpand, float& min, float& preferred,
                    float& flexible) const;

    float _spacing = 0.0f;
    bool _childControlWidth = false;
    bool _childControlHeight = false;
    bool _childForceExpandWidth = false;
    bool _childForceExpandHeight = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static void Describe(Settings<HorizontalLayoutGroup>& s) { s.Inherit<HorizontalOrVerticalLayoutGroup>(); }
    void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, false); }
    void SetLayout(int axis) override { SetChildrenAlongAxis(axis, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static void Describe(Settings<VerticalLayoutGroup>& s) { s.Inherit<HorizontalOrVerticalLayoutGroup>(); }
    void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, true); }
    void SetLayout(int axis) override { SetChildrenAlongAxis(axis, true); }
};

enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

// Sizes its own object to the layout size of its content (its layout group or its text), for example
// the content of a scroll view.
class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit() const { return _horizontalFit; }
    FitMode verticalFit() const { return _verticalFit; }
    void SetHorizontalFit(FitMode m);
    void SetVerticalFit(FitMode m);

    static void Describe(Settings<ContentSizeFitter>& s) {
        s.Field("horizontalFit", &ContentSizeFitter::_horizontalFit);
        s.Field("verticalFit", &ContentSizeFitter::_verticalFit);
    }

    void SetLayout(int axis);
    void SetDirty();

    void Awake() override;
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

private:
    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

class LayoutRebuilder {
public:
    // Queues the layout that `rect` belongs to (the outermost of the layout groups around it).
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Arranges the layout rooted at `rect` now.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // Runs every queued layout (the end-of-frame pass).
    static void RebuildQueued();
    static bool rebuilding();
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::TextAnchor, {engine::TextAnchor::UpperLeft, "UpperLeft"},
                  {engine::TextAnchor::UpperCenter, "UpperCenter"}, {engine::TextAnchor::UpperRight, "UpperRight"},
                  {engine::TextAnchor::MiddleLeft, "MiddleLeft"}, {engine::TextAnchor::MiddleCenter, "MiddleCenter"},
                  {engine::TextAnchor::MiddleRight, "MiddleRight"}, {engine::TextAnchor::LowerLeft, "LowerLeft"},
                  {engine::TextAnchor::LowerCenter, "LowerCenter"}, {engine::TextAnchor::LowerRight, "LowerRight"});
ENGINE_ENUM_NAMES(engine::FitMode, {engine::FitMode::Unconstrained, "Unconstrained"},
                  {engine::FitMode::MinSize, "MinSize"}, {engine::FitMode::PreferredSize, "PreferredSize"});
