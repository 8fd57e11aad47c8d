/*
 * Switches the held weapon in step with the golden pickaxe power-up. While enabled it listens for
 * power-up start and end events; both handlers drop a null power-up or one with another id, then
 * ask the weapon controller for the matching weapon. OnEnable and OnDisable mirror each other, so
 * a listener added to one needs its removal in the other.
 */
#include "actors/weapons/player_weapon_changer_with_power_ups.h"

#include "actors/weapons/weapon_controller.h"
#include "engine/core/type_info.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"

ENGINE_REGISTER_COMPONENT(PlayerWeaponChangerWithPowerUps);

using Brindle::EventManager::Get;

void PlayerWeaponChangerWithPowerUps::Awake() { _weaponController = GetComponent<WeaponController>(); }

void PlayerWeaponChangerWithPowerUps::OnEnable() {
    Get<PowerUpActivated>().AddListener(this, &PlayerWeaponChangerWithPowerUps::OnPowerUpActivated);
    Get<PowerUpExpired>().AddListener(this, &PlayerWeaponChangerWithPowerUps::OnPowerUpExpired);
}

void PlayerWeaponChangerWithPowerUps::OnDisable() {
    Get<PowerUpActivated>().RemoveListener(this, &PlayerWeaponChangerWithPowerUps::OnPowerUpActivated);
    Get<PowerUpExpired>().RemoveListener(this, &PlayerWeaponChangerWithPowerUps::OnPowerUpExpired);
}

WeaponController* PlayerWeaponChangerWithPowerUps::Controller() {
    // Looks again when the cached reference is empty, so a controller that was missing at Awake
    // can still be found; the result may still be null, which both handlers check.
    if (!_weaponController) _weaponController = GetComponent<WeaponController>();
    return _weaponController.get();
}

void PlayerWeaponChangerWithPowerUps::OnPowerUpActivated(engine::Ref<PowerUp> powerUp) {
    if (!powerUp || powerUp->GetPowerUpID() != PowerUpID::GoldenPickaxe) return;
    if (WeaponController* wc = Controller()) wc->ChangeWeapon(WeaponId::GoldenPickaxe);
}

void PlayerWeaponChangerWithPowerUps::OnPowerUpExpired(engine::Ref<PowerUp> powerUp) {
    if (!powerUp || powerUp->GetPowerUpID() != PowerUpID::GoldenPickaxe) return;
    if (WeaponController* wc = Controller()) wc->ChangeWeapon(WeaponId::Pickaxe);
}
