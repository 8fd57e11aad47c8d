#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"

namespace Brindle::StateMachine {

// One state of an actor's behaviour.
class IState {
public:
    virtual ~IState() = default;
    virtual std::string StateID() const = 0;
    virtual void OnEnter() = 0;
    virtual void UpdateState() = 0;
    virtual void FixedUpdateState() = 0;
    virtual void OnExit() = 0;
};

// A way into state `To`, taken when `Condition` holds.
class Transition {
public:
    Transition(std::shared_ptr<IState> to, std::function<bool()> condition)
        : _to(std::move(to)), _condition(std::move(condition)) {}

    const std::shared_ptr<IState>& To() const { return _to; }
    const std::function<bool()>& Condition() const { return _condition; }

private:
    std::shared_ptr<IState> _to;
    std::function<bool()> _condition;
};

// Drives an actor through its states. Each frame the first transition whose condition holds is taken
// (the from-any ones are tried before those of the current state's class), then the current state
// runs its frame. The owner builds states and transitions in code and enters the first state itself.
class StateController : public engine::Component {
public:
    // The current state's id after the last frame; empty when there is none.
    std::string CurrentStateId;

    // Takes a copy of the list, so handing back the machine's own list keeps it whole.
    void SetStates(std::vector<std::shared_ptr<IState>> states) { _allStates = std::move(states); }
    void SetInitialState(std::shared_ptr<IState> state) { _initialState = std::move(state); }
    // Transitions leave every state of the class of `from`, not only that object.
    void AddTransition(const std::shared_ptr<IState>& from, std::shared_ptr<IState> to, std::function<bool()> condition);
    void AddAnyTransition(std::shared_ptr<IState> state, std::function<bool()> condition);
    // Switches now; switching to the current state does nothing.
    void ChangeState(std::shared_ptr<IState> state);
    void ResetStateController() { ChangeState(_initialState); }
    // The first known state with exactly this id, or null.
    std::shared_ptr<IState> GetStateByID(const std::string& stateID) const;

    IState* CurrentState() const { return _currentState.get(); }
    const std::vector<std::shared_ptr<IState>>& AllStates() const { return _allStates; }

    void Update() override;
    void FixedUpdate() override;

private:
    const Transition* FindTransition() const;

    std::shared_ptr<IState> _currentState;
    std::shared_ptr<IState> _initialState;
    std::unordered_map<std::type_index, std::vector<Transition>> _transitions;
    const std::vector<Transition>* _currentTransitions = &_emptyTransitions;
    std::vector<Transition> _anyTransitions;
    std::vector<std::shared_ptr<IState>> _allStates;
    static const std::vector<Transition> _emptyTransitions;
};

}  // namespace Brindle::StateMachine
