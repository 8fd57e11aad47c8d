/*
 * Passes a speed value and a walking flag to the animator looked up from the mount's children,
 * doing without one if none is found; the flag is written only when walking starts or stops, the
 * speed on every call.
 */
#include "actors/player/mounts/mount.h"

#include "engine/animation/animator.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(Mount);

namespace {
constexpr int kMovementSpeed = engine::Animator::StringToHash("movementSpeed");
constexpr int kMove = engine::Animator::StringToHash("move");
}  // namespace

void Mount::Awake() { _animator = GetComponentInChildren<engine::Animator>(); }

void Mount::SetSpeed(float speed) {
    _speedMultiplier = speed;
    if (_animator) _animator->SetFloat(kMovementSpeed, speed);
    if (!_isMoving) {
        if (_animator) _animator->SetBool(kMove, true);
        _isMoving = true;
    }
}

void Mount::StopMovement() {
    if (!_isMoving) return;
    if (_animator) _animator->SetBool(kMove, false);
    _isMoving = false;
}
