#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/settings.h"

namespace engine {
class Animator;
}  // namespace engine

// The citizen asleep in a DNA building's tank: one model per citizen template of the planet, in the
// same order, of which only the chosen one shows.
class SleepingCitizen : public engine::Component {
public:
    static constexpr const char* kMoveFlag = "move";
    static constexpr const char* kIdleFlag = "idle";

    std::vector<engine::Ref<engine::GameObject>> citizens;

    static void Describe(engine::Settings<SleepingCitizen>& s) { s.Field("citizens", &SleepingCitizen::citizens); }

    int ActiveIdx() const { return _activeActiveIdx; }
    engine::Animator* ActiveAnimator() const { return _animator.get(); }

    // Shows only model `idx` (an index past the list shows none) and takes its animator.
    void Initialize(int idx);
    void SetIdleBool(bool value);
    void SetMoveBool(bool value);

private:
    int _activeActiveIdx = 0;
    engine::Ref<engine::Animator> _animator;
};
