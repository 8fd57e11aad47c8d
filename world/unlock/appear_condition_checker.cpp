/*
 * Shows a road piece once everything it depends on is finished. The checker listens to its pads
 * and growables and raises AppearConditionFulfilled when none is left open, and the
 * AppearableObject on the same object answers by going from zero to full scale. Nothing polls:
 * each check is set off by an event.
 */
#include "world/unlock/appear_condition_checker.h"

#include <algorithm>

#include "engine/core/type_info.h"
#include "world/growables/growable_object.h"
#include "world/unlock/unlock_area.h"

ENGINE_REGISTER_COMPONENT(RoadAppearConditionChecker);
ENGINE_REGISTER_COMPONENT(AppearableObject);

void RoadAppearConditionChecker::OnEnable() {
    for (const auto& pad : unlockAreas)
        if (auto* p = pad.get()) p->Unlocked.Add(this, &RoadAppearConditionChecker::CheckForAppear);
    for (const auto& growable : growableObjects)
        if (auto* g = growable.get()) g->GrowCompleted.Add(this, &RoadAppearConditionChecker::CheckForAppear);
}

// Walks the same lists as OnEnable, so they must not change while the component is enabled, or a
// listener would stay behind.
void RoadAppearConditionChecker::OnDisable() {
    for (const auto& pad : unlockAreas)
        if (auto* p = pad.get()) p->Unlocked.Remove(this, &RoadAppearConditionChecker::CheckForAppear);
    for (const auto& growable : growableObjects)
        if (auto* g = growable.get()) g->GrowCompleted.Remove(this, &RoadAppearConditionChecker::CheckForAppear);
}

// The first unfinished item ends the check. With two pads and one growable, the first two reports
// return early and the third raises the event. Empty references count as met.
void RoadAppearConditionChecker::CheckForAppear() {
    for (const auto& pad : unlockAreas)
        if (auto* p = pad.get(); p && !p->IsUnlocked()) return;
    for (const auto& growable : growableObjects)
        if (auto* g = growable.get(); g && !g->IsGrowth()) return;
    InvokeAppearConditionFulfilled();
}

void AppearableObject::Awake() {
    _checker = GetComponent<AppearConditionChecker>();
    // Scaling to zero hides the object but leaves it active, so it can still subscribe and hear
    // its checker.
    transform()->SetLocalScale(engine::Vector3::zero());
}

void AppearableObject::OnEnable() {
    // Relies on Awake having looked up the checker. Without one, nothing calls Appear and the
    // object stays at scale zero.
    if (auto* c = _checker.get()) c->AppearConditionFulfilled.Add(this, &AppearableObject::Appear);
}

void AppearableObject::OnDisable() {
    if (auto* c = _checker.get()) c->AppearConditionFulfilled.Remove(this, &AppearableObject::Appear);
}

void AppearableObject::Appear() { transform()->SetLocalScale(engine::Vector3::one()); }
