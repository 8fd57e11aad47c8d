/*
 * Keeps the quality levels and picks the render pipeline in force. The static RenderQuality calls
 * hold nothing themselves; each goes through State() to the RenderQualityState of the current
 * engine. The setters keep the level a valid index into a non-empty list, which the lookups rely
 * on when they index without a check.
 */
#include "engine/render/render_quality.h"

#include <cmath>

#include "engine/core/log.h"

namespace engine {

ENGINE_REGISTER_RECORD(RenderPipelineAsset, "RenderPipelineAsset");

// Starts at "High" (index 2). No level has a pipeline yet and there is no default, so the built-in
// one is in force at first.
RenderQualityState::RenderQualityState()
    : levels{{"Low", {}}, {"Medium", {}}, {"High", {}}},
      level(2),
      builtIn(std::make_shared<RenderPipelineAsset>(), "built-in") {}

namespace {
RenderQualityState& State() { return Engine::Current().System<RenderQualityState>(); }
}  // namespace

const std::vector<QualityLevel>& RenderQuality::levels() { return State().levels; }

void RenderQuality::SetLevels(std::vector<QualityLevel> levels) {
    if (levels.empty()) {
        Log::Error("Quality levels: an empty list is refused; keeping {} levels.", State().levels.size());
        return;
    }
    RenderQualityState& s = State();
    s.levels = std::move(levels);
    // The level is kept by index, not by name: at level 2, a new list of two levels moves it to 1.
    if (s.level >= static_cast<int>(s.levels.size())) s.level = static_cast<int>(s.levels.size()) - 1;
}

int RenderQuality::level() { return State().level; }

void RenderQuality::SetLevel(int index) {
    RenderQualityState& s = State();
    if (index < 0 || index >= static_cast<int>(s.levels.size())) {
        Log::Error("Quality level {} does not exist ({} levels); keeping '{}'.", index, s.levels.size(),
                   s.levels[static_cast<size_t>(s.level)].name);
        return;
    }
    s.level = index;
}

// With duplicate names the first match wins. The -1 for an unknown name is an index SetLevel
// refuses.
int RenderQuality::FindLevel(const std::string& name) {
    const auto& levels = State().levels;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].name == name) return static_cast<int>(i);
    return -1;
}

// The reference points into the level list, so it must not be held across SetLevels.
const AssetRef<RenderPipelineAsset>& RenderQuality::levelRenderPipeline() {
    RenderQualityState& s = State();
    return s.levels[static_cast<size_t>(s.level)].renderPipeline;
}

void RenderQuality::SetLevelRenderPipeline(AssetRef<RenderPipelineAsset> pipeline) {
    RenderQualityState& s = State();
    s.levels[static_cast<size_t>(s.level)].renderPipeline = std::move(pipeline);
}

const AssetRef<RenderPipelineAsset>& RenderQuality::defaultRenderPipeline() { return State().defaultPipeline; }

void RenderQuality::SetDefaultRenderPipeline(AssetRef<RenderPipelineAsset> pipeline) {
    State().defaultPipeline = std::move(pipeline);
}

RenderPipelineAsset& RenderQuality::currentRenderPipeline() {
    RenderQualityState& s = State();
    if (const auto& own = s.levels[static_cast<size_t>(s.level)].renderPipeline) return *own;
    if (s.defaultPipeline) return *s.defaultPipeline;
    return *s.builtIn;
}

// Limits are applied on reading too, because the field is public and can be loaded from data: 5
// reads as 2, and NaN or infinity as 1.
float RenderQuality::renderScale() {
    const float v = currentRenderPipeline().renderScale;
    return std::isfinite(v) ? std::clamp(v, kMinRenderScale, kMaxRenderScale) : 1.0f;
}

// Writes into the pipeline in force, so the change also shows at other levels that fall back to
// the same default or built-in pipeline. NaN is refused first because std::clamp would let it
// through.
void RenderQuality::SetRenderScale(float scale) {
    if (!std::isfinite(scale)) {
        Log::Error("Render scale {} ignored: not a number.", scale);
        return;
    }
    currentRenderPipeline().renderScale = std::clamp(scale, kMinRenderScale, kMaxRenderScale);
}

}  // namespace engine
