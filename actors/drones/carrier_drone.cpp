/*
 * Flies a box between its resting place and a warehouse, driven by a state machine. Initialize
 * stores the box and the warehouse, then wires the idle, get, go and drop states with conditions
 * that read the carrying flag and the fill of both bags. On entry the flying states chain movement
 * calls, each leg starting the next from its completion callback; the last leg changes the
 * carrying flag or opens the covers, and that lets a transition fire. The movement controller runs
 * one tween at a time and tilts the model by the measured velocity. States stop the movement when
 * they are left.
 */
#include "actors/drones/carrier_drone.h"

#include "actors/drones/carrier_drone_parts.h"
#include "economy/bags/resource_bag.h"
#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/quaternion.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(CarrierDrone);
ENGINE_REGISTER_COMPONENT(CarrierDroneMovementController);

namespace {

// The box's and the warehouse's bags, read by the transitions.
struct Bags {
    ResourceBag* box = nullptr;
    ResourceBag* warehouse = nullptr;
};

// Looks the bags up anew on each call, so the conditions see current amounts. A missing box or
// warehouse leaves its pointer null.
Bags BagsOf(const CarrierDrone* drone) {
    Bags bags;
    if (ICarrierDroneBox* box = drone->WarehouseBox()) bags.box = box->BoxResourceBag();
    if (ICarrierDroneWarehouse* warehouse = drone->Warehouse()) bags.warehouse = warehouse->WarehouseResourceBag();
    return bags;
}

// A missing bag counts as not full here and as empty in Total. Conditions that need room in the
// warehouse therefore test its pointer as well, or a missing warehouse would look like one with
// space.
bool IsFull(const ResourceBag* bag) { return bag && bag->IsFull(); }
int Total(const ResourceBag* bag) { return bag ? bag->CurrentAmount() : 0; }

}  // namespace

// ---- CarrierDrone ----

void CarrierDrone::Awake() { _carrierDroneStateController = GetComponent<Brindle::StateMachine::StateController>(); }

void CarrierDrone::Initialize(ICarrierDroneBox* warehouseBox, ICarrierDroneWarehouse* warehouse) {
    using namespace Brindle::StateMachine;
    // Initialize may be called before Awake has filled the reference, so it is looked up again if
    // needed.
    if (!_carrierDroneStateController) _carrierDroneStateController = GetComponent<Brindle::StateMachine::StateController>();
    _warehouseBox = warehouseBox;
    _warehouse = warehouse;
    auto* machine = _carrierDroneStateController.get();
    auto* movement = GetComponent<CarrierDroneMovementController>();
    // Without both components no states are built, but the box and the warehouse stay stored.
    if (!machine || !movement) return;

    auto idle = std::make_shared<CarrierDroneIdleState>();
    auto get = std::make_shared<CarrierDroneGetWarehouseBoxState>(this, movement);
    auto drop = std::make_shared<CarrierDroneDropWarehouseBoxState>(this, movement);
    // This constructor asks the drone for its warehouse, so _warehouse must already be set above.
    auto go = std::make_shared<CarrierDroneGoToWarehouseState>(this, movement);

    // A pick-up needs free hands, a full box and room in the warehouse; a partly filled box stays
    // where it is.
    machine->AddTransition(idle, get, [this] {
        const Bags b = BagsOf(this);
        return !IsCarrying() && IsFull(b.box) && b.warehouse && !b.warehouse->IsFull();
    });
    // An empty box is carried back rather than delivered.
    machine->AddTransition(idle, drop, [this] { return IsCarrying() && Total(BagsOf(this).box) <= 0; });
    machine->AddTransition(idle, go, [this] {
        const Bags b = BagsOf(this);
        return IsCarrying() && b.warehouse && !b.warehouse->IsFull() && Total(b.box) > 0;
    });
    // Unloading ends when the box is empty or the warehouse has no more room, whichever comes
    // first.
    machine->AddTransition(go, drop, [this] {
        const Bags b = BagsOf(this);
        return IsCarrying() && (Total(b.box) <= 0 || IsFull(b.warehouse));
    });
    // The get state sets the flag once the drone has come down onto the box, so this fires on
    // arrival and not during the flight.
    machine->AddTransition(get, go, [this] { return IsCarrying(); });
    // Letting go of the box isn't enough: the drone must also have climbed back to its altitude,
    // which is when the state reports completion.
    machine->AddTransition(drop, idle, [this, drop] { return !IsCarrying() && drop->DropCompleted(); });
    // A full warehouse leads to idle from any state. From there, both picking up and delivering
    // wait until it has room again.
    machine->AddAnyTransition(idle, [this] { return IsFull(BagsOf(this).warehouse); });

    machine->SetStates({idle, get, drop, go});
    machine->SetInitialState(idle);
    machine->ChangeState(idle);
}

