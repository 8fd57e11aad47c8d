#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "engine/navigation/nav_mesh.h"

namespace engine {

class Transform;

// The world-space shape of a box or cylinder given in an object's local space (centre, box size,
// cylinder radius and height), as the nav mesh cuts it: boxes turn about the vertical only.
NavMeshCarve WorldCarveOf(const Transform& t, NavMeshObstacleShape shape, Vector3 center, Vector3 size, float radius,
                          float height);

// A box or upright cylinder that cuts a hole in the active nav mesh while `carving` is on (a house
// that appears). Carving takes effect after LateUpdate of the frame it changes, or a frame later when
// Detour's queues are full; moving, turning or resizing the object by more than
// `carvingMoveThreshold` cuts it again at its new place. Without carving it has no effect: the crowd
// steers around agents and the mesh's edges only.
class NavMeshObstacle : public Component {
public:
    NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
    Vector3 center;                 // local centre of the box or of the cylinder's middle
    Vector3 size{1.0f, 1.0f, 1.0f};  // box, local
    float radius = 0.5f;            // cylinder, local
    float height = 2.0f;            // cylinder, local
    bool carving = false;
    float carvingMoveThreshold = 0.1f;

    static void Describe(Settings<NavMeshObstacle>& s) {
        s.Field("shape", &NavMeshObstacle::shape);
        s.Field("center", &NavMeshObstacle::center);
        s.Field("size", &NavMeshObstacle::size);
        s.Field("radius", &NavMeshObstacle::radius);
        s.Field("height", &NavMeshObstacle::height);
        s.Field("carving", &NavMeshObstacle::carving);
        s.Field("carvingMoveThreshold", &NavMeshObstacle::carvingMoveThreshold);
    }

    // The shape as it stands in the world now.
    NavMeshCarve WorldCarve() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
