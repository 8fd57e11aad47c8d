/*
 * Chooses frame rate, render pipeline and render scale from the system memory, read once in Start.
 * ChooseQuality can be called again later and works from that same reading.
 */
#include "world/rendering/performance_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/platform/platform.h"

ENGINE_REGISTER_COMPONENT(PerformanceManager);

namespace {
engine::Ref<PerformanceManager>& InstanceRef() {
    static engine::Ref<PerformanceManager> instance;
    return instance;
}
// Both limits are exclusive: 4097 MB is high, 4096 medium, 3073 still medium and 3072 low.
constexpr int kHighAboveMb = 4096;
constexpr int kMediumAboveMb = 3072;
}  // namespace

PerformanceManager* PerformanceManager::Instance() { return InstanceRef().get(); }

void PerformanceManager::Awake() {
    if (InstanceRef() && InstanceRef().get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    InstanceRef() = this;
}

void PerformanceManager::OnDestroy() {
    if (InstanceRef().get() == this) InstanceRef().reset();
}

void PerformanceManager::Start() {
    // Has to come before ChooseQuality, which would see 0 and pick the low tier.
    _systemMemorySize = engine::SystemInfo::systemMemorySize();
    ChooseQuality();
}

void PerformanceManager::UsePipeline(const engine::AssetRef<engine::RenderPipelineAsset>& pipeline) {
    // Level and default pipeline are set together so that they can't differ between tiers.
    engine::RenderQuality::SetLevelRenderPipeline(pipeline);
    engine::RenderQuality::SetDefaultRenderPipeline(pipeline);
}

void PerformanceManager::ChooseQuality() {
    engine::QualitySettings::SetVSyncCount(0);
    engine::Application::SetTargetFrameRate(60);
    // The high tier leaves the render scale as it is.
    if (_systemMemorySize > kHighAboveMb) {
        UsePipeline(androidHighSettings);
        engine::Log::Info("Android High!");
    } else if (_systemMemorySize > kMediumAboveMb) {
        UsePipeline(androidMediumSettings);
        ChangeRenderScale(0.6f);
        engine::Log::Info("Android Medium!");
    } else {
        // Replaces the 60 set above for all tiers.
        engine::Application::SetTargetFrameRate(30);
        UsePipeline(androidLowSettings);
        ChangeRenderScale(0.5f);
        engine::Log::Info("Android Low!");
    }
}

void PerformanceManager::ChangeRenderScale(float scale) { engine::RenderQuality::SetRenderScale(scale); }
