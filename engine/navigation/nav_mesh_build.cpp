/*
 * Checks the settings for a nav mesh build and collects its input: triangles as flat vertex and
 * index arrays, and obstacles as a list of shapes. Bad settings are reported as text, while
 * unusable triangles are dropped silently, so one broken mesh does not spoil the rest of the
 * input.
 */
#include "engine/navigation/nav_mesh_build.h"

#include <cmath>

#include <fmt/format.h>

namespace engine {

namespace {
bool Finite(float v) { return std::isfinite(v); }
}  // namespace

// Returns the message for the first rule broken, or an empty string when all hold. Finite is
// tested separately because comparisons with NaN are false and would let it through. The cell
// sizes are checked before they are used in later rules.
std::string NavMeshBuildSettings::Validate() const {
    if (!Finite(agentRadius) || agentRadius < 0.0f) return fmt::format("agentRadius must be 0 or more (is {})", agentRadius);
    if (!Finite(cellSize) || cellSize <= 0.0f) return fmt::format("cellSize must be above 0 (is {})", cellSize);
    if (!Finite(cellHeight) || cellHeight <= 0.0f) return fmt::format("cellHeight must be above 0 (is {})", cellHeight);
    if (!Finite(agentHeight) || agentHeight < 3.0f * cellHeight)
        return fmt::format("agentHeight must be at least 3 cellHeight (is {}, cellHeight {})", agentHeight, cellHeight);
    if (!Finite(agentClimb) || agentClimb < 0.0f) return fmt::format("agentClimb must be 0 or more (is {})", agentClimb);
    if (!Finite(agentSlope) || agentSlope < 0.0f || agentSlope >= 90.0f)
        return fmt::format("agentSlope must be in [0, 90) degrees (is {})", agentSlope);
    // A tile and its border are stored with byte-sized sides.
    const int border = static_cast<int>(std::ceil(agentRadius / cellSize)) + 3;
    // The border lies on both sides of the tile. With agentRadius 0.5 and cellSize 0.25 it is 2 +
    // 3 = 5 cells, so tileSize may go up to 245.
    if (tileSize < 8 || tileSize + 2 * border > 255)
        return fmt::format("tileSize must be in [8, {}] for this agentRadius and cellSize (is {})", 255 - 2 * border,
                           tileSize);
    if (maxObstacles < 1 || maxObstacles > 65535)
        return fmt::format("maxObstacles must be in [1, 65535] (is {})", maxObstacles);
    return {};
}

int NavMeshBuildInput::AddVertex(Vector3 v) {
    _vertices.push_back(v.x);
    _vertices.push_back(v.y);
    _vertices.push_back(v.z);
    return static_cast<int>(_vertices.size() / 3) - 1;
}

void NavMeshBuildInput::AddTriangle(Vector3 a, Vector3 b, Vector3 c) {
    // One sum tests all nine coordinates, since a NaN or infinity in any of them makes the total
    // non-finite.
    if (!Finite(a.x + a.y + a.z + b.x + b.y + b.z + c.x + c.y + c.z)) return;
    const int ia = AddVertex(a);
    const int ib = AddVertex(b);
    const int ic = AddVertex(c);
    _indices.insert(_indices.end(), {ia, ib, ic});
}

// Leftover indices that don't fill a triangle are ignored, and a triangle with an index out of
// range is skipped. Vertices are not shared: each accepted triangle appends three of its own.
void NavMeshBuildInput::AddTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices) {
    const int n = static_cast<int>(vertices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        AddTriangle(vertices[a], vertices[b], vertices[c]);
    }
}

void NavMeshBuildInput::AddObstacleBox(Vector3 center, Vector3 halfExtents, float yawDegrees) {
    NavMeshBuildObstacle o;
    o.shape = NavMeshObstacleShape::Box;
    o.center = center;
    o.halfExtents = {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    o.yawDegrees = yawDegrees;
    _obstacles.push_back(o);
}

void NavMeshBuildInput::AddObstacleCylinder(Vector3 baseCenter, float radius, float height) {
    NavMeshBuildObstacle o;
    o.shape = NavMeshObstacleShape::Cylinder;
    // For a cylinder, center holds the middle of the base; for a box it holds the box's centre.
    o.center = baseCenter;
    o.radius = std::fabs(radius);
    o.height = std::fabs(height);
    _obstacles.push_back(o);
}

void NavMeshBuildInput::Clear() {
    _vertices.clear();
    _indices.clear();
    _obstacles.clear();
}

}  // namespace engine
