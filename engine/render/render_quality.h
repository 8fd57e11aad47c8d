#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/engine.h"
#include "engine/core/settings.h"

namespace engine {

// How the window renders: a data asset per quality tier. The render scale shrinks the 3-D image
// (the UI stays sharp); the window honours the rest as far as it can.
struct RenderPipelineAsset {
    std::string name = "Default";
    float renderScale = 1.0f;
    int msaaSampleCount = 1;
    bool shadows = true;
    float shadowDistance = 50.0f;

    static void Describe(Settings<RenderPipelineAsset>& s) {
        s.Field("name", &RenderPipelineAsset::name);
        s.Field("renderScale", &RenderPipelineAsset::renderScale);
        s.Field("msaaSampleCount", &RenderPipelineAsset::msaaSampleCount);
        s.Field("shadows", &RenderPipelineAsset::shadows);
        s.Field("shadowDistance", &RenderPipelineAsset::shadowDistance);
    }
};

struct QualityLevel {
    std::string name;
    AssetRef<RenderPipelineAsset> renderPipeline;  // none: the default pipeline

    static void Describe(Settings<QualityLevel>& s) {
        s.Field("name", &QualityLevel::name);
        s.Field("renderPipeline", &QualityLevel::renderPipeline);
    }
};

// The quality levels ("Low", "Medium", "High" unless replaced), the current one, and the pipeline in
// force: the current level's, else the default pipeline, else a built-in one. Target frame rate and
// vertical sync stay on Application and QualitySettings.
class RenderQuality {
public:
    static constexpr float kMinRenderScale = 0.1f;
    static constexpr float kMaxRenderScale = 2.0f;

    static const std::vector<QualityLevel>& levels();
    // An empty list is refused (there is always a level); the current level is kept when it still exists.
    static void SetLevels(std::vector<QualityLevel> levels);
    static int level();
    // An index outside the list logs an error and keeps the level.
    static void SetLevel(int index);
    static int FindLevel(const std::string& name);

    // The current level's own pipeline (may be none).
    static const AssetRef<RenderPipelineAsset>& levelRenderPipeline();
    static void SetLevelRenderPipeline(AssetRef<RenderPipelineAsset> pipeline);
    static const AssetRef<RenderPipelineAsset>& defaultRenderPipeline();
    static void SetDefaultRenderPipeline(AssetRef<RenderPipelineAsset> pipeline);
    // The pipeline the window renders with now; never null.
    static RenderPipelineAsset& currentRenderPipeline();

    // The render scale of the pipeline in force, held to [0.1, 2].
    static float renderScale();
    static void SetRenderScale(float scale);
};

// The quality state of one engine.
class RenderQualityState : public EngineSystem {
public:
    RenderQualityState();
    std::vector<QualityLevel> levels;
    int level = 0;
    AssetRef<RenderPipelineAsset> defaultPipeline;
    AssetRef<RenderPipelineAsset> builtIn;
};

}  // namespace engine
