#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "engine/tween/tween.h"
#include "framework/statemachine/state_controller.h"

class ICarrierDroneBox;
class ICarrierDroneWarehouse;

// Ferries a dome area's full warehouse box to the warehouse and back once the warehouse emptied it.
// Nothing happens before Initialize.
class CarrierDrone : public engine::Component {
public:
    static void Describe(engine::Settings<CarrierDrone>&) {}

    // Both are components; the drone stops using either once its object is gone.
    void Initialize(ICarrierDroneBox* warehouseBox, ICarrierDroneWarehouse* warehouse);

    ICarrierDroneBox* WarehouseBox() const { return _warehouseBox.get(); }
    ICarrierDroneWarehouse* Warehouse() const { return _warehouse.get(); }
    bool IsCarrying() const { return _isCarrying; }
    void SetIsCarrying(bool value) { _isCarrying = value; }
    Brindle::StateMachine::StateController* StateController() const { return _carrierDroneStateController.get(); }

    void Awake() override;

private:
    engine::Ref<Brindle::StateMachine::StateController> _carrierDroneStateController;
    engine::Ref<ICarrierDroneBox> _warehouseBox;
    engine::Ref<ICarrierDroneWarehouse> _warehouse;
    bool _isCarrying = false;
};

// Flies the drone by speed-based tweens at its cruising height and tilts its model with its motion.
class CarrierDroneMovementController : public engine::Component {
public:
    static constexpr float kMaxTiltDegrees = 15.0f;
    static constexpr float kTiltSharpness = 50.0f;

    engine::Ref<engine::Transform> droneModel;
    float movementSpeed = 5.0f;
    float movementSpeedReductionPercentageWhenCarrying = 0.3f;
    float movementAltitude = 0.0f;

    static void Describe(engine::Settings<CarrierDroneMovementController>& s) {
        s.Field("droneModel", &CarrierDroneMovementController::droneModel);
        s.Field("movementSpeed", &CarrierDroneMovementController::movementSpeed);
        s.Field("movementSpeedReductionPercentageWhenCarrying",
                &CarrierDroneMovementController::movementSpeedReductionPercentageWhenCarrying);
        s.Field("movementAltitude", &CarrierDroneMovementController::movementAltitude);
    }

    void MoveToPointXZ(engine::Vector3 point, std::function<void()> onComplete);
    void MoveToAltitude(std::function<void()> onComplete);
    void MoveToPointY(engine::Vector3 point, std::function<void()> onComplete);
    // Flies over the point at the cruising height, then comes down onto it.
    void MoveOntoPoint(engine::Vector3 point, std::function<void()> onComplete);
    void StopMovement();
    float GetMovementSpeed() const;
    bool IsMoving() const { return _moveTween.IsPlaying(); }

    void Awake() override;
    void Update() override;

private:
    void Start(engine::Tween tween, std::function<void()> onComplete);
    void MoveHeightTo(float y, std::function<void()> onComplete);

    engine::Ref<CarrierDrone> _carrierDrone;
    engine::Vector3 _lastPos;
    engine::Tween _moveTween;
};

class CarrierDroneIdleState : public Brindle::StateMachine::IState {
public:
    std::string StateID() const override { return "Idle"; }
    void OnEnter() override {}
    void UpdateState() override {}
    void FixedUpdateState() override {}
    void OnExit() override {}
};

// Climbs, flies over the box, comes down and picks it up.
class CarrierDroneGetWarehouseBoxState : public Brindle::StateMachine::IState {
public:
    CarrierDroneGetWarehouseBoxState(CarrierDrone* drone, CarrierDroneMovementController* movement);
    std::string StateID() const override { return "GetWarehouseBox"; }
    void OnEnter() override;
    void UpdateState() override {}
    void FixedUpdateState() override {}
    void OnExit() override;

private:
    engine::Ref<CarrierDrone> _drone;
    engine::Ref<CarrierDroneMovementController> _movement;
};

// Flies the box to the warehouse's drone point and lets the warehouse empty it.
class CarrierDroneGoToWarehouseState : public Brindle::StateMachine::IState {
public:
    CarrierDroneGoToWarehouseState(CarrierDrone* drone, CarrierDroneMovementController* movement);
    std::string StateID() const override { return "GoToWarehouse"; }
    void OnEnter() override;
    void UpdateState() override {}
    void FixedUpdateState() override {}
    void OnExit() override;

    bool IsEvacuating() const { return _isEvacuating; }

private:
    engine::Ref<CarrierDrone> _drone;
    engine::Ref<CarrierDroneMovementController> _movement;
    bool _hasGatherController = false;
    bool _isEvacuating = false;
};

// Carries the box back to where it stood, sets it down and climbs again.
class CarrierDroneDropWarehouseBoxState : public Brindle::StateMachine::IState {
public:
    CarrierDroneDropWarehouseBoxState(CarrierDrone* drone, CarrierDroneMovementController* movement);
    std::string StateID() const override { return "DropWarehouseBox"; }
    void OnEnter() override;
    void UpdateState() override {}
    void FixedUpdateState() override {}
    void OnExit() override;

    bool DropCompleted() const { return _dropCompleted; }

private:
    engine::Ref<CarrierDrone> _drone;
    engine::Ref<CarrierDroneMovementController> _movement;
    bool _dropCompleted = false;
};
