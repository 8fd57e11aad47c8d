#pragma once

#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"

namespace engine {

// How a nav mesh is voxelised, and the one agent size it is cut for. Agents of other sizes walk the
// same mesh; the mesh keeps `agentRadius` away from walls and obstacles.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;    // highest step an agent walks up
    float agentSlope = 45.0f;   // steepest walkable slope, degrees
    float cellSize = 0.25f;     // voxel width; smaller is finer and slower to build
    float cellHeight = 0.1f;    // voxel height
    int tileSize = 48;          // voxels per tile side; obstacles rebuild whole tiles
    int maxObstacles = 1024;    // carving obstacles that can exist at once

    static void Describe(Settings<NavMeshBuildSettings>& s) {
        s.Field("agentRadius", &NavMeshBuildSettings::agentRadius);
        s.Field("agentHeight", &NavMeshBuildSettings::agentHeight);
        s.Field("agentClimb", &NavMeshBuildSettings::agentClimb);
        s.Field("agentSlope", &NavMeshBuildSettings::agentSlope);
        s.Field("cellSize", &NavMeshBuildSettings::cellSize);
        s.Field("cellHeight", &NavMeshBuildSettings::cellHeight);
        s.Field("tileSize", &NavMeshBuildSettings::tileSize);
        s.Field("maxObstacles", &NavMeshBuildSettings::maxObstacles);
    }

    // Empty when the settings can build a mesh, else what is wrong ("cellSize must be above 0").
    std::string Validate() const;
};

enum class NavMeshObstacleShape { Box = 0, Cylinder = 1 };

// A solid volume the mesh is cut around, in world space: a box turned about the vertical axis, or an
// upright cylinder. Static obstacles are built into the mesh; carving ones are cut out at run time.
struct NavMeshBuildObstacle {
    NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
    Vector3 center;       // box centre; for a cylinder the centre of its base
    Vector3 halfExtents;  // box only
    float yawDegrees = 0.0f;
    float radius = 0.0f;  // cylinder only
    float height = 0.0f;  // cylinder only
};

// Everything a nav mesh is built from, in world space: surfaces agents may walk on (a triangle is
// walkable where its slope allows) and solid obstacles they keep away from.
class NavMeshBuildInput {
public:
    // A triangle's front face is the side from which a -> b -> c turns clockwise; a floor faces up.
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c);
    // `indices` holds three vertex indices per triangle; out-of-range indices drop that triangle.
    void AddTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices);
    void AddObstacleBox(Vector3 center, Vector3 halfExtents, float yawDegrees = 0.0f);
    void AddObstacleCylinder(Vector3 baseCenter, float radius, float height);

    bool empty() const { return _indices.empty(); }
    int triangleCount() const { return static_cast<int>(_indices.size() / 3); }
    const std::vector<float>& vertices() const { return _vertices; }  // x, y, z per vertex
    const std::vector<int>& indices() const { return _indices; }
    const std::vector<NavMeshBuildObstacle>& obstacles() const { return _obstacles; }
    void Clear();

private:
    int AddVertex(Vector3 v);
    std::vector<float> _vertices;
    std::vector<int> _indices;
    std::vector<NavMeshBuildObstacle> _obstacles;
};

// Implemented by a component that puts something into its surface's nav mesh (a ground, a static
// collider marked as an obstacle). Called once per build, on active and enabled components only.
class INavMeshSource {
public:
    virtual ~INavMeshSource() = default;
    virtual void AddToNavMeshBuild(NavMeshBuildInput& input) const = 0;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::NavMeshObstacleShape, {engine::NavMeshObstacleShape::Box, "Box"},
                  {engine::NavMeshObstacleShape::Cylinder, "Cylinder"});
