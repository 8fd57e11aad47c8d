#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween.h"

// How a growable comes into view. At once puts it in its grown state and calls back; otherwise it
// animates and calls back at the end.
class GrowBehaviour : public engine::Component {
public:
    virtual void Execute(bool immediately, std::function<void()> onCompletedCallback) = 0;
};

// Pops up from nothing: swells past its size while lifting a little, then settles back.
class GrowWithScale : public GrowBehaviour {
public:
    float scaleUpDuration = 0.4f;
    float moveUpDuration = 0.6f;
    bool hideAtBeginning = true;

    static void Describe(engine::Settings<GrowWithScale>& s) {
        s.Field("scaleUpDuration", &GrowWithScale::scaleUpDuration);
        s.Field("moveUpDuration", &GrowWithScale::moveUpDuration);
        s.Field("hideAtBeginning", &GrowWithScale::hideAtBeginning);
    }

    void Execute(bool immediately, std::function<void()> onCompletedCallback) override;
    // The animated grow without a callback (a developer's check of the look).
    void Test() { Execute(false, {}); }

    void Awake() override;

private:
    engine::Sequence _growSequence;
    engine::Vector3 _initialPos;
};

// Drives the material's "_GrowAmount" from 0 to 1.
class GrowWithShader : public GrowBehaviour {
public:
    static constexpr const char* kGrowAmount = "_GrowAmount";

    engine::Ref<engine::MeshRenderer> meshRenderer;
    float duration = 1.0f;

    static void Describe(engine::Settings<GrowWithShader>& s) {
        s.Field("meshRenderer", &GrowWithShader::meshRenderer);
        s.Field("duration", &GrowWithShader::duration);
    }

    void Execute(bool immediately, std::function<void()> onCompletedCallback) override;

    void Awake() override;

private:
    void Write(float amount);

    engine::Material* _growMaterial = nullptr;
    engine::Tween _growTween;
};
