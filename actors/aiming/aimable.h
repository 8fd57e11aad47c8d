#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "framework/events/shared_interfaces.h"

// Marks something the player may aim at: a deposit, an enemy.
class Aimable : public engine::Component, public IAimable {
public:
    // Within this horizontal distance the player may aim at it; laser weapons also take it as their beam
    // length.
    float range = 0.0f;
    engine::Ref<engine::GameObject> targetPoint;
    // The higher, the sooner it is chosen when targets are prioritized.
    int priority = 0;

    static void Describe(engine::Settings<Aimable>& s) {
        s.Field("Range", &Aimable::range);
        s.Field("targetPoint", &Aimable::targetPoint);
        s.Field("priority", &Aimable::priority);
    }

    // The target point, or the aimable's own object when none is set.
    engine::GameObject* TargetPoint() const override;
    float Range() const override { return range; }
    int Priority() const override { return priority; }
    // Height does not count.
    bool IsInRange(engine::Vector3 pos) const override;
};
