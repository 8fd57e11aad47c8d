#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"

namespace Brindle::InputManagers {

// Turns the device's pointer into finger-down, finger-update and finger-up events with a screen
// position (pixels, x to the right, y up, z 0).
class AInputProvider : public engine::Component {
public:
    // Ignore a press that begins over an interface element (and so the rest of that press).
    bool considerFingerOverUI = false;

    static void Describe(engine::Settings<AInputProvider>& s) {
        s.Field("considerFingerOverUI", &AInputProvider::considerFingerOverUI);
    }

    engine::Event<engine::Vector3> OnFingerDown;
    engine::Event<engine::Vector3> OnFingerUpdate;
    engine::Event<engine::Vector3> OnFingerUp;

    void InvokeOnFingerDown(engine::Vector3 pos) { OnFingerDown.Raise(pos); }
    void InvokeOnFingerUpdate(engine::Vector3 pos) { OnFingerUpdate.Raise(pos); }
    void InvokeOnFingerUp(engine::Vector3 pos) { OnFingerUp.Raise(pos); }

protected:
    AInputProvider() = default;
};

}  // namespace Brindle::InputManagers
