#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/settings.h"
#include "engine/render/fog_of_war.h"

class Dome;

// Names a group of fixed points that lift the fog; the clearing does not depend on it.
enum class FowEffectorGroupId : int {
    Player = 0,
    Monolith = 1,
    Dome = 2,
    ArtifactPlatform = 3,
    EnemyNest = 4,
    Spaceship = 5,
    ResourceProvider = 6,
};

ENGINE_ENUM_NAMES(FowEffectorGroupId, {FowEffectorGroupId::Player, "Player"},
                  {FowEffectorGroupId::Monolith, "Monolith"}, {FowEffectorGroupId::Dome, "Dome"},
                  {FowEffectorGroupId::ArtifactPlatform, "ArtifactPlatform"},
                  {FowEffectorGroupId::EnemyNest, "EnemyNest"}, {FowEffectorGroupId::Spaceship, "Spaceship"},
                  {FowEffectorGroupId::ResourceProvider, "ResourceProvider"});

// Fixed points of one kind, each clearing the same radius.
struct FowEffectorsGroup {
    FowEffectorGroupId groupId = FowEffectorGroupId::Player;
    float fowRadius = 5.0f;
    std::vector<engine::Ref<engine::Transform>> fowEffectors;

    static void Describe(engine::Settings<FowEffectorsGroup>& s) {
        s.Field("groupId", &FowEffectorsGroup::groupId);
        s.Field("fowRadius", &FowEffectorsGroup::fowRadius);
        s.Field("fowEffectors", &FowEffectorsGroup::fowEffectors);
    }
};

// A marker naming the group a point of interest belongs to.
class FowEffector : public engine::Component {
public:
    FowEffectorGroupId fowEffectorGroupId = FowEffectorGroupId::Player;

    static void Describe(engine::Settings<FowEffector>& s) {
        s.Field("fowEffectorGroupId", &FowEffector::fowEffectorGroupId);
    }

    FowEffectorGroupId FowEffectorGroupIdValue() const { return fowEffectorGroupId; }
};

// Lifts a planet's fog every frame around the player, the active domes, the fixed points of interest
// and a flying rocket. What is cleared stays clear until the next reset.
class FogOfWarController : public engine::Component {
public:
    static constexpr float kRocketFowRadius = 10.0f;

    std::vector<FowEffectorsGroup> staticFowEffectorGroups;
    engine::Ref<engine::Transform> player;
    std::vector<engine::Ref<Dome>> domes;
    engine::Ref<engine::FogOfWarVolume> fogOfWarVolume;
    float playerFowRadius = 10.0f;

    static void Describe(engine::Settings<FogOfWarController>& s) {
        s.Field("staticFowEffectorGroups", &FogOfWarController::staticFowEffectorGroups);
        s.Field("player", &FogOfWarController::player);
        s.Field("domes", &FogOfWarController::domes);
        s.Field("fogOfWarVolume", &FogOfWarController::fogOfWarVolume);
        s.Field("playerFowRadius", &FogOfWarController::playerFowRadius);
    }

    void Initialize(engine::Transform* playerTransform);
    void ResetFogOfWar();
    void SetPumpMachineRocket(engine::Transform* rocketTransform);
    void RemovePumpMachineRocket();

    void Start() override;
    void Update() override;

private:
    void GiveCamera();

    engine::Ref<engine::Transform> _pumpMachineRocketTransform;
};
