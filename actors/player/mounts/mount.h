#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"

namespace engine {
class Animator;
}

// The root of a mount model: the saddle the rider follows and the mount's own walk animation.
class Mount : public engine::Component {
public:
    // May be absent: the rider then stays where the catalogue puts it.
    engine::Ref<engine::Transform> playerFollowTarget;

    static void Describe(engine::Settings<Mount>& s) { s.Field("playerFollowTarget", &Mount::playerFollowTarget); }

    // The movement's animation value, 0..1.
    void SetSpeed(float speed);
    void StopMovement();

    float speedMultiplier() const { return _speedMultiplier; }
    bool isMoving() const { return _isMoving; }

    void Awake() override;

private:
    float _speedMultiplier = 0.0f;
    engine::Ref<engine::Animator> _animator;
    bool _isMoving = false;
};
