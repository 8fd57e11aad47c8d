/*
 * Copies a scene point's position into a shader vector each frame, using the material that Awake
 * takes from the renderer on the same object.
 */
#include "devtools/prototypes/shockwave_position_test_script.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

ENGINE_REGISTER_COMPONENT(ShockwavePositionTest);

void ShockwavePositionTest::Awake() {
    if (auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>()) _mat = renderer->material();
}

void ShockwavePositionTest::Update() {
    // Without a renderer or a chosen point there is nothing to feed.
    if (!_mat || !t) return;
    const engine::Vector3 p = t->position();
    _mat->SetVector(kOriginProperty, {p.x, p.y, p.z, 0.0f});
}
