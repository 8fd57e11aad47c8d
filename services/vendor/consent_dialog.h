#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace vendor {

// The desktop's consent question: a small centred dialog above everything, with the game's time
// stopped until the player answers with one of its two buttons.
class ConsentDialog : public engine::Component {
public:
    static constexpr const char* kQuestion =
        "May this game and its partners use data about your play for analytics and personalised ads?";

    // Opens the dialog; `answer` runs once with the player's choice.
    static ConsentDialog* Open(std::function<void(bool accepted)> answer);

    void Accept();
    void Decline();
    void OnDestroy() override;

private:
    void End(bool accepted);
    std::function<void(bool)> _answer;
    float _timeScaleBefore = 1.0f;
    bool _ended = false;
};

}  // namespace vendor
