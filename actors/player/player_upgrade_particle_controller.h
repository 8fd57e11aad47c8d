#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/routines/routine.h"

namespace engine {
class ParticleSystem;
}

// The short sparkle on the player when an upgrade reaches it.
class PlayerUpgradeParticleController : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> upgradeParticleSystem;
    float particleDuration = 2.0f;

    static void Describe(engine::Settings<PlayerUpgradeParticleController>& s);

    // Shows the sparkle for particleDuration seconds; nothing while it shows.
    void PlayUpgradeParticle();

    void Awake() override;

private:
    static engine::Routine HideAfter(engine::Ref<PlayerUpgradeParticleController> self, float seconds);
};
