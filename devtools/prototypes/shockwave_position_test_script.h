#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"

namespace engine {
class Material;
}

// Feeds a shock-wave shader the place of a scene point every frame ("_Origin", fourth component 0).
class ShockwavePositionTest : public engine::Component {
public:
    static constexpr const char* kOriginProperty = "_Origin";

    engine::Ref<engine::Transform> t;

    static void Describe(engine::Settings<ShockwavePositionTest>& s) { s.Field("t", &ShockwavePositionTest::t); }

    engine::Material* material() const { return _mat; }

    void Awake() override;
    void Update() override;

private:
    engine::Material* _mat = nullptr;
};
