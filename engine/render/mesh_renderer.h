#pragma once

#include "engine/render/primitive_mesh.h"
#include "engine/render/renderer.h"

namespace engine {

// Draws a primitive shape with its materials (domes, grounds, buildings, shock waves).
class MeshRenderer : public Renderer {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;

    static void Describe(Settings<MeshRenderer>& s) {
        s.Inherit<Renderer>();
        s.Field("mesh", &MeshRenderer::mesh);
    }

    const MeshData& meshData() const { return PrimitiveMeshData(mesh); }
    // The world box around the shape under the object's transform.
    Bounds bounds() const override;
};

}  // namespace engine
