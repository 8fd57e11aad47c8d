#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"

class WeaponController;
namespace engine {
class HandIkRig;
}

// Puts the actor's second hand on a two-handed weapon, after every update of the frame.
class WeaponGripController : public engine::Component {
public:
    static void Describe(engine::Settings<WeaponGripController>&) {}

    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<WeaponController> _weaponController;
    engine::Ref<engine::HandIkRig> _fullBodyIk;
};
