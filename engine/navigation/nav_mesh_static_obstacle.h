#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_build.h"

namespace engine {

// A solid box or upright cylinder the nav mesh is built around (a rock, a wall), in the object's local
// space. It never moves: for things that come and go, use a carving NavMeshObstacle.
class NavMeshStaticObstacle : public Component, public INavMeshSource {
public:
    NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
    Vector3 center;
    Vector3 size{1.0f, 1.0f, 1.0f};  // box
    float radius = 0.5f;             // cylinder
    float height = 2.0f;             // cylinder

    static void Describe(Settings<NavMeshStaticObstacle>& s) {
        s.Field("shape", &NavMeshStaticObstacle::shape);
        s.Field("center", &NavMeshStaticObstacle::center);
        s.Field("size", &NavMeshStaticObstacle::size);
        s.Field("radius", &NavMeshStaticObstacle::radius);
        s.Field("height", &NavMeshStaticObstacle::height);
    }

    void AddToNavMeshBuild(NavMeshBuildInput& input) const override;
};

}  // namespace engine
