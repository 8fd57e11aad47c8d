/*
 * Keeps a dome's scale, radius and shader properties in step and plays its wall effects. Size
 * changes end in ApplyScaleToRadius, which updates the radius and the material and then announces
 * the new size; until it has run once the radius is 0. When the player leaves, a marker slides
 * back to the wall and its arrival starts the ripple, or the ripple starts at once if there is no
 * marker. Effects are tweens that write material properties through WriteVector and WriteFloat.
 */
#include "world/dome/dome.h"

#include "actors/player/player_movement_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "framework/events/game_events.h"

ENGINE_REGISTER_COMPONENT(Dome);

namespace {
constexpr float kPlayerInsideMargin = 2.0f;
constexpr float kRippleDampSeconds = 3.0f;
constexpr float kSlideBackSeconds = 0.25f;
constexpr float kSlideBackPastWall = 0.1f;
}  // namespace

void Dome::Awake() {
    _domeRenderer = GetComponent<engine::Renderer>();
    const engine::Transform* parent = transform()->parent();
    // The centre given to the shader is the parent's position, or the origin for a dome without a
    // parent.
    const engine::Vector3 center = parent ? parent->position() : engine::Vector3{};
    WriteVector("_RipplePosition", {});
    WriteFloat("_RippleForce", idleRippleForce);
    WriteFloat("_RippleSpeed", rippleSpeed);
    WriteVector("_CenterPosition", center);
    WriteVector("_EffectorPosition", center);
}

void Dome::WriteVector(const char* property, engine::Vector3 value) {
    // Without a renderer or material the write is dropped, so size, radius and events still work
    // on a dome that has no look.
    if (!_domeRenderer) return;
    if (engine::Material* m = _domeRenderer->material()) m->SetVector(property, engine::Vector4(value, 0.0f));
}

void Dome::WriteFloat(const char* property, float value) {
    if (!_domeRenderer) return;
    if (engine::Material* m = _domeRenderer->material()) m->SetFloat(property, value);
}

void Dome::Initialize(float domeSize) { ChangeDomeSize(domeSize); }

void Dome::ChangeDomeSize(float size) {
    transform()->SetLocalScale({size, size, size});
    ApplyScaleToRadius();
}

void Dome::ApplyScaleToRadius() {
    // The scale is uniform, so x stands for all three axes: a size of 20 gives a radius of 10.
    const float scale = transform()->localScale().x;
    _domeRadius = scale * 0.5f;
    WriteFloat("_DomeRadius", _domeRadius);
    WriteFloat("_DomeScale", scale);
    // Set before the event, so listeners already see an initialized dome with its new radius.
    _isInitialized = true;
    Brindle::EventManager::Get<DomeSizeIncreased>().Execute(engine::Ref<Dome>(this));
}

// If this is the first sizing and it is eased, IsInitialized stays false until the growth ends.
void Dome::IncreaseDomeSize(float size, float duration) {
    if (duration <= 0.0f) {
        ChangeDomeSize(size);
        return;
    }
    // The radius keeps its old value until the growth ends: movement bounds change in one step.
    engine::Tween::Scale(transform(), engine::Vector3{size, size, size}, duration)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete(this, &Dome::ApplyScaleToRadius);
}

bool Dome::IsInsideDome(engine::Vector3 position, float offset) const {
    // With a radius of 10 and an offset of 1, a point 8.9 away is inside and one exactly 9 away is
    // not.
    return engine::Vector3::Distance(transform()->position(), position) < _domeRadius - offset;
}

bool Dome::IsPlayerInsideDome() const {
    if (!_playerT) return false;
    // Here the limit itself counts as inside: with a radius of 10 the player is inside up to and
    // including a distance of 8.
    return engine::Vector3::Distance(transform()->position(), _playerT->position()) <= _domeRadius - kPlayerInsideMargin;
}

void Dome::UpdateEffectorPosition(engine::Vector3 effectorPosition) { WriteVector("_EffectorPosition", effectorPosition); }

