/*
 * Lets the mouse paint blood on a ground and clean it off, in a copy of its dirt mask made in
 * Awake. Each frame Update checks the buttons, PointerHit turns the pointer into a texture
 * coordinate through a physics ray, and PaintAt picks the brush, has Paint change the pixels and
 * applies the mask. With no dirtMaskBase there is no working copy, and PaintAt does nothing.
 */
#include "devtools/prototypes/cleanable_ground.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_mesh.h"

ENGINE_REGISTER_COMPONENT(CleanableGround);

void CleanableGround::Paint(PixelTexture& mask, const PixelTexture& brush, engine::Vector2 uv, bool blood) {
    // Half the brush is taken off to centre it on the coordinate. For 0.5 on a mask 64 wide with a
    // brush 16 wide, 32 - 8 = 24, so columns 24 to 39 are painted.
    const int originX = static_cast<int>(std::trunc(uv.x * static_cast<float>(mask.width))) - brush.width / 2;
    const int originY = static_cast<int>(std::trunc(uv.y * static_cast<float>(mask.height))) - brush.height / 2;
    for (int i = 0; i < brush.width; ++i) {
        for (int j = 0; j < brush.height; ++j) {
            engine::Color* pixel = mask.At(originX + i, originY + j);
            if (!pixel) continue;  // past the mask's edge
            const engine::Color b = brush.GetPixel(i, j);
            // Blood goes by the brush's alpha, which must be above 0 and no less than the mask's
            // red: alpha 0.5 over red 0.2 gives red 1 and alpha 0.7. Cleaning ignores alpha and
            // sets opaque black where the brush's mean colour is above 0.5.
            if (blood) {
                if (b.a > 0.0f && b.a >= pixel->r) *pixel = {1.0f, 0.0f, 0.0f, std::clamp(b.a + pixel->r, 0.0f, 1.0f)};
            } else if ((b.r + b.g + b.b) / 3.0f > 0.5f) {
                *pixel = {0.0f, 0.0f, 0.0f, 1.0f};
            }
        }
    }
}

// Works in local space, so the object's own position, rotation and scale drop out. On a mesh
// reaching from -5 to 5, local x 2.5 gives 7.5 / 10 = 0.75. Without a renderer the plane's bounds
// are used, and an axis with no extent gives 0 instead of a division by zero.
engine::Vector2 CleanableGround::TextureCoordinate(engine::Vector3 worldPoint) const {
    const engine::Vector3 local = transform()->InverseTransformPoint(worldPoint);
    engine::Bounds extent = engine::PrimitiveMeshData(engine::PrimitiveMesh::Plane).bounds;
    if (const auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>())
        extent = engine::PrimitiveMeshData(renderer->mesh).bounds;
    const engine::Vector3 size = extent.size();
    const engine::Vector3 low = extent.min();
    const float u = size.x > 0.0f ? (local.x - low.x) / size.x : 0.0f;
    const float v = size.z > 0.0f ? (local.z - low.z) / size.z : 0.0f;
    return {u, v};
}

void CleanableGround::Awake() {
    if (const auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>())
        _mat = const_cast<engine::MeshRenderer*>(renderer)->material();
    if (!dirtMaskBase) {
        engine::Log::Warning("{} has no dirt mask to paint on.", name());
        return;
    }
    // Painting goes to this copy, so dirtMaskBase keeps its own pixels.
    _dirtMask = std::make_shared<PixelTexture>(dirtMaskBase->Expanded());
    _dirtMask->Apply();
    // A picture made at run time: the material names it rather than a file.
    if (_mat) _mat->SetTexture(kMaskProperty, gameObject()->name() + kMaskProperty);
}

void CleanableGround::PaintAt(engine::Vector2 uv, bool blood) {
    const engine::AssetRef<PixelTexture>& brush = blood ? dirtBrush : cleanBrush;
    if (!_dirtMask || !brush) return;
    Paint(*_dirtMask, brush->Expanded(), uv, blood);
    _dirtMask->Apply();
}

bool CleanableGround::PointerHit(engine::Vector2& uv) const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const engine::Vector3 pointer = engine::Input::mousePosition();
    const auto hit = engine::Physics::Raycast(camera->ScreenPointToRay({pointer.x, pointer.y}));
    // A hit on another object's collider does not count, and uv is then left unset, so callers use
    // it only when the result is true.
    if (!hit || !hit->collider || hit->collider->gameObject() != gameObject()) return false;
    uv = TextureCoordinate(hit->point);
    return true;
}

void CleanableGround::Update() {
    engine::Vector2 uv;
    // Blood is painted once per press, while cleaning goes on in each frame the right button is
    // held. In the frame of a left press, cleaning is skipped.
    if (engine::Input::GetMouseButtonDown(0)) {
        if (PointerHit(uv)) PaintAt(uv, true);
    } else if (engine::Input::GetMouseButton(1)) {
        if (PointerHit(uv)) PaintAt(uv, false);
    }
}
