#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/routines/routine.h"
#include "framework/events/shared_interfaces.h"

class Upgrade;
namespace engine {
class Collider;
}

// A road opened by a pad: the player runs faster on it. Opening it hides the road's dead ends.
class Road : public engine::Component, public IUnlockable {
public:
    int roadId = 0;
    std::vector<engine::Ref<engine::GameObject>> roadEndsToDisable;

    static void Describe(engine::Settings<Road>& s) {
        s.Field("roadId", &Road::roadId);
        s.Field("roadEndsToDisable", &Road::roadEndsToDisable);
    }

    // With animation (just paid for) the opening is reported; restored on load it is not.
    void Unlock(bool withAnim) override;
    void SetRoadId(int id) { roadId = id; }

    void OnEnable() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};

// A zone at the edge of the reachable ground that tells a player in too weak a suit to come back stronger.
class SuitLevelWarningTrigger : public engine::Component {
public:
    static constexpr float kUpgradeLookupDelay = 2.0f;

    int levelNeed = 2;

    static void Describe(engine::Settings<SuitLevelWarningTrigger>& s) {
        s.Field("levelNeed", &SuitLevelWarningTrigger::levelNeed);
    }

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    engine::Routine TakeUpgradeLater();

    std::shared_ptr<Upgrade> _suitPowerUpgrade;
};
