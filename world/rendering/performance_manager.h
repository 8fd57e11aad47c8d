#pragma once

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/render/render_quality.h"

// Picks the render quality from the machine's memory on its first frame.
class PerformanceManager : public engine::Component {
public:
    // After the game manager's first frame, so the low tier's 30 frames per second holds.
    static constexpr int kExecutionOrder = 100;

    engine::AssetRef<engine::RenderPipelineAsset> androidLowSettings;
    engine::AssetRef<engine::RenderPipelineAsset> androidMediumSettings;
    engine::AssetRef<engine::RenderPipelineAsset> androidHighSettings;

    static void Describe(engine::Settings<PerformanceManager>& s) {
        s.Field("androidLowSettings", &PerformanceManager::androidLowSettings);
        s.Field("androidMediumSettings", &PerformanceManager::androidMediumSettings);
        s.Field("androidHighSettings", &PerformanceManager::androidHighSettings);
    }

    static PerformanceManager* Instance();

    // The tier for the machine's memory (MB).
    void ChooseQuality();
    void ChangeRenderScale(float scale);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void UsePipeline(const engine::AssetRef<engine::RenderPipelineAsset>& pipeline);

    int _systemMemorySize = 0;
};
