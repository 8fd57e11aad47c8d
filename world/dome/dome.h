#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween.h"

// The protective sphere of a dome area. Owns the dome's size (its uniform scale) and radius (half of
// it), grows it at once or eased, tells everyone when a size was set, and drives the dome's look:
// where the player presses on the wall, the ripple of a break-through, the shock wave on entry.
class Dome : public engine::Component {
public:
    int domeId = 0;
    float rippleSpeed = 3.0f;
    float maxRippleForce = 10.0f;
    float idleRippleForce = 0.25f;
    engine::Ref<engine::Transform> fakeEffector;
    float shockwaveEffectDuration = 2.0f;
    bool sendEnteredEvent = false;
    std::vector<engine::Ref<engine::MeshRenderer>> domeRenderers;

    static void Describe(engine::Settings<Dome>& s) {
        s.Field("domeId", &Dome::domeId);
        s.Field("rippleSpeed", &Dome::rippleSpeed);
        s.Field("maxRippleForce", &Dome::maxRippleForce);
        s.Field("idleRippleForce", &Dome::idleRippleForce);
        s.Field("fakeEffector", &Dome::fakeEffector);
        s.Field("shockwaveEffectDuration", &Dome::shockwaveEffectDuration);
        s.Field("sendEnteredEvent", &Dome::sendEnteredEvent);
        s.Field("domeRenderers", &Dome::domeRenderers);
    }

    // Raised when the player walks into the dome, before the player's movement is told.
    engine::Event<> PlayerEnteredDome;

    int DomeId() const { return domeId; }
    float DomeRadius() const { return _domeRadius; }
    bool IsInitialized() const { return _isInitialized; }
    bool SendEnteredEvent() const { return sendEnteredEvent; }

    // Sets the size at once.
    void Initialize(float domeSize);
    void ChangeDomeSize(float size);
    // At once for a duration of 0 or less; else eased, with the radius kept until the end.
    void IncreaseDomeSize(float size, float duration);
    // Strictly closer to the centre than the radius minus the offset.
    bool IsInsideDome(engine::Vector3 position, float offset) const;
    bool IsPlayerInsideDome() const;
    void UpdateEffectorPosition(engine::Vector3 effectorPosition);
    void Ripple(float passedDistanceRatio, engine::Vector3 ripplePosition);
    void PlayerLeftDome(engine::Vector3 effectorPosition, float distPassedRatio);
    void StartShockwave(engine::Vector3 pos);
    void SetPlayerTransform(engine::Transform* player);
    void SetRenderersActive(bool value);
    void SetId(int id) { domeId = id; }

    void Awake() override;
    // After the tweens moved, so the shader sees where the sliding marker is now.
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void ApplyScaleToRadius();
    void WriteVector(const char* property, engine::Vector3 value);
    void WriteFloat(const char* property, float value);

    // The renderer whose own material copy carries the dome's look.
    engine::Ref<engine::Renderer> _domeRenderer;
    float _domeRadius = 0.0f;
    bool _isInitialized = false;
    engine::Ref<engine::Transform> _playerT;
    bool _isFakeEffectorMoving = false;
    engine::Tween _rippleDampingTween;
    engine::Tween _fakeEffectorMoveTween;
    engine::Tween _shockWaveTween;
};
