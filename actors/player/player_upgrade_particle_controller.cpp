/*
 * Shows a particle object for a limited time: it is hidden on waking, switched on by
 * PlayUpgradeParticle and switched off again by a routine. The object's own active state is the
 * only record that the effect is running.
 */
#include "actors/player/player_upgrade_particle_controller.h"

#include "engine/core/type_info.h"
#include "engine/render/particle_system.h"

ENGINE_REGISTER_COMPONENT(PlayerUpgradeParticleController);

void PlayerUpgradeParticleController::Describe(engine::Settings<PlayerUpgradeParticleController>& s) {
    s.Field("upgradeParticleSystem", &PlayerUpgradeParticleController::upgradeParticleSystem);
    s.Field("particleDuration", &PlayerUpgradeParticleController::particleDuration);
}

void PlayerUpgradeParticleController::Awake() {
    if (upgradeParticleSystem) upgradeParticleSystem->gameObject()->SetActive(false);
}

void PlayerUpgradeParticleController::PlayUpgradeParticle() {
    if (!upgradeParticleSystem) return;
    engine::GameObject* sparkle = upgradeParticleSystem->gameObject();
    // A call during the effect is dropped, so it neither extends the first timer nor starts a
    // second one.
    if (sparkle->activeInHierarchy()) return;
    sparkle->SetActive(true);
    StartRoutine(HideAfter(engine::Ref<PlayerUpgradeParticleController>(this), particleDuration));
}

engine::Routine PlayerUpgradeParticleController::HideAfter(engine::Ref<PlayerUpgradeParticleController> self,
                                                           float seconds) {
    co_await engine::Seconds(seconds);
    // Both references are tested again after the wait, since either object may have gone
    // meanwhile.
    if (self && self->upgradeParticleSystem) self->upgradeParticleSystem->gameObject()->SetActive(false);
}
