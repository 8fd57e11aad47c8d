/*
 * Carries a booster from release to removal. Separate detaches it and starts a routine that pushes
 * it and, a second later, lets FixedUpdate watch for rest; Settle then sinks and destroys it. The
 * two flags keep these phases in order.
 */
#include "world/rocket/pump_machine_rocket_fuse.h"

#include "engine/core/field_json.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/type_info.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "world/planet/planet.h"

ENGINE_REGISTER_COMPONENT(PumpMachineRocketFuse);

void PumpMachineRocketFuse::Describe(engine::Settings<PumpMachineRocketFuse>& s) {
    s.Field("minForce", &PumpMachineRocketFuse::minForce);
    s.Field("maxForce", &PumpMachineRocketFuse::maxForce);
    s.Field("minTorque", &PumpMachineRocketFuse::minTorque);
    s.Field("maxTorque", &PumpMachineRocketFuse::maxTorque);
    s.Field("forceDir", &PumpMachineRocketFuse::forceDir);
}

void PumpMachineRocketFuse::Separate() {
    // The body reference is filled at the first release, so it blocks a second call during the
    // time before _isSeparated becomes true.
    if (_isSeparated || _rigidbody) return;
    // The planet keeps what falls on it: a booster that never comes to rest still goes with the planet.
    Planet* planet = GetComponentInParent<Planet>(true);
    transform()->SetParent(planet ? planet->transform() : nullptr, true);
    _rigidbody = GetComponent<engine::Rigidbody>();
    if (!_rigidbody) {
        engine::Log::Error("Booster {} has no rigid body; it stays where it was released", gameObject()->name());
        return;
    }
    _rigidbody->SetIsKinematic(false);
    StartRoutine(SeparationRoutine());
}

engine::Routine PumpMachineRocketFuse::SeparationRoutine() {
    co_await engine::FixedStep();
    if (engine::Rigidbody* body = _rigidbody.get()) {
        // forceDir is not normalised, so its length scales the push: length 1 gives 10 to 20 by
        // default, length 2 gives 20 to 40.
        body->AddForce(forceDir * engine::Random::Range(minForce, maxForce), engine::ForceMode::Impulse);
        body->AddTorque(forceDir * engine::Random::Range(minTorque, maxTorque), engine::ForceMode::Impulse);
    }
    // A booster just released may still be slower than kRestSpeed; without this wait FixedUpdate
    // could settle it at once.
    co_await engine::Seconds(kSeparationSettleSeconds);
    _isSeparated = true;
}

void PumpMachineRocketFuse::FixedUpdate() {
    if (!_isSeparated || _isSettling) return;
    engine::Rigidbody* body = _rigidbody.get();
    // Only linear speed counts as rest, so a booster spinning in place settles too.
    if (!body || body->velocity().magnitude() > kRestSpeed) return;
    Settle();
}

void PumpMachineRocketFuse::Settle() {
    _isSettling = true;
    engine::Rigidbody* body = _rigidbody.get();
    // Physics must let go of the body first, or gravity and contacts would work against the tween
    // that lowers it.
    body->SetIsKinematic(true);
    body->SetVelocity({0.0f, 0.0f, 0.0f});
    body->SetAngularVelocity({0.0f, 0.0f, 0.0f});
    engine::Ref<engine::GameObject> self(gameObject());
    engine::Tween::MoveY(transform(), transform()->position().y - kSinkDepth, kSinkDuration)
        .SetEase(engine::Ease::Linear)
        .OnComplete(
            [self] {
                if (self) engine::Destroy(self.get());
            },
            this);
}
