#pragma once

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/vector.h"

namespace engine {

// The world bend: every world shader draws a point lower the farther it lies from the pivot across
// the ground, so a small flat planet reads as a ball. One bend for the whole world.
class CurvedWorld {
public:
    // A point at horizontal distance d from the pivot is drawn curvature * kDrop * d^2 lower.
    static constexpr float kDrop = 0.001f;

    static float curvature();
    static void SetCurvature(float amount);
    // The transform the bend is centred on; none bends around the world origin.
    static Transform* pivot();
    static void SetPivot(Transform* pivot);
    static Vector3 pivotPosition();

    // Where the window draws a world point.
    static Vector3 Bend(Vector3 worldPoint);
};

// The bend's controller in a scene: its settings give the starting curvature and pivot when it wakes;
// afterwards it reads and writes the one world bend (tweens drive it through SetCurvatureSize).
class CurvedWorldController : public Component {
public:
    static void Describe(Settings<CurvedWorldController>& s) {
        s.Field("curvatureSize", &CurvedWorldController::_curvatureSize);
        s.Field("pivot", &CurvedWorldController::_pivot);
    }

    float curvatureSize() const;
    void SetCurvatureSize(float amount);
    Transform* pivot() const;
    void SetPivot(Transform* pivot);
    Vector3 pivotPosition() const { return CurvedWorld::pivotPosition(); }

    void Awake() override;

private:
    float _curvatureSize = 0.0f;
    Ref<Transform> _pivot;
};

// The bend's state, one per engine.
class CurvedWorldState : public EngineSystem {
public:
    float curvature = 0.0f;
    Ref<Transform> pivot;
};

}  // namespace engine
