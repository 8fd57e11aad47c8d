/*
 * Works out how the canvas groups on an object and above it combine. The three static queries
 * share one upward walk, ForEachGroup, and differ in what they gather from each group; they read
 * the tree afresh on each call.
 */
#include "engine/ui/canvas_group.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/ui/ui_roles.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CanvasGroup);

// NaN becomes 0 here, since it would otherwise spread through the product in InheritedAlpha.
void CanvasGroup::SetAlpha(float a) { _alpha = std::isnan(a) ? 0.0f : Mathf::Clamp01(a); }

namespace {

// Visits the enabled groups from `go` upwards until one ignores its parents; stops when f says so.
template <class F>
void ForEachGroup(const GameObject& go, F&& f) {
    for (const Transform* t = go.transform(); t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject()->components()) {
            if (!HasUiRole(*c, kRoleCanvasGroup) || !c->isActiveAndEnabled()) continue;
            const auto* g = static_cast<const CanvasGroup*>(c.get());
            if (!f(*g)) return;
            // Only noted here, so that further groups on the same object still count before the
            // walk ends.
            if (g->ignoreParentGroups()) stop = true;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::InheritedAlpha(const GameObject& go) {
    float a = 1.0f;
    ForEachGroup(go, [&a](const CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    bool ok = true;
    ForEachGroup(go, [&ok](const CanvasGroup& g) {
        if (!g.interactable()) ok = false;
        // Returning false ends the walk: one refusal settles the answer, whatever the groups above
        // say.
        return ok;
    });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& go) {
    bool ok = true;
    ForEachGroup(go, [&ok](const CanvasGroup& g) {
        if (!g.blocksRaycasts()) ok = false;
        return ok;
    });
    return ok;
}

}  // namespace engine
