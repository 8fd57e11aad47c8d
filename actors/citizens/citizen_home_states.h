#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/vector.h"
#include "engine/tween/tween.h"
#include "framework/statemachine/state_controller.h"

class Citizen;
class CitizenMovementController;

// States for citizens that stroll and live in houses. The work loop does not use them yet; each is
// complete on its own so a later loop can add it to a citizen's machine.

// Strolls to random points around the citizen, resting a few seconds at each.
class CitizenWanderState : public Brindle::StateMachine::IState {
public:
    static constexpr float kMinRadius = 0.5f;
    static constexpr float kArrivalDistance = 0.1f;
    static constexpr float kMinWait = 3.0f;
    static constexpr float kMaxWait = 7.0f;

    CitizenWanderState(std::string id, Citizen* citizen);

    std::string StateID() const override { return _id; }
    void OnEnter() override;
    void UpdateState() override;
    void FixedUpdateState() override {}
    void OnExit() override;

    engine::Vector3 Destination() const { return _destination; }
    bool IsWaiting() const { return _isWaiting; }

private:
    void GoToNextPoint();

    std::string _id;
    engine::Ref<Citizen> _citizen;
    engine::Ref<CitizenMovementController> _movementController;
    engine::Vector3 _destination;
    bool _isWaiting = false;
    engine::Tween _waitCall;
};

// Walks to the house entrance; a later loop moves it on once the flag is set.
class CitizenGoToHomeState : public Brindle::StateMachine::IState {
public:
    CitizenGoToHomeState(std::string id, Citizen* citizen);

    std::string StateID() const override { return _id; }
    void OnEnter() override { _isArrivedToHouseEntrance = false; }
    void UpdateState() override;
    void FixedUpdateState() override {}
    void OnExit() override {}

    bool IsArrivedToHouseEntrance() const { return _isArrivedToHouseEntrance; }

private:
    std::string _id;
    engine::Ref<CitizenMovementController> _movementController;
    bool _isArrivedToHouseEntrance = false;
};

// Steps inside, off the nav mesh.
class CitizenGetInsideHomeState : public Brindle::StateMachine::IState {
public:
    CitizenGetInsideHomeState(std::string id, Citizen* citizen);

    std::string StateID() const override { return _id; }
    void OnEnter() override;
    void UpdateState() override {}
    void FixedUpdateState() override {}
    void OnExit() override { _isArrivedToHouseInsidePoint = false; }

    bool IsArrivedToHouseInsidePoint() const { return _isArrivedToHouseInsidePoint; }
    void SetArrivedToHouseInsidePoint(bool value) { _isArrivedToHouseInsidePoint = value; }

private:
    std::string _id;
    engine::Ref<CitizenMovementController> _movementController;
    bool _isArrivedToHouseInsidePoint = false;
};

// Steps back out to the entrance.
class CitizenGetOutHomeState : public Brindle::StateMachine::IState {
public:
    explicit CitizenGetOutHomeState(std::string id) : _id(std::move(id)) {}

    std::string StateID() const override { return _id; }
    void OnEnter() override {}
    void UpdateState() override {}
    void FixedUpdateState() override {}
    void OnExit() override { _isArrivedToHouseEntrancePoint = false; }

    bool IsArrivedToHouseEntrancePoint() const { return _isArrivedToHouseEntrancePoint; }
    void SetArrivedToHouseEntrancePoint(bool value) { _isArrivedToHouseEntrancePoint = value; }

private:
    std::string _id;
    bool _isArrivedToHouseEntrancePoint = false;
};

// Rests inside for a while.
class CitizenRestInsideHomeState : public Brindle::StateMachine::IState {
public:
    static constexpr float kMinRest = 10.0f;
    static constexpr float kMaxRest = 30.0f;

    explicit CitizenRestInsideHomeState(std::string id) : _id(std::move(id)) {}

    std::string StateID() const override { return _id; }
    void OnEnter() override;
    void UpdateState() override;
    void FixedUpdateState() override {}
    void OnExit() override { _restTimer = 0.0f; }

    float RestTimer() const { return _restTimer; }
    float RestDuration() const { return _restDuration; }
    bool IsRestOver() const { return _restTimer >= _restDuration; }

private:
    std::string _id;
    float _restTimer = 0.0f;
    float _restDuration = 0.0f;
};
