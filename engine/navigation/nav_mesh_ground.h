#pragma once

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "engine/navigation/nav_mesh_build.h"

namespace engine {

enum class NavMeshGroundShape { Box = 0, Disc = 1 };

// A flat walkable floor for its surface's nav mesh: a rectangle or a disc lying in the object's local
// XZ plane at `center`, turned and scaled with the object. A planet's ground until its collider
// feeds the build itself.
class NavMeshGround : public Component, public INavMeshSource {
public:
    NavMeshGroundShape shape = NavMeshGroundShape::Box;
    Vector3 center;
    Vector2 size{10.0f, 10.0f};  // box: extent along local x and z
    float radius = 5.0f;         // disc
    int segments = 48;           // disc edge

    static void Describe(Settings<NavMeshGround>& s) {
        s.Field("shape", &NavMeshGround::shape);
        s.Field("center", &NavMeshGround::center);
        s.Field("size", &NavMeshGround::size);
        s.Field("radius", &NavMeshGround::radius);
        s.Field("segments", &NavMeshGround::segments);
    }

    void AddToNavMeshBuild(NavMeshBuildInput& input) const override;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::NavMeshGroundShape, {engine::NavMeshGroundShape::Box, "Box"},
                  {engine::NavMeshGroundShape::Disc, "Disc"});
