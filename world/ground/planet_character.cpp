/*
 * Keeps a character strolling inside the planet's main dome: it picks a random reachable point,
 * sends the navigation agent there, idles on arrival and picks again. ChooseTarget begins each
 * walk, Update watches for arrival or lack of progress, and IdleThenMove leads back to
 * ChooseTarget. Initialize has to come first, because it supplies the planet whose dome limits the
 * targets.
 */
#include "world/ground/planet_character.h"

#include <limits>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "framework/utility/utility.h"
#include "world/dome/dome.h"
#include "world/planet/planet.h"

ENGINE_REGISTER_COMPONENT(PlanetCharacter);

void PlanetCharacter::Awake() {
    _animator = GetComponentInChildren<engine::Animator>(true);
    _agent = GetComponent<engine::NavMeshAgent>();
    // The agent stays off until Initialize has a position to warp it to.
    if (auto* a = _agent.get()) a->SetEnabled(false);
}

void PlanetCharacter::Initialize(Planet* planet, engine::Vector3 initialPos) {
    _planet = planet;
    if (auto* a = _agent.get()) {
        a->SetEnabled(true);
        a->Warp(initialPos);
    } else {
        transform()->SetPosition(initialPos);
    }
    ChooseTarget();
}

std::optional<engine::Vector3> PlanetCharacter::SampleNavMesh(engine::Vector3 point, float maxDistance) const {
    return engine::NavMesh::SamplePosition(point, maxDistance);
}

void PlanetCharacter::SendAgentTo(engine::Vector3 target) {
    if (auto* a = _agent.get()) {
        a->SetEnabled(true);
        a->SetDestination(target);
    }
}

float PlanetCharacter::AgentRemainingDistance() const {
    auto* a = _agent.get();
    // Without an agent the distance is infinite, so Update can't mistake a missing agent for an
    // arrival.
    return a ? a->remainingDistance() : std::numeric_limits<float>::infinity();
}

bool PlanetCharacter::IsValidTarget(engine::Vector3 candidate) const {
    Planet* planet = _planet.get();
    Dome* dome = planet ? planet->MasterDome() : nullptr;
    if (!dome) return false;
    if (engine::Vector3::Distance(candidate, dome->transform()->position()) > dome->DomeRadius()) return false;
    // This only asks whether the mesh comes within 2 units; the candidate itself, not the sampled
    // point, becomes the destination.
    return SampleNavMesh(candidate, kNavSampleDistance).has_value();
}

void PlanetCharacter::ChooseTarget() {
    // Cleared before the search, so if all 50 tries fail the walker stands still and Update no
    // longer retries.
    _isMoving = false;
    _stuckTimer = 0.0f;
    const engine::Vector3 here = transform()->position();
    for (int i = 0; i < kTargetTries; ++i) {
        const engine::Vector3 candidate = Utility::GetRandomPositionFromPartialDonut(here, 0.0f, 360.0f, kMinStep, kMaxStep);
        if (!IsValidTarget(candidate)) continue;
        _lastPos = here;
        _isMoving = true;
        SendAgentTo(candidate);
        if (auto* anim = _animator.get()) anim->SetBool("move", true);
        return;
    }
}

void PlanetCharacter::Update() {
    if (!_isMoving) return;
    const engine::Vector3 here = transform()->position();
    // Measured from the last recorded spot, not the last frame, so slow progress adds up: at 0.5
    // units per second it passes 0.1 after about 0.2 seconds and resets the timer.
    if (engine::Vector3::Distance(here, _lastPos) <= kStuckDistance) {
        _stuckTimer += engine::Time::deltaTime();
    } else {
        _stuckTimer = 0.0f;
        _lastPos = here;
    }
    if (_stuckTimer >= kStuckSeconds) ChooseTarget();
    // _isMoving is tested again because the retarget just above may have failed and cleared it.
    if (_isMoving && AgentRemainingDistance() <= kArrivalDistance) {
        _isMoving = false;
        if (auto* anim = _animator.get()) anim->SetBool("move", false);
        StartRoutine(IdleThenMove());
    }
}

engine::Routine PlanetCharacter::IdleThenMove() {
    co_await engine::Seconds(engine::Random::Range(3.0f, 10.0f));
    ChooseTarget();
}
