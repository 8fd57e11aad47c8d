#include "actors/player/player_damage_controller.h"

#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(PlayerDamageController);

void PlayerDamageController::Describe(engine::Settings<PlayerDamageController>& s) {
    s.Field("maxHealth", &PlayerDamageController::maxHealth);
    s.Field("regenerationValue", &PlayerDamageController::regenerationValue);
    s.Field("undamagedDuration", &PlayerDamageController::undamagedDuration);
    s.Field("hitParticlePoolType", &PlayerDamageController::hitParticlePoolType);
    s.Field("respawnParticlePoolType", &PlayerDamageController::respawnParticlePoolType);
}

void PlayerDamageController::GetDamage(float amount, engine::GameObject*, engine::Vector3, engine::Vector3) {
    _currentHealth -= amount;
    if (_currentHealth < 0) _currentHealth = 0;
}
void PlayerDamageController::Initialize() {
    _isDead = false;
    _currentHealth = maxHealth;
}
void PlayerDamageController::Awake() { Initialize(); }
void PlayerDamageController::OnEnable() {}
void PlayerDamageController::Update() {}
void PlayerDamageController::OnDisable() {}
void PlayerDamageController::Die() {}
void PlayerDamageController::OnAnimationEventTriggered(std::string) {}
void PlayerDamageController::OnReviveButtonClicked(bool) {}
void PlayerDamageController::SetActivatables(bool) {}
