#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

namespace detail {
class TweenCore;
struct Liveness;
}  // namespace detail

// Runs every tween once a frame, after the updates and the waiting routines, in creation order.
class TweenManager final : public EngineSystem {
public:
    ~TweenManager() override;

    // The current engine's manager (made on first use); null without an engine.
    static TweenManager* Current();

    void AfterUpdate() override;
    // One step of every running tween: `dt` for scaled tweens, `unscaledDt` for those that ignore the
    // time scale. Tweens added during the step wait for the next one.
    void Update(float dt, float unscaledDt);

    void Add(std::shared_ptr<detail::TweenCore> tween);
    int KillTweensOf(const detail::Liveness* target, bool complete);
    // Root tweens and sequences that have not ended.
    size_t ActiveCount() const;

private:
    void Compact();

    std::vector<std::shared_ptr<detail::TweenCore>> _tweens;  // creation order
    bool _updating = false;
};

}  // namespace engine
