/*
 * Runs a state machine whose switches all go through ChangeState: the old state's exit hook, then
 * the new current state and its transition list, then the entry hook. Update tries the from-any
 * list before that list, switches on the first hit and runs the current state's frame. The list is
 * looked up on entry, so a class needs its first transition added before one of its states is
 * entered.
 */
#include "framework/statemachine/state_controller.h"

#include "engine/core/log.h"
#include "engine/core/type_info.h"

namespace Brindle::StateMachine {

// Used for a class without transitions, so _currentTransitions is never null and FindTransition
// reads it unchecked.
const std::vector<Transition> StateController::_emptyTransitions;

void StateController::AddTransition(const std::shared_ptr<IState>& from, std::shared_ptr<IState> to,
                                    std::function<bool()> condition) {
    if (!from || !to || !condition) {
        engine::Log::Error("StateController on '{}': a transition needs a source, a target and a condition.", name());
        return;
    }
    // The key is the object's runtime class, because typeid on a polymorphic object looks past the
    // IState pointer.
    _transitions[std::type_index(typeid(*from))].emplace_back(std::move(to), std::move(condition));
}

void StateController::AddAnyTransition(std::shared_ptr<IState> state, std::function<bool()> condition) {
    if (!state || !condition) {
        engine::Log::Error("StateController on '{}': a transition needs a target and a condition.", name());
        return;
    }
    _anyTransitions.emplace_back(std::move(state), std::move(condition));
}

void StateController::ChangeState(std::shared_ptr<IState> state) {
    if (!state) {
        engine::Log::Error("StateController on '{}': cannot change to no state.", name());
        return;
    }
    if (state == _currentState) return;
    // Held here so a state that switches the machine from inside OnExit or OnEnter stays alive.
    const std::shared_ptr<IState> previous = _currentState;
    if (previous) previous->OnExit();
    _currentState = state;
    auto it = _transitions.find(std::type_index(typeid(*state)));
    // Growing an unordered_map does not move its values, so this pointer holds when transitions
    // are added later.
    _currentTransitions = it == _transitions.end() ? &_emptyTransitions : &it->second;
    state->OnEnter();
}

std::shared_ptr<IState> StateController::GetStateByID(const std::string& stateID) const {
    for (const auto& s : _allStates)
        if (s && s->StateID() == stateID) return s;
    return nullptr;
}

const Transition* StateController::FindTransition() const {
    // By index: a condition may add transitions while the list is being read.
    for (size_t i = 0; i < _anyTransitions.size(); ++i)
        if (_anyTransitions[i].Condition()()) return &_anyTransitions[i];
    const std::vector<Transition>& own = *_currentTransitions;
    for (size_t i = 0; i < own.size(); ++i)
        if (own[i].Condition()()) return &own[i];
    return nullptr;
}

void StateController::Update() {
    if (const Transition* t = FindTransition()) {
        // Copied out first, since t points into a list that may grow if a hook adds transitions
        // during the switch.
        std::shared_ptr<IState> target = t->To();
        ChangeState(std::move(target));
    }
    if (const std::shared_ptr<IState> current = _currentState) current->UpdateState();
    // Read again from the member, so a switch made inside UpdateState shows in this same frame's
    // id.
    CurrentStateId = _currentState ? _currentState->StateID() : std::string();
}

void StateController::FixedUpdate() {
    if (const std::shared_ptr<IState> current = _currentState) current->FixedUpdateState();
}

}  // namespace Brindle::StateMachine

using Brindle::StateMachine::StateController;
ENGINE_REGISTER_COMPONENT(StateController);
