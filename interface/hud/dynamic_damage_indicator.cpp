/*
 * Moves four edge images between their rest position at zero and a slid-in position one size away.
 * A hit starts a short tween on each edge, and Update then eases the edges back toward zero when
 * the setting allows it. A reset returns them at once or by a slower tween. The anchored positions
 * are the only state, so a new hit starts from wherever an edge stands.
 */
#include "interface/hud/dynamic_damage_indicator.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/ui/rect_transform.h"

namespace Brindle::UIManager::Utilities {

ENGINE_REGISTER_COMPONENT(DynamicDamageIndicator);

namespace {

constexpr float kHitDuration = 0.1f;
constexpr float kResetDuration = 0.5f;

engine::RectTransform* RectOf(const engine::Ref<engine::Image>& image) {
    return image ? image->rectTransform() : nullptr;
}

// Ends the edge's running tween first, so that two slides don't pull the same position toward
// different targets. The last argument snaps the motion to whole units.
void SlideTo(engine::RectTransform* rt, engine::Vector2 target, float duration) {
    if (!rt) return;
    engine::Tween::KillTweensOf(rt);
    engine::Tween::AnchorPos(rt, target, duration, true);
}

}  // namespace

void DynamicDamageIndicator::Start() { ResetDamageIndicators(false); }

void DynamicDamageIndicator::OnDamageReceived() {
    const float s = damageIndicatorSize;
    // Below a fraction of 1 this is the near bound of the slide: size 250 and fraction 0.4 give
    // 100, so the top edge is held between -250 and -100. Above 1 it becomes the far bound, which
    // is why hold sorts its bounds; std::clamp is undefined when low exceeds high.
    const float m = s * damageIndicatorMinIncreasePercentage;
    // The bounds as the held range, whichever of s and m is larger.
    auto hold = [](float v, float a, float b) { return std::clamp(v, std::min(a, b), std::max(a, b)); };
    if (auto* rt = RectOf(topDamageIndicator)) {
        const engine::Vector2 p = rt->anchoredPosition();
        // Top and right move in the negative direction, bottom and left in the positive. From rest
        // at 0 the target is -250; a second hit at -250 aims for -500 and is held at -250.
        SlideTo(rt, {p.x, hold(p.y - s, -s, -m)}, kHitDuration);
    }
    if (auto* rt = RectOf(bottomDamageIndicator)) {
        const engine::Vector2 p = rt->anchoredPosition();
        SlideTo(rt, {p.x, hold(p.y + s, m, s)}, kHitDuration);
    }
    if (auto* rt = RectOf(leftDamageIndicator)) {
        const engine::Vector2 p = rt->anchoredPosition();
        SlideTo(rt, {hold(p.x + s, m, s), p.y}, kHitDuration);
    }
    if (auto* rt = RectOf(rightDamageIndicator)) {
        const engine::Vector2 p = rt->anchoredPosition();
        SlideTo(rt, {hold(p.x - s, -s, -m), p.y}, kHitDuration);
    }
}

void DynamicDamageIndicator::Update() {
    if (!canUpdateDamageIndicatorPositions) return;
    engine::RectTransform* top = RectOf(topDamageIndicator);
    // The top edge speaks for all four, as a hit moves them together. Once it is back at zero, or
    // has no image, none of them is moved.
    if (!top || !(top->anchoredPosition().y < 0.0f)) return;
    const float t = std::clamp(engine::Time::deltaTime(), 0.0f, 1.0f);
    for (const auto* image : {&topDamageIndicator, &bottomDamageIndicator, &leftDamageIndicator, &rightDamageIndicator}) {
        if (engine::RectTransform* rt = RectOf(*image)) {
            const engine::Vector2 p = rt->anchoredPosition();
            // Covers a share of the remaining distance equal to the frame time: at 0.02 s, -250
            // becomes -245. The return slows as it nears zero, and the clamp on t prevents
            // overshoot after a long frame.
            rt->SetAnchoredPosition(p + (engine::Vector2(0.0f, 0.0f) - p) * t);
        }
    }
}

void DynamicDamageIndicator::ResetDamageIndicators(bool withAnimation) {
    for (const auto* image : {&topDamageIndicator, &bottomDamageIndicator, &leftDamageIndicator, &rightDamageIndicator}) {
        engine::RectTransform* rt = RectOf(*image);
        if (!rt) continue;
        if (withAnimation) {
            SlideTo(rt, {0.0f, 0.0f}, kResetDuration);
        } else {
            // A slide still running would overwrite the position set below.
            engine::Tween::KillTweensOf(rt);
            rt->SetAnchoredPosition({0.0f, 0.0f});
        }
    }
}

}  // namespace Brindle::UIManager::Utilities
