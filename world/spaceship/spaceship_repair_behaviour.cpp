/*
 * Carries out the visible part of a repair stage in one of two ways: by swapping a broken model
 * for a repaired one, or by showing new parts and hiding old ones. Both reach the same end state
 * whether or not `immediately` is set; the flag only leaves out particles, puffs and the scaling
 * tween.
 */
#include "world/spaceship/spaceship_repair_behaviour.h"

#include "engine/core/field_json.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "framework/pool/pool_manager.h"

ENGINE_REGISTER_COMPONENT(ChangeSpaceshipRepairBehaviour);
ENGINE_REGISTER_COMPONENT(OpenSpaceshipPartsRepairBehaviour);

void ChangeSpaceshipRepairBehaviour::Describe(engine::Settings<ChangeSpaceshipRepairBehaviour>& s) {
    s.Field("changeParticles", &ChangeSpaceshipRepairBehaviour::changeParticles);
    s.Field("brokenSpaceship", &ChangeSpaceshipRepairBehaviour::brokenSpaceship);
    s.Field("repairedSpaceship", &ChangeSpaceshipRepairBehaviour::repairedSpaceship);
}

// Must run before Execute, or it would hide the repaired model again.
void ChangeSpaceshipRepairBehaviour::Awake() {
    if (auto* repaired = repairedSpaceship.get()) repaired->SetActive(false);
    if (auto* particles = changeParticles.get()) particles->gameObject()->SetActive(false);
}

void ChangeSpaceshipRepairBehaviour::Execute(bool immediately) {
    if (!immediately)
        if (auto* particles = changeParticles.get()) particles->gameObject()->SetActive(true);
    if (auto* broken = brokenSpaceship.get()) broken->SetActive(false);
    if (auto* repaired = repairedSpaceship.get()) repaired->SetActive(true);
}

void OpenSpaceshipPartsRepairBehaviour::Describe(engine::Settings<OpenSpaceshipPartsRepairBehaviour>& s) {
    s.Field("particleOpenParticlePoolType", &OpenSpaceshipPartsRepairBehaviour::particleOpenParticlePoolType);
    s.Field("partsToOpen", &OpenSpaceshipPartsRepairBehaviour::partsToOpen);
    s.Field("partsToClose", &OpenSpaceshipPartsRepairBehaviour::partsToClose);
}

void OpenSpaceshipPartsRepairBehaviour::Execute(bool immediately) {
    using Kind = Brindle::PoolManager::Pools::Types;
    for (const auto& ref : partsToOpen) {
        engine::GameObject* part = ref.get();
        if (!part) continue;
        part->SetActive(true);
        // A restored part keeps the scale it has, since neither the zeroing nor the tween below is
        // reached.
        if (immediately) continue;
        engine::Transform* t = part->transform();
        // The tween grows from the current scale, so the part has to be zeroed first. It ends at
        // scale 1 on every axis, whatever the part had before.
        t->SetLocalScale({0.0f, 0.0f, 0.0f});
        engine::Tween::Scale(t, 1.0f, kOpenDuration).SetEase(engine::Ease::OutBack);
        // No puff kind, or no pool manager, costs only the puff; the part still pops in.
        if (particleOpenParticlePoolType == Kind::None) continue;
        if (auto* pools = Brindle::PoolManager::PoolManager::Instance())
            pools->Spawn(particleOpenParticlePoolType, t->position(), engine::Quaternion::identity());
    }
    for (const auto& ref : partsToClose)
        if (engine::GameObject* part = ref.get()) part->SetActive(false);
}
