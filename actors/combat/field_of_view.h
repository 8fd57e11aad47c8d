#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/physics/layer_mask.h"

namespace engine {
class Collider;
}

// A sensor: each physics step it lists the objects whose colliders lie within its radius and its
// opening angle, on the layers it considers, and remembers the nearest.
class FieldOfView : public engine::Component {
public:
    float radius = 1.0f;
    float viewAngle = 360.0f;
    // Above 0: the view looks this many degrees to the side of the heading.
    float lookAngle = 0.0f;
    engine::LayerMask layersToConsider;
    bool activateOnAwake = true;
    int maxQuerySize = 100;

    static void Describe(engine::Settings<FieldOfView>& s);

    float Radius() const { return radius; }
    engine::GameObject* NearestObject() const { return _nearestObject.get(); }
    // The objects of the last physics step, in the order the physics query gave their colliders.
    const std::vector<engine::Ref<engine::GameObject>>& ObjectsInFov() const { return _objectsInFov; }
    float DistanceToNearestObject() const { return _distanceToNearestObject; }

    void SetActive(bool value);
    bool IsActive() const { return _isActive; }

    void Awake() override;
    void FixedUpdate() override;

private:
    void Scan();

    bool _isActive = false;
    std::vector<engine::Collider*> _buffer;
    engine::Ref<engine::GameObject> _nearestObject;
    std::vector<engine::Ref<engine::GameObject>> _objectsInFov;
    float _distanceToNearestObject = 0.0f;
};
