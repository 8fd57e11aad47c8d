#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "framework/events/shared_interfaces.h"

// Chooses what the player aims at. The player's movement turns toward the target and the mounts let
// it aim behind again when the player dismounts.
class AimController : public engine::Component, public IActivatable {
public:
    static void Describe(engine::Settings<AimController>&) {}

    // The current target, or null.
    engine::GameObject* AimTarget() const { return _aimTarget.get(); }
    // Null clears the target.
    void SetAimTarget(engine::GameObject* target) { _aimTarget = target; }

    bool CanAimReverse() const { return _canAimReverse; }
    void SetCanAimReverse(bool value) { _canAimReverse = value; }

    bool IsActive() const { return _isActive; }
    void SetObjectActive(bool value) override;

private:
    engine::Ref<engine::GameObject> _aimTarget;
    bool _canAimReverse = true;
    bool _isActive = true;
};
