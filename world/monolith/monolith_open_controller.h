/*
 * Holds the scene parts, timings and state for opening a monolith. A caller uses OpenMonolith and,
 * for the animated way, waits for MonolithOpened to learn that the swing is over. The three
 * durations follow one another, so together they give the length of the opening.
 */
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"

// The monolith's opening: the artifact grows inside, the glow lights up, the stone shakes and its
// two halves swing apart.
class MonolithOpenController : public engine::Component {
public:
    static constexpr const char* kGrowAmount = "_GrowAmount";
    // The glow's material slot.
    static constexpr int kGlowSlot = 1;

    // The left half turns to openRotation and the right half to its negation, both as local
    // rotations: {0, 60, 0} gives 60 and -60 degrees.
    engine::Ref<engine::Transform> leftPart;
    engine::Ref<engine::Transform> rightPart;
    // Needs at least two materials, as the glow sits in slot 1; with fewer, writing the glow does
    // nothing.
    engine::Ref<engine::MeshRenderer> glowPartRenderer;
    engine::Ref<engine::Transform> monolithModel;
    // Scaled up to 1 from whatever scale the scene gives it, so it has to start small for the
    // growth to show.
    engine::Ref<engine::Transform> fakeArtifact;
    float artifactScaleDuration = 0.5f;
    float lightUpDuration = 1.5f;
    float openDuration = 2.0f;
    engine::Vector3 openRotation{0, 0, 0};
    // Stops emitting when the animated opening begins; particles already in the air may fade out.
    engine::Ref<engine::ParticleSystem> monolithParticle;
    // Switched on once the glow has reached full strength, as the halves begin to move.
    engine::Ref<engine::GameObject> monolithOpenParticle;

    static void Describe(engine::Settings<MonolithOpenController>& s) {
        s.Field("leftPart", &MonolithOpenController::leftPart);
        s.Field("rightPart", &MonolithOpenController::rightPart);
        s.Field("glowPartRenderer", &MonolithOpenController::glowPartRenderer);
        s.Field("monolithModel", &MonolithOpenController::monolithModel);
        s.Field("fakeArtifact", &MonolithOpenController::fakeArtifact);
        s.Field("artifactScaleDuration", &MonolithOpenController::artifactScaleDuration);
        s.Field("lightUpDuration", &MonolithOpenController::lightUpDuration);
        s.Field("openDuration", &MonolithOpenController::openDuration);
        s.Field("openRotation", &MonolithOpenController::openRotation);
        s.Field("monolithParticle", &MonolithOpenController::monolithParticle);
        s.Field("monolithOpenParticle", &MonolithOpenController::monolithOpenParticle);
    }

    // Raised when the animated opening has ended.
    engine::Event<> MonolithOpened;

    // With withAnim false the final pose is set before the call returns, and MonolithOpened is not
    // raised.
    void OpenMonolith(bool withAnim);
    // A developer's check of the animated opening.
    void OpenMonolithTest() { OpenMonolith(true); }

    float GlowAmount() const;

    void Awake() override;

private:
    void WriteGlow(float amount);
    void OnOpenSequenceEnded() { MonolithOpened.Raise(); }

    // Kept as a member so that a new opening can kill the one still running.
    engine::Sequence _openSequence;
};
