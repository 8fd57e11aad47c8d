#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/settings.h"

// How a flying visual travels from where it stands to a point; every transfer plugs one in. The
// end point's position is read when the flight starts.
class ResourceGatherMovement : public engine::Component {
public:
    virtual void Execute(engine::GameObject* resourceObject, engine::Transform* movementPoint,
                         std::function<void()> onCompleteCallback) = 0;
};

// Straight to the point in `movementSpeed` seconds, linear.
class StraightResourceGatherMovement : public ResourceGatherMovement {
public:
    float movementSpeed = 0.25f;

    static void Describe(engine::Settings<StraightResourceGatherMovement>& s) {
        s.Field("movementSpeed", &StraightResourceGatherMovement::movementSpeed);
    }

    void Execute(engine::GameObject* resourceObject, engine::Transform* movementPoint,
                 std::function<void()> onCompleteCallback) override;
};

// Up by 5 to 7 units while tumbling, then down onto the point while turning straight: 1 s in all.
class JumpResourceGatherMovement : public ResourceGatherMovement {
public:
    // Kept for the scene's layout; the jump's timing is fixed.
    float movementSpeed = 0.25f;

    static void Describe(engine::Settings<JumpResourceGatherMovement>& s) {
        s.Field("movementSpeed", &JumpResourceGatherMovement::movementSpeed);
    }

    void Execute(engine::GameObject* resourceObject, engine::Transform* movementPoint,
                 std::function<void()> onCompleteCallback) override;
};