// ---- CarrierDroneMovementController ----

void CarrierDroneMovementController::Awake() {
    _carrierDrone = GetComponent<CarrierDrone>();
    _lastPos = transform()->position();
}

float CarrierDroneMovementController::GetMovementSpeed() const {
    const CarrierDrone* drone = _carrierDrone.get();
    // The reduction is a fraction, not a number out of 100: with 0.25, a speed of 4 drops to 3
    // while carrying.
    return drone && drone->IsCarrying() ? movementSpeed * (1.0f - movementSpeedReductionPercentageWhenCarrying)
                                        : movementSpeed;
}

void CarrierDroneMovementController::Start(engine::Tween tween, std::function<void()> onComplete) {
    // Speed-based, so the number given to the tween is units per second and longer ways take
    // longer. The speed is read when a leg starts; a change of the carrying flag counts from the
    // next leg.
    _moveTween = tween.SetSpeedBased().SetEase(engine::Ease::InOutSine).OnComplete(
        [cb = std::move(onComplete)] {
            if (cb) cb();
        },
        this);
}

void CarrierDroneMovementController::MoveToPointXZ(engine::Vector3 point, std::function<void()> onComplete) {
    // The running tween has to end first, or two of them would write the position at once.
    _moveTween.Kill();
    _lastPos = transform()->position();
    // The height comes from movementAltitude and point.y is ignored, so this leg ends above the
    // point.
    Start(engine::Tween::Move(transform(), {point.x, movementAltitude, point.z}, GetMovementSpeed()),
          std::move(onComplete));
}

void CarrierDroneMovementController::MoveHeightTo(float y, std::function<void()> onComplete) {
    _moveTween.Kill();
    Start(engine::Tween::MoveY(transform(), y, GetMovementSpeed()), std::move(onComplete));
}

void CarrierDroneMovementController::MoveToAltitude(std::function<void()> onComplete) {
    MoveHeightTo(movementAltitude, std::move(onComplete));
}

void CarrierDroneMovementController::MoveToPointY(engine::Vector3 point, std::function<void()> onComplete) {
    MoveHeightTo(point.y, std::move(onComplete));
}

void CarrierDroneMovementController::MoveOntoPoint(engine::Vector3 point, std::function<void()> onComplete) {
    // Two legs: across at altitude, then straight down to point.y. The caller's callback is moved
    // into the second leg, so it is called after the descent and not between the legs. The lambda
    // is mutable because that move empties its own copy.
    MoveToPointXZ(point, [this, point, cb = std::move(onComplete)]() mutable { MoveToPointY(point, std::move(cb)); });
}

void CarrierDroneMovementController::StopMovement() { _moveTween.Kill(); }

void CarrierDroneMovementController::Update() {
    const float dt = engine::Time::deltaTime();
    // A paused frame has no speed to tilt by.
    if (dt <= 0.0f) return;
    const engine::Vector3 position = transform()->position();
    const engine::Vector3 velocity = (position - _lastPos) / dt;
    // Stored before the model check, so a model assigned later doesn't start with a velocity
    // measured over many frames.
    _lastPos = position;
    engine::Transform* model = droneModel.get();
    if (!model) return;
    const engine::Vector3 local = transform()->InverseTransformDirection(velocity);
    // Hovering gives almost no direction to normalize, so a zero vector is used and the target
    // tilt becomes level.
    const engine::Vector3 u = local.magnitude() <= 0.00001f ? engine::Vector3::zero() : local.normalized();
    const float s = velocity.magnitude();
    const engine::Quaternion target =
        engine::Quaternion::Euler(engine::Mathf::Clamp(s * u.z, -kMaxTiltDegrees, kMaxTiltDegrees), 0.0f,
                                  -engine::Mathf::Clamp(s * u.x, -kMaxTiltDegrees, kMaxTiltDegrees));
    // Covers only a part of the remaining turn each frame, so the tilt eases in and out instead of
    // snapping.
    model->SetLocalRotation(engine::Quaternion::Slerp(model->localRotation(), target, dt * kTiltSharpness));
}

// ---- states ----

CarrierDroneGetWarehouseBoxState::CarrierDroneGetWarehouseBoxState(CarrierDrone* drone,
                                                                   CarrierDroneMovementController* movement)
    : _drone(drone), _movement(movement) {}

