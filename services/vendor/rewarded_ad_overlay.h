#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Text;
}

namespace vendor {

// The desktop's rewarded ad: a full-screen countdown above everything, with the game's time stopped,
// and a close button. It ends with true when the countdown ran out, false when the player closed it.
class RewardedAdCountdown : public engine::Component {
public:
    float remaining = 3.0f;
    std::function<void(bool watched)> done;
    engine::Ref<engine::Text> label;

    void Update() override;
    void OnDestroy() override;
    void Close();

private:
    void End(bool watched);
    bool _ended = false;
    float _timeScaleBefore = 1.0f;
    bool _stopped = false;
};

class RewardedAdOverlay {
public:
    // Opens the countdown; `done` runs once when it ends.
    void Show(float seconds, std::function<void(bool watched)> done);
    void Close();
    bool showing() const { return static_cast<bool>(_countdown); }

private:
    engine::Ref<RewardedAdCountdown> _countdown;
};

}  // namespace vendor
