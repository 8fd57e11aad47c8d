#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "engine/routines/routine.h"

class Planet;
namespace engine {
class Animator;
class NavMeshAgent;
}

// An ambient walker wandering inside the planet's main dome: short walks, idle pauses, and a new
// target when it gets stuck.
class PlanetCharacter : public engine::Component {
public:
    static constexpr int kTargetTries = 50;
    static constexpr float kMinStep = 1.0f;
    static constexpr float kMaxStep = 5.0f;
    static constexpr float kNavSampleDistance = 2.0f;
    static constexpr float kStuckDistance = 0.1f;
    static constexpr float kStuckSeconds = 1.0f;
    static constexpr float kArrivalDistance = 0.1f;

    static void Describe(engine::Settings<PlanetCharacter>&) {}

    void Initialize(Planet* planet, engine::Vector3 initialPos);
    bool IsMoving() const { return _isMoving; }

    void Awake() override;
    void Update() override;

protected:
    // The navigation seams: the nav mesh's nearest point, and the agent's orders.
    virtual std::optional<engine::Vector3> SampleNavMesh(engine::Vector3 point, float maxDistance) const;
    virtual void SendAgentTo(engine::Vector3 target);
    virtual float AgentRemainingDistance() const;

private:
    void ChooseTarget();
    bool IsValidTarget(engine::Vector3 candidate) const;
    engine::Routine IdleThenMove();

    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::NavMeshAgent> _agent;
    engine::Ref<Planet> _planet;
    bool _isMoving = false;
    engine::Vector3 _lastPos;
    float _stuckTimer = 0.0f;
};
