#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "engine/tween/tween.h"
#include "framework/events/shared_interfaces.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine
class Citizen;

// Walks a citizen over the nav mesh or, off it, by a timed move; notices when a walk gets nowhere.
class CitizenMovementController : public engine::Component, public IInitializable {
public:
    static constexpr float kStuckDistance = 0.1f;
    static constexpr float kStuckSeconds = 1.0f;

    float wanderRadius = 0.0f;

    static void Describe(engine::Settings<CitizenMovementController>& s) {
        s.Field("wanderRadius", &CitizenMovementController::wanderRadius);
    }

    float WanderRadius() const { return wanderRadius; }
    bool IsStuck() const { return _isStuck; }

    void Initialize() override;
    void MoveToPositionWithNavMesh(engine::Vector3 pos);
    // `speedBased` is accepted for callers' sake; the move always takes `duration`.
    void MoveToPositionWithoutNavMesh(engine::Vector3 pos, float duration, bool speedBased,
                                      std::function<void()> onArrivedCallback);
    void RotateToDirection(engine::Vector3 dir);
    void StopMovement();
    void StopMovementAnim();
    void TeleportToPosition(engine::Vector3 pos);
    void SetNavMeshAgentActive(bool value);
    // One step of the stuck check; the states call it once a frame while the citizen walks.
    void CheckForStuck();

    void Awake() override { Initialize(); }

private:
    void SetMove(bool value);

    engine::Ref<Citizen> _citizen;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::NavMeshAgent> _navMeshAgent;
    engine::Sequence _moveToPositionSequence;
    engine::Vector3 _lastMovePos;
    float _stuckTimer = 0.0f;
    bool _isStuck = false;
};

// The citizen templates of the planet, from which new citizens are made.
class PlanetPopulationController2 : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> citizenPrefabs;

    static void Describe(engine::Settings<PlanetPopulationController2>& s) {
        s.Field("citizenPrefabs", &PlanetPopulationController2::citizenPrefabs);
    }

    static PlanetPopulationController2* Instance() { return _instance.get(); }
    const std::vector<engine::Ref<engine::GameObject>>& CitizenPrefabs() const { return citizenPrefabs; }

    // A new citizen made from a template drawn uniformly; null (logged) without templates or when the
    // drawn template has no Citizen.
    Citizen* GetRandomCitizen();

    void Awake() override;
    void OnDestroy() override;

private:
    static engine::Ref<PlanetPopulationController2> _instance;
};
