#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "progression/powerups/power_up.h"

class WeaponController;

// Swaps the player's pickaxe for the golden pickaxe while that power-up runs; its end always gives
// the pickaxe back.
class PlayerWeaponChangerWithPowerUps : public engine::Component {
public:
    static void Describe(engine::Settings<PlayerWeaponChangerWithPowerUps>&) {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPowerUpActivated(engine::Ref<PowerUp> powerUp);
    void OnPowerUpExpired(engine::Ref<PowerUp> powerUp);
    WeaponController* Controller();

    engine::Ref<WeaponController> _weaponController;
};
