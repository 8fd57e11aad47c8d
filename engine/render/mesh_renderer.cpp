/*
 * Bounds a mesh in world space by transforming the eight corners of its local box, since rotation
 * can make any corner the outermost.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/transform.h"
#include "engine/core/type_info.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer);

Bounds MeshRenderer::bounds() const {
    const Bounds local = meshData().bounds;
    const Matrix4x4& m = transform()->localToWorldMatrix();
    // Starting at the transformed centre keeps the world origin from being pulled into the box.
    Bounds world(m.MultiplyPoint3x4(local.center), Vector3());
    const Vector3 mn = local.min(), mx = local.max();
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the side per axis: i = 5 takes max x, min y, max z.
        const Vector3 corner((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
        world.Encapsulate(m.MultiplyPoint3x4(corner));
    }
    return world;
}

}  // namespace engine
