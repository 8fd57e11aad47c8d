/*
 * Holds the behaviour of a citizen's stroll and of the stages of a stay at home. The stroll is a
 * loop: GoToNextPoint picks a point and starts the walk, UpdateState notices the arrival and
 * schedules the next GoToNextPoint, and OnExit breaks the loop by cancelling that call. The home
 * states only keep flags and a timer for others to read, and do not change state themselves.
 */
#include "actors/citizens/citizen_home_states.h"

#include <cmath>

#include "actors/citizens/citizen.h"
#include "actors/citizens/citizen_movement_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh.h"
#include "framework/utility/vector_extensions.h"

namespace {

CitizenMovementController* MovementOf(Citizen* citizen) {
    return citizen ? citizen->GetComponent<CitizenMovementController>() : nullptr;
}

}  // namespace

// ---- CitizenWanderState ----

CitizenWanderState::CitizenWanderState(std::string id, Citizen* citizen) : _id(std::move(id)) {
    _citizen = citizen;
    _movementController = MovementOf(citizen);
}

void CitizenWanderState::OnEnter() { GoToNextPoint(); }

void CitizenWanderState::GoToNextPoint() {
    _isWaiting = false;
    Citizen* citizen = _citizen.get();
    CitizenMovementController* movement = _movementController.get();
    if (!citizen || !movement) return;
    const float radius = movement->WanderRadius();
    const float angle = engine::Random::Range(0.0f, 360.0f) * engine::Mathf::Deg2Rad;
    // The maximum keeps the bounds in order for a small radius: with a radius of 0.3 both become
    // 0.5, so the distance is 0.5.
    const float distance = engine::Random::Range(kMinRadius, std::max(kMinRadius, radius));
    const engine::Vector3 here = citizen->transform()->position();
    // From (1, 0, 1), an angle of 90 degrees and a distance of 2 give (1, 0, 3). The height is a
    // placeholder that the mesh sample replaces.
    const engine::Vector3 point(here.x + std::cos(angle) * distance, 0.0f, here.z + std::sin(angle) * distance);
    // Off the mesh the citizen keeps its own place as the point, and the stuck check picks again.
    _destination = engine::NavMesh::SamplePosition(point, 2.0f * radius).value_or(here);
    movement->MoveToPositionWithNavMesh(_destination);
}

void CitizenWanderState::UpdateState() {
    Citizen* citizen = _citizen.get();
    CitizenMovementController* movement = _movementController.get();
    // During a rest there is nothing to check; only the delayed call starts the next walk.
    if (!citizen || !movement || _isWaiting) return;
    using Brindle::Extensions::Vector3Extensions;
    // Measured without height, so a difference in height between the citizen and the point cannot
    // prevent the arrival.
    if (Vector3Extensions::DistanceXZ(citizen->transform()->position(), _destination) <= kArrivalDistance) {
        _isWaiting = true;
        movement->StopMovementAnim();
        // Runs on unscaled time, so the rest also passes while the game's time scale is 0. The
        // call uses this state, which is why OnExit has to kill it.
        _waitCall = engine::Tween::DelayedCall(engine::Random::Range(kMinWait, kMaxWait),
                                               [this] { GoToNextPoint(); }, citizen)
                        .SetIgnoreTimeScale(true);
        return;
    }
    movement->CheckForStuck();
    // A stuck citizen gives up the walk and picks another point at once, without a rest.
    if (movement->IsStuck()) {
        movement->StopMovement();
        GoToNextPoint();
    }
}

void CitizenWanderState::OnExit() {
    _waitCall.Kill();
    _isWaiting = false;
}

// ---- home states ----

CitizenGoToHomeState::CitizenGoToHomeState(std::string id, Citizen* citizen) : _id(std::move(id)) {
    _movementController = MovementOf(citizen);
}

void CitizenGoToHomeState::UpdateState() {
    if (auto* movement = _movementController.get()) movement->StopMovementAnim();
    _isArrivedToHouseEntrance = true;
}

CitizenGetInsideHomeState::CitizenGetInsideHomeState(std::string id, Citizen* citizen) : _id(std::move(id)) {
    _movementController = MovementOf(citizen);
}

void CitizenGetInsideHomeState::OnEnter() {
    // The flag can be set from outside, so a value left from before must not pass for an arrival
    // on this visit.
    _isArrivedToHouseInsidePoint = false;
    if (auto* movement = _movementController.get()) movement->SetNavMeshAgentActive(false);
}

void CitizenRestInsideHomeState::OnEnter() {
    _restTimer = 0.0f;
    // Drawn anew on each entry; the rest is over once the timer reaches it.
    _restDuration = engine::Random::Range(kMinRest, kMaxRest);
}

// Time counts only while this state is being updated.
void CitizenRestInsideHomeState::UpdateState() { _restTimer += engine::Time::deltaTime(); }
