/*
 * Works out a sprite's size in units and its world box, with bounds() placing the corners of
 * size() around the pivot.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/transform.h"
#include "engine/core/type_info.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SpriteRenderer);

Vector2 SpriteRenderer::size() const {
    // Also keeps the division below from dividing by zero. A 64 x 32 rect at 100 pixels per unit
    // gives 0.64 x 0.32.
    if (!_sprite || _sprite->pixelsPerUnit <= 0.0f) return {};
    return {Mathf::Abs(_sprite->rect.width) / _sprite->pixelsPerUnit,
            Mathf::Abs(_sprite->rect.height) / _sprite->pixelsPerUnit};
}

Bounds SpriteRenderer::bounds() const {
    const Vector2 s = size();
    const Vector2 pivot = _sprite ? _sprite->pivot : Vector2(0.5f, 0.5f);
    // Local corners around the pivot, then into the world.
    const float x0 = -pivot.x * s.x, y0 = -pivot.y * s.y;
    const Matrix4x4& m = transform()->localToWorldMatrix();
    // Starts from a real corner so the world origin isn't drawn in; rotation can make any corner
    // the outermost.
    Bounds world(m.MultiplyPoint3x4({x0, y0, 0}), Vector3());
    world.Encapsulate(m.MultiplyPoint3x4({x0 + s.x, y0, 0}));
    world.Encapsulate(m.MultiplyPoint3x4({x0, y0 + s.y, 0}));
    world.Encapsulate(m.MultiplyPoint3x4({x0 + s.x, y0 + s.y, 0}));
    return world;
}

}  // namespace engine
