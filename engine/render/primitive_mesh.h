#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/geometry.h"
#include "engine/core/vector.h"

namespace engine {

// The shapes a mesh renderer can draw, in object space before the transform's scale:
//   Box       1 x 1 x 1, centred
//   Sphere    diameter 1, centred
//   Cylinder  diameter 1, height 2 along Y, centred
//   Capsule   diameter 1, height 2 along Y (caps included), centred
//   Plane     10 x 10 in XZ at y = 0, facing up
//   Disc      diameter 1 in XZ at y = 0, facing up
//   Cone      base diameter 1 at y = -0.5, tip at y = 0.5
enum class PrimitiveMesh { Box = 0, Sphere = 1, Cylinder = 2, Capsule = 3, Plane = 4, Disc = 5, Cone = 6 };

// Triangles of a primitive: three indices per triangle, counter-clockwise seen from outside.
struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // one per vertex, unit length
    std::vector<uint32_t> indices;
    Bounds bounds;
};

// The shared geometry of a primitive, built once (the window uploads it, bounds read it).
const MeshData& PrimitiveMeshData(PrimitiveMesh mesh);

}  // namespace engine

ENGINE_ENUM_NAMES(engine::PrimitiveMesh, {engine::PrimitiveMesh::Box, "Box"}, {engine::PrimitiveMesh::Sphere, "Sphere"},
                  {engine::PrimitiveMesh::Cylinder, "Cylinder"}, {engine::PrimitiveMesh::Capsule, "Capsule"},
                  {engine::PrimitiveMesh::Plane, "Plane"}, {engine::PrimitiveMesh::Disc, "Disc"},
                  {engine::PrimitiveMesh::Cone, "Cone"});
