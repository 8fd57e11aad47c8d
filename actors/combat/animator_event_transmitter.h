#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"

// Sits next to an animator and relays the events placed in its clips as text ids ("Revive",
// "Attack", ...).
class AnimatorEventTransmitter : public engine::Component {
public:
    static void Describe(engine::Settings<AnimatorEventTransmitter>&) {}

    engine::Event<std::string> AnimationEventTriggered;

    // What the clips' events call.
    void AnimationEvent(const std::string& id) { AnimationEventTriggered.Raise(id); }

    // Clip events reach components as messages.
    void OnMessage(const std::string& message) override { AnimationEvent(message); }
};
