#pragma once

#include "engine/core/component.h"
#include "engine/core/vector.h"
#include "engine/core/settings.h"
#include "engine/core/transform.h"

namespace engine {
class Material;
}

// The scrolling backdrop plane behind the planet: its texture drifts against the player's walk, so the
// sky seems to move past while the plane itself stays put.
class SkyboxPlane : public engine::Component {
public:
    static constexpr const char* kOffset = "_Offset";

    engine::Ref<engine::Transform> player;
    float offsetChangeSpeed = 0.1f;

    static void Describe(engine::Settings<SkyboxPlane>& s) {
        s.Field("player", &SkyboxPlane::player);
        s.Field("offsetChangeSpeed", &SkyboxPlane::offsetChangeSpeed);
    }

    // Follows this player from now on, starting from where it stands.
    void SetPlayer(engine::Transform* playerTransform);
    engine::Vector2 CurrentOffset() const { return _currentOffset; }

    void Awake() override;
    void Update() override;

private:
    engine::Material* _material = nullptr;
    engine::Vector2 _currentOffset{0.0f, 0.0f};
    engine::Vector3 _playerLastPosition{};
};
