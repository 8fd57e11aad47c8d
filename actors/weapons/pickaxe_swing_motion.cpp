/*
 * Turns the hand through an arc in time with the holder's attack animation. Enabling subscribes to
 * the animator's event relay, "AttackStarted" starts a tween, and "AttackCompleted" or disabling
 * stops it.
 */
#include "actors/weapons/pickaxe_swing_motion.h"

#include "actors/combat/animator_event_transmitter.h"
#include "actors/weapons/weapon_controller.h"
#include "engine/core/quaternion.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(PickaxeSwingMotion);

void PickaxeSwingMotion::OnEnable() {
    if (!_relay) {
        auto* controller = GetComponentInParent<WeaponController>(true);
        engine::GameObject* holder = controller ? controller->gameObject() : gameObject();
        // The search starts at the weapon controller's object because the relay sits elsewhere
        // under the holder, and it includes inactive children. The result is kept for later
        // enables.
        _relay = holder->GetComponentInChildren<AnimatorEventTransmitter>(true);
    }
    if (AnimatorEventTransmitter* relay = _relay.get()) {
        relay->AnimationEventTriggered.Add(this, &PickaxeSwingMotion::OnAnimationEvent);
    }
}

void PickaxeSwingMotion::OnDisable() {
    if (AnimatorEventTransmitter* relay = _relay.get()) {
        relay->AnimationEventTriggered.Remove(this, &PickaxeSwingMotion::OnAnimationEvent);
    }
    _swing.Kill(false);
}

void PickaxeSwingMotion::OnAnimationEvent(std::string id) {
    if (id == "AttackStarted") {
        _swing.Kill(false);
        // Setting the start angle outright keeps an interrupted swing from shifting the next one:
        // the defaults cover 70 to -70, 140 degrees.
        transform()->SetLocalRotation(engine::Quaternion::Euler(0, fromAngle, 0));
        // Beyond360 keeps the turn's sense even for wide arcs.
        _swing = engine::Tween::LocalRotate(transform(), engine::Vector3(0, toAngle, 0), duration,
                                            engine::RotateMode::Beyond360)
                     .SetEase(engine::Ease::Linear);
    } else if (id == "AttackCompleted") {
        _swing.Kill(false);
        transform()->SetLocalRotation(engine::Quaternion::Euler(0, restAngle, 0));
    }
}
