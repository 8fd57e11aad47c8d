#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/render/material.h"

// The planet's ground: its lit disc eases out toward the main dome's radius and never shrinks.
class PlanetGround : public engine::Component {
public:
    static constexpr const char* kRadius = "_Radius";

    float radiusIncreaseSpeed = 0.2f;

    static void Describe(engine::Settings<PlanetGround>& s) {
        s.Field("radiusIncreaseSpeed", &PlanetGround::radiusIncreaseSpeed);
    }

    void Initialize(float radius);
    float CurrentRadius() const { return _currentRadius; }

    void Awake() override;
    void Update() override;

private:
    void Write();

    engine::Material* _material = nullptr;
    float _currentRadius = 0.0f;
    float _targetRadius = 0.0f;
};

// Loose oxygen pickups scattered on a ring around the planet's centre when the planet loads.
class OxygenResourceSpawner : public engine::Component {
public:
    engine::Ref<engine::GameObject> oxygenResourcePrefab;
    int spawnAmount = 10;
    bool canSpawn = true;
    float domeInitialRadius = 10.0f;
    float maxRadius = 30.0f;
    engine::Ref<engine::Transform> oxygenResourcesHolder;

    static void Describe(engine::Settings<OxygenResourceSpawner>& s) {
        s.Field("oxygenResourcePrefab", &OxygenResourceSpawner::oxygenResourcePrefab);
        s.Field("spawnAmount", &OxygenResourceSpawner::spawnAmount);
        s.Field("canSpawn", &OxygenResourceSpawner::canSpawn);
        s.Field("domeInitialRadius", &OxygenResourceSpawner::domeInitialRadius);
        s.Field("maxRadius", &OxygenResourceSpawner::maxRadius);
        s.Field("oxygenResourcesHolder", &OxygenResourceSpawner::oxygenResourcesHolder);
    }

    void Awake() override;
};
