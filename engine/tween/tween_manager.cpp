#include "engine/tween/tween_manager.h"

#include <algorithm>

#include "engine/tween/tween_core.h"

namespace engine {

TweenManager::~TweenManager() {
    // The objects are gone by now: end every tween without running callbacks.
    for (const auto& t : _tweens) t->alive = false;
}

TweenManager* TweenManager::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->System<TweenManager>() : nullptr;
}

void TweenManager::AfterUpdate() {
    const TimeState& t = Engine::Current().time();
    Update(t.deltaTime, t.unscaledDeltaTime);
}

void TweenManager::Update(float dt, float unscaledDt) {
    _updating = true;
    const size_t n = _tweens.size();
    bool gone = false;
    for (size_t i = 0; i < n; ++i) {
        // The vector may grow while callbacks run; the tween itself stays where it is.
        detail::TweenCore* t = _tweens[i].get();
        if (t->alive && !t->nested()) t->Advance(t->ignoreTimeScale ? unscaledDt : dt);
        gone = gone || !t->alive || t->nested();
    }
    _updating = false;
    if (gone) Compact();
}

void TweenManager::Add(std::shared_ptr<detail::TweenCore> tween) {
    _tweens.push_back(std::move(tween));
}

int TweenManager::KillTweensOf(const detail::Liveness* target, bool complete) {
    if (!target) return 0;
    // Killing runs callbacks that may add tweens: find them all first, then kill.
    std::vector<std::shared_ptr<detail::TweenCore>> found;
    for (const auto& t : _tweens)
        if (t->alive && !t->nested() && t->HasTarget(target)) found.push_back(t);
    int killed = 0;
    for (const auto& t : found) {
        if (!t->alive) continue;  // a callback of an earlier one ended it
        t->Kill(complete);
        ++killed;
    }
    return killed;  // the list drops them at the next update
}

size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(std::count_if(_tweens.begin(), _tweens.end(), [](const auto& t) {
        return t->alive && !t->nested();
    }));
}

void TweenManager::Compact() {
    std::erase_if(_tweens, [](const auto& t) { return !t->alive || t->nested(); });
}

}  // namespace engine
