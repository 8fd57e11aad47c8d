/*
 * Shows one sleeping model at a time and passes the idle and move flags to that model's animator,
 * ignoring them while there is none.
 */
#include "economy/buildings/dna/sleeping_citizen.h"

#include "engine/animation/animator.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(SleepingCitizen);

void SleepingCitizen::Initialize(int idx) {
    _activeActiveIdx = idx;
    // Cleared first, so that an index past the list or an empty slot does not leave the previous
    // model's animator in use.
    _animator = nullptr;
    for (size_t i = 0; i < citizens.size(); ++i) {
        engine::GameObject* model = citizens[i].get();
        if (!model) continue;
        const bool chosen = static_cast<int>(i) == idx;
        model->SetActive(chosen);
        if (chosen) _animator = model->GetComponentInChildren<engine::Animator>(true);
    }
}

void SleepingCitizen::SetIdleBool(bool value) {
    if (auto* a = _animator.get()) a->SetBool(kIdleFlag, value);
}

void SleepingCitizen::SetMoveBool(bool value) {
    if (auto* a = _animator.get()) a->SetBool(kMoveFlag, value);
}
