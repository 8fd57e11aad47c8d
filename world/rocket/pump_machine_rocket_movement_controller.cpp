/*
 * Plays a rocket flight as one tween sequence and times the landing effect with a separate delayed
 * call, both counted from the moment Move is called. The body's height is tweened, while its
 * ground position changes in a single jump at the top. Move's callback runs when the sequence
 * completes, or at once when there is no body to fly. The sequence handle is kept so that IsFlying
 * can ask it.
 */
#include "world/rocket/pump_machine_rocket_movement_controller.h"

#include "engine/core/field_json.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/render/particle_system.h"

ENGINE_REGISTER_COMPONENT(PumpMachineRocketMovementController);

void PumpMachineRocketMovementController::Describe(engine::Settings<PumpMachineRocketMovementController>& s) {
    s.Field("rocketModel", &PumpMachineRocketMovementController::rocketModel);
    s.Field("yMovePos", &PumpMachineRocketMovementController::yMovePos);
    s.Field("moveUpDuration", &PumpMachineRocketMovementController::moveUpDuration);
    s.Field("moveUpEase", &PumpMachineRocketMovementController::moveUpEase);
    s.Field("delayBeforeLand", &PumpMachineRocketMovementController::delayBeforeLand);
    s.Field("moveDownDuration", &PumpMachineRocketMovementController::moveDownDuration);
    s.Field("moveDownEase", &PumpMachineRocketMovementController::moveDownEase);
    s.Field("landingParticle", &PumpMachineRocketMovementController::landingParticle);
    s.Field("landParticleStartTime", &PumpMachineRocketMovementController::landParticleStartTime);
}

void PumpMachineRocketMovementController::Move(engine::Vector3, engine::Vector3 endPos,
                                               std::function<void()> onCompletedCallback) {
    engine::Ref<PumpMachineRocketMovementController> self(this);
    // With the default times the effect starts 2 + 3 + 2 - 0.7 = 6.3 s after the call. It is
    // scheduled before the body is checked, so it doesn't depend on rocketModel being set.
    engine::Tween::DelayedCall(
        FlightDuration() - landParticleStartTime,
        [self, endPos] {
            auto* mover = self.get();
            engine::ParticleSystem* ps = mover ? mover->landingParticle.get() : nullptr;
            if (!ps) return;
            ps->Stop(true);
            ps->transform()->SetPosition(endPos);
            ps->Play(true);
        },
        this)
        .SetIgnoreTimeScale(true);

    engine::Transform* body = rocketModel.get();
    // Without a body the callback runs before Move returns, so a caller waiting for the landing
    // still goes on.
    if (!body) {
        if (onCompletedCallback) onCompletedCallback();
        return;
    }
    engine::Ref<engine::Transform> model(body);
    auto seq = engine::Sequence::Create();
    seq.SetTarget(this);
    seq.Append(engine::Tween::MoveY(body, yMovePos, moveUpDuration).SetEase(moveUpEase));
    seq.AppendCallback(
        [model, endPos] {
            // Keeps the height just reached and takes x and z from the target; endPos.y isn't used
            // for the body, whose descent ends at 0.
            if (auto* t = model.get()) t->SetPosition({endPos.x, t->position().y, endPos.z});
        },
        this);
    seq.AppendInterval(delayBeforeLand);
    seq.Append(engine::Tween::MoveY(body, 0.0f, moveDownDuration).SetEase(moveDownEase));
    if (onCompletedCallback) seq.OnComplete(std::move(onCompletedCallback), this);
    _flight = seq;
}
