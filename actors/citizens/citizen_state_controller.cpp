/*
 * Wires three states into a citizen's state machine and supplies the conditions that move it
 * between them. The conditions read the bag, the box and the area's deposits afresh at each test,
 * while the states do the walking and working. The breaking state claims a deposit on entry and
 * signals that it is finished by having no target, which sends the citizen back to idle. The
 * dropping state walks to a random spot around the box and registers the collector there. Both
 * states share one movement controller, so each stops it on exit.
 */
#include "actors/citizens/citizen_state_controller.h"

#include <algorithm>
#include <cmath>

#include "actors/aiming/aim_controller.h"
#include "actors/citizens/citizen.h"
#include "actors/citizens/citizen_movement_controller.h"
#include "actors/citizens/citizen_warehouse_box.h"
#include "actors/player/collectable_item_magnet.h"
#include "actors/weapons/weapon.h"
#include "actors/weapons/weapon_controller.h"
#include "economy/bags/resource_bag.h"
#include "economy/collectables/collector.h"
#include "economy/providers/breakable_resource_provider.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "framework/utility/vector_extensions.h"
#include "world/dome/dome_area.h"

ENGINE_REGISTER_COMPONENT(CitizenStateController);

namespace {

using Brindle::Extensions::Vector3Extensions;

// The tolerance grows with the values: at a health of 100 it is 0.0001, so rounding is ignored but
// a real hit shows. Two zeros count as equal.
bool SameHealth(float a, float b) {
    return std::fabs(a - b) <= 1e-6f * std::max(std::fabs(a), std::fabs(b));
}

}  // namespace

// ---- CitizenStateController ----

void CitizenStateController::Initialize() {
    if (!_citizen) _citizen = GetComponent<Citizen>();
    if (!_citizenStateController) _citizenStateController = GetComponent<Brindle::StateMachine::StateController>();
    if (!_citizenMovementController) _citizenMovementController = GetComponent<CitizenMovementController>();
    // The flag is set only after the whole machine is wired, so a call that failed for lack of a
    // part can be repeated and build it later.
    if (_isStatesInitialized) return;
    Brindle::StateMachine::StateController* machine = _citizenStateController.get();
    if (!machine || !_citizen) {
        engine::Log::Error("Citizen '{}' has no state machine or no Citizen: it will not work", gameObject()->name());
        return;
    }

    auto idle = std::make_shared<CitizenIdleState>("Idle");
    // The working states copy their parts from this controller when constructed, so the lookups
    // above must come first.
    _grind = std::make_shared<CitizenBreakResourceProvidersState>("Grind", this);
    auto drop = std::make_shared<CitizenDropResourcesToWarehouseBoxState>("Drop", this);
    const int threshold = Citizen::kDropThreshold;

    machine->AddTransition(idle, drop, [this, threshold] { return BagAmount() > threshold && IsBoxAvailable(); });
    machine->AddTransition(idle, _grind, [this, threshold] {
        return !IsBoxAvailable() || (BagAmount() <= threshold && IsResourceProviderAvailable());
    });
    // The citizen leaves for the box above the threshold but returns only at zero, so it empties
    // the bag instead of turning back as soon as the amount dips under the threshold.
    machine->AddTransition(drop, _grind, [this] {
        return (BagAmount() <= 0 || !IsBoxAvailable()) && IsResourceProviderAvailable();
    });
    machine->AddTransition(_grind, drop, [this, threshold] { return IsBoxAvailable() && BagAmount() > threshold; });
    // A missing target covers several endings alike: no deposit was free on entry, it broke, or
    // its time ran out. Being stuck also ends the visit, and leaving the state then frees the
    // deposit for others.
    machine->AddTransition(_grind, idle, [this] {
        CitizenMovementController* movement = _citizenMovementController.get();
        return !_grind->Target() || (movement && movement->IsStuck());
    });
    machine->AddAnyTransition(idle, [this] { return !IsBoxAvailable() || !IsResourceProviderAvailable(); });

    machine->SetStates({idle, _grind, drop});
    machine->SetInitialState(idle);
    machine->ChangeState(idle);
    _isStatesInitialized = true;
}

void CitizenStateController::ChangeState(const std::string&) {}

// A missing citizen or bag reads as an empty bag, so the conditions need no null checks of their
// own.
int CitizenStateController::BagAmount() const {
    Citizen* citizen = _citizen.get();
    ResourceBag* bag = citizen ? citizen->GetResourceBag() : nullptr;
    return bag ? bag->CurrentAmount() : 0;
}

bool CitizenStateController::IsBoxAvailable() const {
    Citizen* citizen = _citizen.get();
    ICitizenWarehouseBox* box = citizen ? citizen->GetWarehouseBox() : nullptr;
    return box && box->IsAvailable();
}

