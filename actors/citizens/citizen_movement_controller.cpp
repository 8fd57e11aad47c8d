/*
 * Moves a citizen either by giving its nav mesh agent a destination or by a tween sequence that
 * slides and turns the transform without the mesh; both raise the same animator flag, and
 * StopMovement ends either. The stuck check runs beside them: it compares the position with a
 * remembered anchor and sets a flag that stays up until StopMovement. The second component keeps a
 * static reference to itself and clones citizens from a list of templates.
 */
#include "actors/citizens/citizen_movement_controller.h"

#include <cmath>

#include "actors/citizens/citizen.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/quaternion.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/navigation/nav_mesh_agent.h"

ENGINE_REGISTER_COMPONENT(CitizenMovementController);
ENGINE_REGISTER_COMPONENT(PlanetPopulationController2);

namespace {
constexpr int kMove = engine::Animator::StringToHash("move");
}

void CitizenMovementController::Initialize() {
    if (!_citizen) _citizen = GetComponent<Citizen>();
    if (!_animator) _animator = GetComponentInChildren<engine::Animator>(true);
    if (!_navMeshAgent) _navMeshAgent = GetComponent<engine::NavMeshAgent>();
}

void CitizenMovementController::SetMove(bool value) {
    if (auto* animator = _animator.get(); animator && animator->hasController()) animator->SetBool(kMove, value);
}

void CitizenMovementController::MoveToPositionWithNavMesh(engine::Vector3 pos) {
    engine::NavMeshAgent* agent = _navMeshAgent.get();
    if (!agent) return;
    // The agent is enabled before the mesh test, so a refused move still leaves it enabled, with
    // no destination set and the animation untouched.
    if (!agent->enabled()) agent->SetEnabled(true);
    if (!agent->isOnNavMesh()) return;
    agent->SetDestination(pos);
    SetMove(true);
}

void CitizenMovementController::MoveToPositionWithoutNavMesh(engine::Vector3 pos, float duration, bool /*speedBased*/,
                                                             std::function<void()> onArrivedCallback) {
    // An earlier timed move must end first, or two sequences would write the same transform.
    _moveToPositionSequence.Kill();
    SetMove(true);
    const engine::Vector3 toward = pos - transform()->position();
    // A target closer than 1e-5 units gives no usable direction, so the current rotation becomes
    // the goal and the turn changes nothing.
    const engine::Quaternion look = toward.sqrMagnitude() < 1e-10f ? transform()->rotation()
                                                                   : engine::Quaternion::LookRotation(toward.normalized());
    _moveToPositionSequence = engine::Sequence::Create();
    _moveToPositionSequence.Append(engine::Tween::Move(transform(), pos, duration).SetEase(engine::Ease::Linear))
        .Join(engine::Tween::Rotate(transform(), look, duration).SetEase(engine::Ease::Linear));
    _moveToPositionSequence.OnComplete(
        [this, cb = std::move(onArrivedCallback)] {
            if (cb) cb();
            SetMove(false);
        },
        this);
}

void CitizenMovementController::RotateToDirection(engine::Vector3 dir) {
    if (dir.sqrMagnitude() < 1e-10f) return;
    engine::Quaternion yaw = engine::Quaternion::LookRotation(dir);
    // Keeping only y and w, scaled back to unit length, leaves the turn about the vertical:
    // direction (1, 5, 0) ends up facing (1, 0, 0).
    yaw.x = 0.0f;
    yaw.z = 0.0f;
    const float length = std::sqrt(yaw.y * yaw.y + yaw.w * yaw.w);
    yaw = length < 1e-6f ? engine::Quaternion::identity()
                         : engine::Quaternion(0.0f, yaw.y / length, 0.0f, yaw.w / length);
    // A fixed step of 0.02 s gives 3, clamped to 1, so one call finishes the turn; only steps
    // under 1/150 s turn part of the way.
    transform()->SetRotation(engine::Quaternion::Slerp(transform()->rotation(), yaw,
                                                       engine::Mathf::Clamp01(engine::Time::fixedDeltaTime() * 150.0f)));
}

void CitizenMovementController::StopMovement() {
    SetMove(false);
    if (auto* agent = _navMeshAgent.get(); agent && agent->isOnNavMesh()) agent->SetDestination(transform()->position());
    _moveToPositionSequence.Kill();
    _isStuck = false;
}

void CitizenMovementController::StopMovementAnim() { SetMove(false); }

void CitizenMovementController::TeleportToPosition(engine::Vector3 pos) {
    // Stopping comes first because a running sequence would pull the citizen away from the new
    // position.
    StopMovement();
    transform()->SetPosition(pos);
    if (auto* agent = _navMeshAgent.get(); agent && agent->isOnNavMesh()) agent->Warp(pos);
}

void CitizenMovementController::SetNavMeshAgentActive(bool value) {
    if (auto* agent = _navMeshAgent.get()) agent->SetEnabled(value);
}

void CitizenMovementController::CheckForStuck() {
    const engine::Vector3 here = transform()->position();
    // The anchor moves only once the citizen is more than 0.1 from it, so many tiny steps don't
    // count as progress by themselves.
    if (engine::Vector3::Distance(here, _lastMovePos) <= kStuckDistance) {
        _stuckTimer += engine::Time::deltaTime();
    } else {
        _stuckTimer = 0.0f;
        _lastMovePos = here;
    }
    if (_stuckTimer >= kStuckSeconds) {
        _stuckTimer = 0.0f;
        _isStuck = true;
    }
}

// ---- PlanetPopulationController2 ----

engine::Ref<PlanetPopulationController2> PlanetPopulationController2::_instance;

void PlanetPopulationController2::Awake() { _instance = this; }

void PlanetPopulationController2::OnDestroy() {
    // A newer instance may have taken the slot; destroying an older one must not clear it.
    if (_instance.get() == this) _instance = nullptr;
}

Citizen* PlanetPopulationController2::GetRandomCitizen() {
    if (citizenPrefabs.empty()) {
        engine::Log::Error("The planet has no citizen templates: no citizen is made");
        return nullptr;
    }
    const int r = engine::Random::Range(0, static_cast<int>(citizenPrefabs.size()));
    engine::GameObject* prefab = citizenPrefabs[static_cast<size_t>(r)].get();
    // The template is checked before cloning, so a bad one leaves no stray object in the scene.
    if (!prefab || !prefab->GetComponent<Citizen>()) {
        engine::Log::Error("Citizen template {} is missing or has no Citizen", r);
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(prefab);
    go->SetActive(true);
    return go->GetComponent<Citizen>();
}
