#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "framework/events/shared_interfaces.h"
#include "framework/statemachine/state_controller.h"

class AimController;
class BreakableResourceProvider;
class Citizen;
class CitizenMovementController;
class CollectableItemMagnet;
class Collector;
class WeaponController;

// Builds a citizen's work loop on its state machine: stand idle, break a free deposit of the area
// until the bag holds enough, empty it at the area's box, and again.
class CitizenStateController : public engine::Component, public IInitializable {
public:
    static void Describe(engine::Settings<CitizenStateController>&) {}

    // Builds the states once; later calls only find missing parts.
    void Initialize() override;
    // Kept for callers that name a state; the loop chooses its states itself.
    void ChangeState(const std::string& stateId);

    Citizen* GetCitizen() const { return _citizen.get(); }
    Brindle::StateMachine::StateController* GetStateController() const { return _citizenStateController.get(); }
    CitizenMovementController* GetMovementController() const { return _citizenMovementController.get(); }
    bool IsStatesInitialized() const { return _isStatesInitialized; }

    // The terms of the loop's conditions, read at each test.
    int BagAmount() const;
    bool IsBoxAvailable() const;
    bool IsResourceProviderAvailable() const;

private:
    engine::Ref<Citizen> _citizen;
    engine::Ref<Brindle::StateMachine::StateController> _citizenStateController;
    engine::Ref<CitizenMovementController> _citizenMovementController;
    std::shared_ptr<class CitizenBreakResourceProvidersState> _grind;
    bool _isStatesInitialized = false;
};

class CitizenIdleState : public Brindle::StateMachine::IState {
public:
    explicit CitizenIdleState(std::string id) : _id(std::move(id)) {}
    std::string StateID() const override { return _id; }
    void OnEnter() override {}
    void UpdateState() override {}
    void FixedUpdateState() override {}
    void OnExit() override {}

private:
    std::string _id;
};

// Walks to a free deposit, breaks it with the citizen's weapon while the magnet pulls the pickups in,
// and lets it go when it breaks or the time allowed for it runs out.
class CitizenBreakResourceProvidersState : public Brindle::StateMachine::IState {
public:
    static constexpr float kArrivalDistance = 0.15f;
    static constexpr float kAdjustStep = 0.1f;
    // The longest a citizen stays at one deposit, also where the weapon's figures give no limit.
    static constexpr float kMaxTimeLimit = 60.0f;

    CitizenBreakResourceProvidersState(std::string id, CitizenStateController* controller);

    std::string StateID() const override { return _id; }
    void OnEnter() override;
    void UpdateState() override;
    void FixedUpdateState() override {}
    void OnExit() override;

    BreakableResourceProvider* Target() const { return _target.get(); }
    bool IsArrived() const { return _isArrivedToResourceProvider; }
    float TimeLimit() const { return _timeLimit; }
    float Timer() const { return _timer; }

private:
    void Release();
    void OnTargetDestroyed(BreakableResourceProvider* provider);

    std::string _id;
    engine::Ref<Citizen> _citizen;
    engine::Ref<AimController> _aimController;
    engine::Ref<CitizenMovementController> _movementController;
    engine::Ref<CollectableItemMagnet> _collectableItemMagnet;
    engine::Ref<WeaponController> _weaponController;
    engine::Ref<BreakableResourceProvider> _target;
    engine::Vector3 _pos;
    bool _isArrivedToResourceProvider = false;
    float _timer = 0.0f;
    float _timeLimit = 0.0f;
    float _targetHealthWhenArrived = 0.0f;
    bool _isPositionAdjusted = false;
};

// Walks to a spot beside the area's box and stands there while the box empties the bag.
class CitizenDropResourcesToWarehouseBoxState : public Brindle::StateMachine::IState {
public:
    static constexpr float kArrivalDistance = 0.5f;
    static constexpr float kRingInner = 1.0f;
    static constexpr float kRingOuter = 1.5f;

    CitizenDropResourcesToWarehouseBoxState(std::string id, CitizenStateController* controller);

    std::string StateID() const override { return _id; }
    void OnEnter() override;
    void UpdateState() override;
    void FixedUpdateState() override {}
    void OnExit() override;

    bool IsArrived() const { return _isArrivedToDropPos; }
    engine::Vector3 DropPos() const { return _dropPos; }

private:
    std::string _id;
    engine::Ref<Citizen> _citizen;
    engine::Ref<CitizenMovementController> _movementController;
    engine::Ref<Collector> _collector;
    engine::Vector3 _dropPos;
    bool _isArrivedToDropPos = false;
};
