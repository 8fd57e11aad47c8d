#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "world/growables/grow_behaviour.h"

class Dome;
namespace engine {
class Collider;
}

// Something of the planet (a tree, a rock, a house) that stays hidden until a dome grows over it,
// then plays its grow animation once. Growth is not saved: each load grows it again.
class GrowableObject : public engine::Component {
public:
    engine::Ref<GrowBehaviour> growBehaviour;
    float radiusOffset = 1.0f;

    static void Describe(engine::Settings<GrowableObject>& s) {
        s.Field("growBehaviour", &GrowableObject::growBehaviour);
        s.Field("radiusOffset", &GrowableObject::radiusOffset);
    }

    // Raised when growing starts, not when the animation ends.
    engine::Event<> GrowCompleted;

    bool IsGrowth() const { return _isGrowth; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnDomeSizeIncreased(engine::Ref<Dome> dome);
    void Grow();
    void OnGrowAnimationEnded();

    engine::Ref<engine::Collider> _collider;
    bool _isGrowth = false;
};

// A growable building keeps only its child colliders: its own goes off again as it grows.
class PlanetBuilding : public engine::Component {
public:
    engine::Ref<engine::Transform> characterSpawnPoint;

    static void Describe(engine::Settings<PlanetBuilding>& s) {
        s.Field("characterSpawnPoint", &PlanetBuilding::characterSpawnPoint);
    }

    engine::Transform* CharacterSpawnPoint() const { return characterSpawnPoint.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGrowCompleted();

    engine::Ref<GrowableObject> _growableObject;
    engine::Ref<engine::Collider> _collider;
};