void Dome::Ripple(float passedDistanceRatio, engine::Vector3 ripplePosition) {
    // The old ripple is finished before the new values are written, because its completion resets
    // the ripple position and would otherwise wipe out the new one.
    if (_rippleDampingTween.IsActive()) _rippleDampingTween.Complete();
    // With the default maximum of 10, a ratio of 0.5 starts at force 5 and fades to the idle 0.25
    // over three seconds. The ratio is not clamped here.
    const float force = maxRippleForce * passedDistanceRatio;
    WriteVector("_RipplePosition", ripplePosition);
    WriteFloat("_RippleForce", force);
    _rippleDampingTween = engine::Tween::Value(force, idleRippleForce, kRippleDampSeconds,
                                               [this](float v) { WriteFloat("_RippleForce", v); }, this);
    _rippleDampingTween.OnComplete([this] { WriteVector("_RipplePosition", {}); }, this);
}

void Dome::PlayerLeftDome(engine::Vector3 effectorPosition, float distPassedRatio) {
    // Dropped at once, so IsPlayerInsideDome is false even while the marker is still sliding.
    _playerT.reset();
    if (!fakeEffector) {
        Ripple(distPassedRatio, effectorPosition);
        return;
    }
    fakeEffector->SetPosition(effectorPosition);
    const engine::Vector3 f = fakeEffector->position();
    const engine::Vector3 c = transform()->position();
    // Measured at ground height, so the contact point slides straight back toward the wall.
    const engine::Vector3 d{f.x - c.x, 0.0f - c.y, f.z - c.z};
    const float length = d.magnitude();
    // A contact point at the centre has no direction; the zero vector leaves the target where the
    // marker is, instead of dividing by zero.
    const engine::Vector3 n = length > 0.00001f ? d / length : engine::Vector3{};
    // With the centre at the origin, a radius of 10 and contact at x = 12, this is 2.1, so the
    // marker ends at 9.9, just inside the wall. Contact at x = 8 gives -1.9 and moves it outward
    // to the same 9.9.
    const float pullBack = length - _domeRadius + kSlideBackPastWall;
    const engine::Vector3 target = f - n * pullBack;
    _isFakeEffectorMoving = true;
    if (_fakeEffectorMoveTween.IsActive()) _fakeEffectorMoveTween.Complete();
    _fakeEffectorMoveTween = engine::Tween::Move(fakeEffector.get(), target, kSlideBackSeconds).SetEase(engine::Ease::Linear);
    _fakeEffectorMoveTween.OnComplete(
        [this, distPassedRatio] {
            _isFakeEffectorMoving = false;
            // The marker is checked again because it may have been destroyed during the slide.
            if (fakeEffector) Ripple(distPassedRatio, fakeEffector->position());
        },
        this);
}

void Dome::StartShockwave(engine::Vector3 pos) {
    WriteVector("_ShockwaveOrigin", pos);
    // The running wave is dropped without being completed, so two tweens never write the progress
    // at once and the new wave starts from 0.
    if (_shockWaveTween.IsActive()) _shockWaveTween.Kill(false);
    WriteFloat("_ShockwaveProgress", 0.0f);
    _shockWaveTween = engine::Tween::Value(0.0f, 2.0f, shockwaveEffectDuration,
                                           [this](float v) { WriteFloat("_ShockwaveProgress", v); }, this)
                          .SetEase(engine::Ease::Linear);
}

void Dome::SetPlayerTransform(engine::Transform* player) { _playerT = player; }

void Dome::SetRenderersActive(bool value) {
    for (auto& r : domeRenderers)
        if (r) r->SetEnabled(value);
}

void Dome::LateUpdate() {
    // Outside a slide, the property keeps what UpdateEffectorPosition last wrote.
    if (_isFakeEffectorMoving && fakeEffector) WriteVector("_EffectorPosition", fakeEffector->position());
}

void Dome::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    auto* movement = other->GetComponent<PlayerMovementController>();
    // Colliders without a PlayerMovementController enter without raising the event.
    if (!movement) return;
    PlayerEnteredDome.Raise();
    movement->ChangeDome(this);
}
