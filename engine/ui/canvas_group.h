#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"

namespace engine {

// Settings for a whole branch of the interface: its alpha multiplies down the tree, a group that is
// not interactable switches off every widget below it, and one that does not block raycasts lets the
// pointer through to whatever lies behind. A group that ignores parent groups starts afresh.
class CanvasGroup : public Component {
public:
    float alpha() const { return _alpha; }
    // Kept between 0 and 1.
    void SetAlpha(float a);
    bool interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool v) { _blocksRaycasts = v; }
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool v) { _ignoreParentGroups = v; }

    static void Describe(Settings<CanvasGroup>& s) {
        s.Field("alpha", &CanvasGroup::_alpha);
        s.Field("interactable", &CanvasGroup::_interactable);
        s.Field("blocksRaycasts", &CanvasGroup::_blocksRaycasts);
        s.Field("ignoreParentGroups", &CanvasGroup::_ignoreParentGroups);
    }

    // The combined effect of the enabled groups on `go` and above it.
    static float InheritedAlpha(const GameObject& go);
    static bool AllowsInteraction(const GameObject& go);
    static bool AllowsRaycasts(const GameObject& go);

    void Awake() override { SetAlpha(_alpha); }

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace engine
