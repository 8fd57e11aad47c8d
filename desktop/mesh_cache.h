#pragma once

#include <array>
#include <memory>

#include "desktop/gl_objects.h"
#include "engine/render/primitive_mesh.h"

namespace desktop {

// Splits every triangle into four at its edge midpoints, `levels` times. The shape stays the same;
// it only gains points for the vertex-shader bend to move (a ground plane is two triangles).
engine::MeshData Subdivide(const engine::MeshData& mesh, int levels);
// How often each primitive is split before drawing: flat grounds most, round shapes not at all.
int SubdivisionLevels(engine::PrimitiveMesh mesh);

// One primitive on the GPU: positions and normals interleaved, 32-bit indices.
struct GpuMesh {
    GlVertexArray vertexArray;
    GlBuffer vertices;
    GlBuffer indices;
    GLsizei indexCount = 0;

    void Draw() const;
};

// The primitives, uploaded on first use and kept while the context lives.
class MeshCache {
public:
    const GpuMesh& Get(engine::PrimitiveMesh mesh);
    // A split plane for the fog layer and grounds: 10 x 10 in XZ, facing up.
    const GpuMesh& Plane() { return Get(engine::PrimitiveMesh::Plane); }

private:
    std::array<std::unique_ptr<GpuMesh>, 7> _meshes;
};

}  // namespace desktop
