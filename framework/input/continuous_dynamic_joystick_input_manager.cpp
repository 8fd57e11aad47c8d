/*
 * Turns finger positions into a movement direction and keeps the two images in step with it. A
 * press sets the centre, an accepted update moves the centre if needed before dividing the offset
 * by the radius, and the release zeroes the direction. isGettingInput links the three handlers:
 * the press sets it, and updates and the release do nothing without it. Awake must store the
 * transparent image colours before a fade uses them, and Start must settle the radius before an
 * update divides by it.
 */
#include "framework/input/continuous_dynamic_joystick_input_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/platform/screen.h"

ENGINE_REGISTER_COMPONENT(Brindle::InputManagers::ContinuousDynamicJoystickInputManager);

namespace Brindle::InputManagers {

namespace {

engine::Color WithAlpha(engine::Color c, float a) {
    c.a = a;
    return c;
}

}  // namespace

void ContinuousDynamicJoystickInputManager::Awake() {
    AInputManager::Awake();
    if (joystickBG) joystickBG->gameObject()->SetActive(useJoystickImages);
    if (knob) knob->gameObject()->SetActive(useJoystickImages);
    if (HasImages()) {
        // The joystick starts invisible.
        _joystickBGInitialColorWithAlpha = WithAlpha(joystickBG->color(), 0.0f);
        _joystickKnobColorWithAlpha = WithAlpha(knob->color(), 0.0f);
        joystickBG->SetColor(_joystickBGInitialColorWithAlpha);
        knob->SetColor(_joystickKnobColorWithAlpha);
    }
}

void ContinuousDynamicJoystickInputManager::Start() {
    // The setting is overwritten with real pixels: 100 becomes 200 on a screen 2160 high.
    if (considerScreenResolution)
        joystickMaxDistance *= static_cast<float>(engine::Screen::height()) / kReferenceScreenHeight;
    // The negated test also catches NaN, which a plain <= 0 would let through.
    if (!(joystickMaxDistance > 0.0f)) {
        // A zero radius would send NaN directions to the player.
        engine::Log::Error("Joystick on {}: joystickMaxDistance must be above 0 (it is {}); 1 pixel is used",
                           gameObject()->name(), joystickMaxDistance);
        joystickMaxDistance = 1.0f;
    }
}

void ContinuousDynamicJoystickInputManager::InputProvider_OnFingerDown(engine::Vector3 pos) {
    if (!canGetInput) return;
    _joystickCenter = pos;
    _initialPos = pos;
    _joystickCurrentPosition = pos;
    isGettingInput = true;
    UpdateJoystickImages(true);
    Fade(true);
    InvokeOnPointerDown(pos);
}

void ContinuousDynamicJoystickInputManager::InputProvider_OnFingerUpdate(engine::Vector3 pos) {
    if (!canGetInput || !isGettingInput) return;
    _joystickCurrentPosition = pos;
    const engine::Vector3 offset = _joystickCurrentPosition - _joystickCenter;
    const float d = offset.magnitude();
    _distBetweenJoystickCenterAndCurrentPosition = d;
    // With the centre at 500, the finger at 800 and a radius of 200, d is 300, so the centre moves
    // 100 to 600 and the direction comes out as 1.
    if (d >= joystickMaxDistance) {
        // Pull the centre along so the finger sits on the rim.
        const engine::Vector3 toFinger = d > 1e-5f ? offset / d : engine::Vector3::zero();
        _joystickCenter = _joystickCenter + toFinger * (d - joystickMaxDistance);
    }
    // Screen y feeds the direction's z; its own y is carried over unchanged.
    inputDirection = {(_joystickCurrentPosition.x - _joystickCenter.x) / joystickMaxDistance, inputDirection.y,
                      (_joystickCurrentPosition.y - _joystickCenter.y) / joystickMaxDistance};
    UpdateJoystickImages(false);
    InvokeOnPointerUpdate(pos);
}

void ContinuousDynamicJoystickInputManager::InputProvider_OnFingerUp(engine::Vector3 pos) {
    // canGetInput is not tested, so a press under way when input is refused still ends and clears
    // the direction.
    if (!isGettingInput) return;
    _distBetweenJoystickCenterAndCurrentPosition = 0.0f;
    isGettingInput = false;
    inputDirection = engine::Vector3::zero();
    UpdateJoystickImages(false);
    Fade(false);
    InvokeOnPointerUp(pos);
}

void ContinuousDynamicJoystickInputManager::ResetInputManager() {
    AInputManager::ResetInputManager();
    _distBetweenJoystickCenterAndCurrentPosition = 0.0f;
    Fade(false);
}

void ContinuousDynamicJoystickInputManager::UpdateJoystickImages(bool firstTouch) {
    if (!HasImages()) return;
    if (firstTouch) {
        joystickBG->transform()->SetPosition(_joystickCenter);
        knob->transform()->SetPosition(_joystickCurrentPosition);
        return;
    }
    engine::Vector3 knobPosition = _joystickCurrentPosition;
    const engine::Vector3 fromPress = _joystickCurrentPosition - _initialPos;
    // The knob is held to the ring around the press point, since the real centre may have moved
    // on.
    if (staticJoystickImages && fromPress.magnitude() > joystickMaxDistance)
        knobPosition = _initialPos + fromPress.normalized() * joystickMaxDistance;
    knob->transform()->SetPosition(knobPosition);
    if (!staticJoystickImages) joystickBG->transform()->SetPosition(_joystickCenter);
}

void ContinuousDynamicJoystickInputManager::Fade(bool fadeIn) {
    if (!HasImages()) return;
    // Two running fades would both write the alpha; the new one starts from the alpha reached so
    // far.
    if (_fade) StopRoutine(_fade);
    _fade = StartRoutine(FadeRoutine(fadeIn ? 1.0f : 0.0f));
}

engine::Routine ContinuousDynamicJoystickInputManager::FadeRoutine(float target) {
    const float a0 = joystickBG ? joystickBG->color().a : 0.0f;
    float t = 0.0f;
    // A duration of 0 or less skips the loop and goes straight to the target. Fading in from 0
    // over 0.25 s, t = 0.05 gives an alpha of 0.2.
    while (t < fadeDuration) {
        SetImagesAlpha(a0 + engine::Mathf::Clamp01(t / fadeDuration) * (target - a0));
        t += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    // The last step lands on the target: a fade-out leaves nothing on screen.
    SetImagesAlpha(target);
}

void ContinuousDynamicJoystickInputManager::SetImagesAlpha(float alpha) {
    if (joystickBG) joystickBG->SetColor(WithAlpha(_joystickBGInitialColorWithAlpha, alpha));
    if (knob) knob->SetColor(WithAlpha(_joystickKnobColorWithAlpha, alpha));
}

}  // namespace Brindle::InputManagers