// Climbs first, then crosses and descends onto the box. The box is asked for again in each
// callback, because the drone or its box may have changed while a leg was running.
void CarrierDroneGetWarehouseBoxState::OnEnter() {
    CarrierDroneMovementController* movement = _movement.get();
    if (!movement) return;
    movement->MoveToAltitude([this] {
        ICarrierDroneBox* box = _drone ? _drone->WarehouseBox() : nullptr;
        if (!box || !_movement) return;
        _movement->MoveOntoPoint(box->DroneAttachPosition(), [this] {
            ICarrierDroneBox* box = _drone ? _drone->WarehouseBox() : nullptr;
            if (!box) return;
            _drone->SetIsCarrying(true);
            // The box receives the drone's transform as its carrier. By then the flag is set, so
            // code that Get runs already sees the drone as carrying.
            box->Get(_drone->transform());
        });
    });
}

void CarrierDroneGetWarehouseBoxState::OnExit() {
    if (auto* movement = _movement.get()) movement->StopMovement();
}

CarrierDroneGoToWarehouseState::CarrierDroneGoToWarehouseState(CarrierDrone* drone,
                                                               CarrierDroneMovementController* movement)
    : _drone(drone), _movement(movement) {
    ICarrierDroneWarehouse* warehouse = drone->Warehouse();
    // Read once, when Initialize builds the states. A gather controller that appears later is
    // noticed only after another Initialize.
    _hasGatherController = warehouse && warehouse->HasGatherController();
}

void CarrierDroneGoToWarehouseState::OnEnter() {
    CarrierDroneMovementController* movement = _movement.get();
    if (!movement) return;
    movement->MoveToAltitude([this] {
        ICarrierDroneWarehouse* warehouse = _drone ? _drone->Warehouse() : nullptr;
        engine::Transform* point = warehouse ? warehouse->DronePoint() : nullptr;
        if (!point || !_movement) return;
        _movement->MoveOntoPoint(point->position(), [this] {
            ICarrierDroneBox* box = _drone ? _drone->WarehouseBox() : nullptr;
            ICarrierDroneWarehouse* warehouse = _drone ? _drone->Warehouse() : nullptr;
            if (!box || !warehouse) return;
            box->OpenBottomCovers();
            // Only a warehouse with a gather controller has its cover opened and the box's
            // collector registered; otherwise just the box's bottom covers open.
            if (_hasGatherController) {
                warehouse->OpenCloseCover(true);
                warehouse->AddCollector(box->BoxCollector());
                _isEvacuating = true;
            }
        });
    });
}

void CarrierDroneGoToWarehouseState::OnExit() {
    // Set only after the cover was opened and the collector added, so leaving the state in
    // mid-flight doesn't undo steps that never happened.
    if (_isEvacuating) {
        ICarrierDroneBox* box = _drone ? _drone->WarehouseBox() : nullptr;
        if (ICarrierDroneWarehouse* warehouse = _drone ? _drone->Warehouse() : nullptr) {
            warehouse->OpenCloseCover(false);
            // Takes out the same collector that arrival added, so the warehouse doesn't go on
            // drawing from a box that is being carried away.
            if (box) warehouse->RemoveCollector(box->BoxCollector());
        }
        if (box) box->CloseBottomCovers();
        _isEvacuating = false;
    }
    if (auto* movement = _movement.get()) movement->StopMovement();
}

CarrierDroneDropWarehouseBoxState::CarrierDroneDropWarehouseBoxState(CarrierDrone* drone,
                                                                     CarrierDroneMovementController* movement)
    : _drone(drone), _movement(movement) {}

void CarrierDroneDropWarehouseBoxState::OnEnter() {
    CarrierDroneMovementController* movement = _movement.get();
    if (!movement) return;
    movement->MoveToAltitude([this] {
        ICarrierDroneBox* box = _drone ? _drone->WarehouseBox() : nullptr;
        if (!box || !_movement) return;
        // Heads for the box's drop position, which is asked for separately from the attach
        // position used for the pick-up.
        _movement->MoveOntoPoint(box->DroneDropPosition(), [this] {
            ICarrierDroneBox* box = _drone ? _drone->WarehouseBox() : nullptr;
            _drone->SetIsCarrying(false);
            if (box) box->Drop();
            // The flag waits for this climb, which keeps the machine in this state until the drone
            // is clear of the box.
            _movement->MoveToAltitude([this] { _dropCompleted = true; });
        });
    });
}

void CarrierDroneDropWarehouseBoxState::OnExit() {
    // The same state object serves every round, so a flag left true would let the next drop end
    // before its climb.
    _dropCompleted = false;
    if (auto* movement = _movement.get()) movement->StopMovement();
}
