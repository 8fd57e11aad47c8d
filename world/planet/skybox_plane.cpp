/*
 * Turns the followed transform's movement since the last frame into an opposite texture offset:
 * world x drives offset x, world z drives offset y, and height is ignored.
 */
#include "world/planet/skybox_plane.h"

#include "engine/core/time.h"
#include "engine/render/renderer.h"

void SkyboxPlane::Awake() {
    if (auto* r = GetComponent<engine::Renderer>()) _material = r->material();
}

void SkyboxPlane::SetPlayer(engine::Transform* playerTransform) {
    player = playerTransform;
    // Starting here keeps the first update from scrolling by the distance to the new player.
    if (playerTransform) _playerLastPosition = playerTransform->position();
}

void SkyboxPlane::Update() {
    engine::Transform* p = player.get();
    if (!p) return;
    const engine::Vector3 now = p->position();
    const float k = engine::Time::deltaTime() * offsetChangeSpeed;
    _currentOffset.x += (_playerLastPosition.x - now.x) * k;
    _currentOffset.y += (_playerLastPosition.z - now.z) * k;
    if (_material) _material->SetVector(kOffset, {_currentOffset.x, _currentOffset.y, 0.0f, 0.0f});
    _playerLastPosition = now;
}
