/*
 * Shows one cost on a pad and animates the pickups that fly to it. The owning pad sets text,
 * sprite, visibility and row position, and passes each spawned pickup to CreateResource. That
 * method takes over returning the pickup when its flight completes, and then may trigger the punch
 * and vibration.
 */
#include "world/unlock/unlock_area_resource_point.h"

#include <cmath>

#include "economy/transfer/resource_visuals.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/type_info.h"
#include "services/haptics/game_vibration_manager.h"

ENGINE_REGISTER_COMPONENT(Misc::UnlockAreaResourcePoint);

namespace Misc {

namespace {

// A rotation drawn evenly over all orientations.
engine::Quaternion RandomRotation() {
    // The squares of a and b add up to 1, which makes the result a unit quaternion: u1 = 0.25
    // gives 0.75 + 0.25. It relies on u1 staying within 0 to 1, or a square root would be
    // undefined.
    const float u1 = engine::Random::value();
    const float u2 = engine::Random::value() * 6.2831853f;
    const float u3 = engine::Random::value() * 6.2831853f;
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return {a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)};
}

}  // namespace

void UnlockAreaResourcePoint::Awake() { _parent = transform()->parent(); }

void UnlockAreaResourcePoint::SetRemainText(const std::string& text) {
    if (auto* t = remainingAmountText.get()) t->SetText(text);
}

void UnlockAreaResourcePoint::SetResourceSprite(engine::AssetRef<engine::Sprite> sprite) {
    if (auto* r = resourceTypeRenderer.get()) r->SetSprite(std::move(sprite));
}

void UnlockAreaResourcePoint::SetVisibility(bool visible) { gameObject()->SetActive(visible); }

void UnlockAreaResourcePoint::MoveResourcePoint(float targetPos) {
    // Costs can complete in quick succession, so an unfinished slide is dropped and the new one
    // starts from wherever the marker is.
    _moveTween.Kill();
    _moveTween = engine::Tween::LocalMoveZ(transform(), targetPos, 0.2f);
}

void UnlockAreaResourcePoint::CreateResource(engine::GameObject* pickup, bool vibrateAndPunch) {
    if (!pickup) return;
    engine::Transform* t = pickup->transform();
    const float rise = engine::Random::Range(5.0f, 7.0f);
    const engine::Quaternion turn = RandomRotation();
    // The target is read once, so a marker that slides during the flight does not redirect the
    // pickup.
    const engine::Vector3 target = transform()->position();
    // The flight lasts a second, 0.5 up and 0.5 across, and either object may be gone by then; the
    // callback therefore checks both references.
    engine::Ref<engine::GameObject> flying = pickup;
    engine::Ref<UnlockAreaResourcePoint> self = this;
    engine::Sequence::Create()
        .Append(engine::Tween::MoveY(t, t->position().y + rise, 0.5f))
        .Join(engine::Tween::Rotate(t, turn, 0.5f))
        .Append(engine::Tween::Move(t, target, 0.5f))
        .Join(engine::Tween::Rotate(t, engine::Quaternion::identity(), 0.5f))
        .OnComplete(
            [flying, self, vibrateAndPunch] {
                if (auto* p = flying.get()) ResourceVisuals::Despawn(p);
                if (!vibrateAndPunch) return;
                if (auto* me = self.get()) me->Punch();
            },
            pickup);
}

void UnlockAreaResourcePoint::Punch() {
    // Finishing the earlier punch first keeps the new one from starting at a half-punched scale,
    // which could leave the parent at the wrong size.
    _punchTween.Complete();
    if (auto* parent = _parent.get()) _punchTween = engine::Tween::PunchScale(parent, {0.1f, 0.1f, 0.1f}, 0.1f, 10, 1.0f);
    GameVibrationManager::Instance()->Vibrate(VibrationType::LightImpact);
}

}  // namespace Misc