bool CitizenStateController::IsResourceProviderAvailable() const {
    Citizen* citizen = _citizen.get();
    DomeArea* area = citizen ? citizen->GetDomeArea() : nullptr;
    if (!area) return false;
    // The deposit a citizen works on is taken out of the free list; it still counts as one for that
    // citizen, or taking the last free deposit would call every worker of the area off at once.
    return area->IsThereAnyResourceProviderAvailable() || (_grind && _grind->Target());
}

// ---- CitizenBreakResourceProvidersState ----

CitizenBreakResourceProvidersState::CitizenBreakResourceProvidersState(std::string id, CitizenStateController* controller)
    : _id(std::move(id)) {
    _citizen = controller->GetCitizen();
    _aimController = controller->GetComponent<AimController>();
    _movementController = controller->GetMovementController();
    _collectableItemMagnet = controller->GetComponent<CollectableItemMagnet>();
    _weaponController = controller->GetComponent<WeaponController>();
}

void CitizenBreakResourceProvidersState::OnEnter() {
    Citizen* citizen = _citizen.get();
    DomeArea* area = citizen ? citizen->GetDomeArea() : nullptr;
    BreakableResourceProvider* provider = area ? area->GetRandomAvailableResourceProvider() : nullptr;
    // With nothing to claim the target stays empty, and the transition to idle picks that up.
    if (!provider) return;
    _target = provider;
    // The claim and the subscription belong together; Release undoes both.
    area->AssignCitizenToResourceProvider(provider);
    provider->Destroyed.Add(this, &CitizenBreakResourceProvidersState::OnTargetDestroyed);

    // Health is read at the claim, before the walk, and serves both the time limit and the later
    // check for hits.
    _targetHealthWhenArrived = provider->Health();
    Weapon* weapon = _weaponController ? _weaponController->CurrentWeapon() : nullptr;
    const float r = weapon ? weapon->RateOfFire() : 0.0f;
    const float d = weapon ? weapon->Damage() : 0.0f;
    if (r > 0.0f && d > 0.0f) {
        // The rate is used as seconds per shot: one interval of grace plus one for each hit
        // needed. Health 100, damage 10 and 0.5 s give 0.5 + 0.5 * 10 = 5.5 s; health 1000 with
        // damage 1 would give 500.5 s and is cut to 60.
        _timeLimit = std::min(r + r * (_targetHealthWhenArrived / d), kMaxTimeLimit);
    } else {
        engine::Log::Error("Citizen '{}' has no weapon with a rate of fire and damage above 0: {} s at a deposit",
                           citizen->gameObject()->name(), kMaxTimeLimit);
        _timeLimit = kMaxTimeLimit;
    }

    auto* finder = provider->GetComponent<BreakableResourceProviderAIGrindPositionFinder>();
    // Without a finder the citizen heads for the deposit's own position.
    _pos = finder ? finder->AvailableGrindPos() : provider->transform()->position();
    if (auto* movement = _movementController.get()) movement->MoveToPositionWithNavMesh(_pos);
}

void CitizenBreakResourceProvidersState::UpdateState() {
    BreakableResourceProvider* target = _target.get();
    Citizen* citizen = _citizen.get();
    if (!target || !citizen) return;
    CitizenMovementController* movement = _movementController.get();
    engine::Transform* self = citizen->transform();

    if (!_isArrivedToResourceProvider) {
        if (movement) movement->CheckForStuck();
        // Height is ignored, so a stand point above or below the citizen's own level can still be
        // reached.
        if (Vector3Extensions::DistanceXZ(self->position(), _pos) <= kArrivalDistance) {
            _isArrivedToResourceProvider = true;
            if (auto* aim = _aimController.get()) aim->SetAimTarget(target->gameObject());
            if (movement) movement->StopMovement();
            if (auto* magnet = _collectableItemMagnet.get()) magnet->SetObjectActive(true);
            if (auto* aim = _aimController.get()) aim->SetObjectActive(true);
        }
        // Work begins on the next update, so the walk doesn't use up the time limit.
        return;
    }

    _timer += engine::Time::deltaTime();
    if (_timer >= _timeLimit) {
        // Releasing empties the target, which is what lets the machine leave this state.
        Release();
        return;
    }

    Weapon* weapon = _weaponController ? _weaponController->CurrentWeapon() : nullptr;
    const float r = weapon ? weapon->RateOfFire() : 0.0f;
    // This happens at most once a visit: at 0.5 s per shot the health is compared after 1 s of
    // work, and the chance is spent whether or not the citizen steps back.
    if (!_isPositionAdjusted && _timer >= 2.0f * r) {
        _isPositionAdjusted = true;
        // Nothing landed in two shots: the stand point is probably blocked, so step back a little.
        if (SameHealth(target->Health(), _targetHealthWhenArrived) && movement)
            movement->TeleportToPosition(self->position() - self->forward() * kAdjustStep);
    }

    AimController* aim = _aimController.get();
    if (aim && aim->AimTarget() && movement) {
        const engine::Vector3 toward = aim->AimTarget()->transform()->position() - self->position();
        // A target at the citizen's own position gives the zero vector, which RotateToDirection
        // ignores, so the facing is kept.
        movement->RotateToDirection(toward.magnitude() < 1e-5f ? engine::Vector3::zero() : toward.normalized());
    }
}

