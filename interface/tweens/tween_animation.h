#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "engine/tween/tween.h"

// A small animation designers attach to an object (icons, hands, pickups, buttons): one tween sequence
// on a target transform, started, restarted and stopped by a TweenController.
class TweenAnimation : public engine::Component {
public:
    engine::Sequence sequence;
    engine::Ref<engine::Transform> target;
    // Raised by animations that end (only the scale-up does).
    engine::Event<> AnimCompleted;

    static void Describe(engine::Settings<TweenAnimation>&) {}

    // Records the target and builds the sequence.
    virtual void StartAnimation(engine::Transform* animationTarget) = 0;
    // Puts the target back to the rest state; nothing before a target was recorded.
    virtual void Reset() = 0;

    // Kills the sequence without completing it, then resets when asked.
    void StopAnimation(bool reset);
    void InvokeAnimCompleted() { AnimCompleted.Raise(); }
};

enum class RotateAxis : int { XAxis = 0, YAxis = 1, ZAxis = 2 };

ENGINE_ENUM_NAMES(RotateAxis, {RotateAxis::XAxis, "XAxis"}, {RotateAxis::YAxis, "YAxis"},
                  {RotateAxis::ZAxis, "ZAxis"});

// Turns endlessly about one axis, one full turn per `duration`.
class ContinuousRotateAnimation : public TweenAnimation {
public:
    float duration = 0.0f;
    RotateAxis axisToRotate = RotateAxis::XAxis;

    static void Describe(engine::Settings<ContinuousRotateAnimation>& s) {
        s.Field("duration", &ContinuousRotateAnimation::duration);
        s.Field("axisToRotate", &ContinuousRotateAnimation::axisToRotate);
    }

    void StartAnimation(engine::Transform* animationTarget) override;
    void Reset() override;

private:
    engine::Vector3 _initialEuler;
};

// Rocks back and forth about one axis to `rotateAmount` degrees.
class RotateUpDownAnimation : public TweenAnimation {
public:
    float duration = 0.0f;
    float rotateAmount = 0.0f;
    RotateAxis axisToRotate = RotateAxis::XAxis;

    static void Describe(engine::Settings<RotateUpDownAnimation>& s) {
        s.Field("duration", &RotateUpDownAnimation::duration);
        s.Field("rotateAmount", &RotateUpDownAnimation::rotateAmount);
        s.Field("axisToRotate", &RotateUpDownAnimation::axisToRotate);
    }

    void StartAnimation(engine::Transform* animationTarget) override;
    void Reset() override;

private:
    engine::Vector3 _initialEuler;
};

// The tapping hand of the quest reward: grows and turns back and forth.
class QuestRewardHandAnimation : public TweenAnimation {
public:
    float animDuration = 1.0f;
    float scaleUpAmount = 1.1f;
    engine::Vector3 rotation;

    static void Describe(engine::Settings<QuestRewardHandAnimation>& s) {
        s.Field("animDuration", &QuestRewardHandAnimation::animDuration);
        s.Field("scaleUpAmount", &QuestRewardHandAnimation::scaleUpAmount);
        s.Field("rotation", &QuestRewardHandAnimation::rotation);
    }

    void StartAnimation(engine::Transform* animationTarget) override;
    void Reset() override;
};

// Grows from nothing once, then raises AnimCompleted.
class ScaleUpAnimation : public TweenAnimation {
public:
    float scaleUpAmount = 1.0f;
    float duration = 0.75f;

    static void Describe(engine::Settings<ScaleUpAnimation>& s) {
        s.Field("scaleUpAmount", &ScaleUpAnimation::scaleUpAmount);
        s.Field("duration", &ScaleUpAnimation::duration);
    }

    void StartAnimation(engine::Transform* animationTarget) override;
    void Reset() override;
};

// Breathes between scale 1 and 1.1 forever.
class ScaleUpDownAnimation : public TweenAnimation {
public:
    static void Describe(engine::Settings<ScaleUpDownAnimation>&) {}

    void StartAnimation(engine::Transform* animationTarget) override;
    void Reset() override;
};
