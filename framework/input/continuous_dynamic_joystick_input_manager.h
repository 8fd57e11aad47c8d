#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/routines/routine.h"
#include "engine/ui/image.h"
#include "framework/input/a_input_manager.h"

namespace Brindle::InputManagers {

// The floating joystick: where the finger goes down is the centre, dragging gives a direction whose
// length grows to 1 at the radius, and dragging past the radius pulls the centre along so the finger
// stays on the rim. Its two images (ring and knob, on a screen-space canvas) fade in on a press and
// out on the release.
class ContinuousDynamicJoystickInputManager : public AInputManager {
public:
    // Settings.
    engine::Ref<engine::Image> joystickBG;
    engine::Ref<engine::Image> knob;
    bool useJoystickImages = false;
    // The images stay where the press began instead of following the centre.
    bool staticJoystickImages = false;
    float fadeDuration = 0.25f;
    // The radius in pixels on a screen 1080 pixels high (scaled to the screen when it starts).
    float joystickMaxDistance = 100.0f;

    static constexpr float kReferenceScreenHeight = 1080.0f;

    static void Describe(engine::Settings<ContinuousDynamicJoystickInputManager>& s) {
        s.Inherit<AInputManager>();
        s.Field("joystickBG", &ContinuousDynamicJoystickInputManager::joystickBG);
        s.Field("knob", &ContinuousDynamicJoystickInputManager::knob);
        s.Field("useJoystickImages", &ContinuousDynamicJoystickInputManager::useJoystickImages);
        s.Field("staticJoystickImages", &ContinuousDynamicJoystickInputManager::staticJoystickImages);
        s.Field("fadeDuration", &ContinuousDynamicJoystickInputManager::fadeDuration);
        s.Field("joystickMaxDistance", &ContinuousDynamicJoystickInputManager::joystickMaxDistance);
    }

    void ResetInputManager() override;

    void Awake() override;
    void Start() override;

protected:
    void InputProvider_OnFingerDown(engine::Vector3 pos) override;
    void InputProvider_OnFingerUpdate(engine::Vector3 pos) override;
    void InputProvider_OnFingerUp(engine::Vector3 pos) override;

private:
    bool HasImages() const { return useJoystickImages && joystickBG && knob; }
    void UpdateJoystickImages(bool firstTouch);
    void Fade(bool fadeIn);
    engine::Routine FadeRoutine(float target);
    void SetImagesAlpha(float alpha);

    engine::Vector3 _joystickCenter;
    engine::Vector3 _joystickCurrentPosition;
    engine::Vector3 _initialPos;
    float _distBetweenJoystickCenterAndCurrentPosition = 0.0f;
    engine::Color _joystickBGInitialColorWithAlpha;
    engine::Color _joystickKnobColorWithAlpha;
    engine::RoutineHandle _fade;
};

}  // namespace Brindle::InputManagers