void CitizenBreakResourceProvidersState::OnExit() {
    _isArrivedToResourceProvider = false;
    // Stopping also lowers the stuck flag; left up, it would end the next visit to a deposit as
    // soon as it was tested.
    if (auto* movement = _movementController.get()) movement->StopMovement();
    if (auto* aim = _aimController.get()) aim->SetAimTarget(nullptr);
    if (auto* magnet = _collectableItemMagnet.get()) magnet->SetObjectActive(false);
    _timer = 0.0f;
    _isPositionAdjusted = false;
    // After a timeout or a broken deposit the target is already gone; this covers leaving while
    // the claim still stands.
    if (_target) Release();
}

void CitizenBreakResourceProvidersState::Release() {
    BreakableResourceProvider* provider = _target.get();
    // The target is cleared before the area is told, so anything that asks during that call
    // already sees the citizen without a deposit, and a second Release does nothing.
    _target = nullptr;
    if (!provider) return;
    provider->Destroyed.Remove(this, &CitizenBreakResourceProvidersState::OnTargetDestroyed);
    Citizen* citizen = _citizen.get();
    if (DomeArea* area = citizen ? citizen->GetDomeArea() : nullptr) area->FreeCitizenFromResourceProvider(provider);
}

void CitizenBreakResourceProvidersState::OnTargetDestroyed(BreakableResourceProvider* provider) {
    if (provider == _target.get()) Release();
}

// ---- CitizenDropResourcesToWarehouseBoxState ----

CitizenDropResourcesToWarehouseBoxState::CitizenDropResourcesToWarehouseBoxState(std::string id,
                                                                                 CitizenStateController* controller)
    : _id(std::move(id)) {
    _citizen = controller->GetCitizen();
    _movementController = controller->GetMovementController();
    _collector = controller->GetComponent<Collector>();
}

void CitizenDropResourcesToWarehouseBoxState::OnEnter() {
    _isArrivedToDropPos = false;
    Citizen* citizen = _citizen.get();
    ICitizenWarehouseBox* box = citizen ? citizen->GetWarehouseBox() : nullptr;
    if (!box) return;
    const float angle = engine::Random::Range(0.0f, 360.0f) * engine::Mathf::Deg2Rad;
    const float radius = engine::Random::Range(kRingInner, kRingOuter);
    // Cosine and sine need radians, hence the conversion. An angle of 90 degrees with radius 1.2
    // gives a spot 1.2 along z from the box at the same height; random spots keep citizens from
    // all heading for one point.
    _dropPos = box->BoxPosition() + engine::Vector3(std::cos(angle), 0.0f, std::sin(angle)) * radius;
    if (auto* movement = _movementController.get()) movement->MoveToPositionWithNavMesh(_dropPos);
}

void CitizenDropResourcesToWarehouseBoxState::UpdateState() {
    // After arrival the state only waits; the bag reaching zero or the box becoming unavailable is
    // what the transition looks for.
    if (_isArrivedToDropPos) return;
    Citizen* citizen = _citizen.get();
    if (!citizen) return;
    CitizenMovementController* movement = _movementController.get();
    if (movement) movement->CheckForStuck();
    // The nearest spot is 1.0 from the box and 0.5 short of it is accepted, so the citizen stops
    // at least 0.5 away, measured flat.
    if (Vector3Extensions::DistanceXZ(citizen->transform()->position(), _dropPos) > kArrivalDistance) return;
    _isArrivedToDropPos = true;
    if (movement) movement->StopMovement();
    if (ICitizenWarehouseBox* box = citizen->GetWarehouseBox()) {
        box->AddCollector(_collector.get());
        box->OpenTopCover();
    }
}

void CitizenDropResourcesToWarehouseBoxState::OnExit() {
    _isArrivedToDropPos = false;
    Citizen* citizen = _citizen.get();
    if (ICitizenWarehouseBox* box = citizen ? citizen->GetWarehouseBox() : nullptr) {
        // This runs even if the walk was cut short, so the box can be asked to remove a collector
        // that it was never given.
        box->RemoveCollector(_collector.get());
        box->CloseTopCover();
    }
    // A stuck flag raised on the way to the box must not carry over, since the breaking state's
    // exit condition reads the same flag.
    if (auto* movement = _movementController.get()) movement->StopMovement();
}
