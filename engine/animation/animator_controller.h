#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/enum_names.h"
#include "engine/core/settings.h"

namespace engine {

// The id of a parameter or state name (32-bit FNV-1a), the same in every run.
constexpr int AnimatorHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// A moment of a clip, as a fraction of its length (0 at the start, 1 at the end), that sends its
// message to the components of the animated object ("Attack", "Revive", "extract").
struct AnimationEvent {
    float time = 0.0f;
    std::string message{};

    static void Describe(Settings<AnimationEvent>& s) {
        s.Field("time", &AnimationEvent::time);
        s.Field("message", &AnimationEvent::message);
    }
};

// A named piece of animation: only its length, whether it loops and its events matter here (the
// window poses models by clip name and time).
struct AnimationClip {
    std::string name{};
    float length = 1.0f;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events{};

    static void Describe(Settings<AnimationClip>& s) {
        s.Field("name", &AnimationClip::name);
        s.Field("length", &AnimationClip::length);
        s.Field("loop", &AnimationClip::loop);
        s.Field("events", &AnimationClip::events);
    }
};

enum class AnimatorParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };
// If / IfNot test a bool or trigger; Greater / Less a float or int; Equals / NotEqual an int.
enum class AnimatorConditionMode { If = 0, IfNot = 1, Greater = 2, Less = 3, Equals = 4, NotEqual = 5 };

}  // namespace engine

ENGINE_ENUM_NAMES(engine::AnimatorParameterType, {engine::AnimatorParameterType::Float, "Float"},
                  {engine::AnimatorParameterType::Int, "Int"}, {engine::AnimatorParameterType::Bool, "Bool"},
                  {engine::AnimatorParameterType::Trigger, "Trigger"});
ENGINE_ENUM_NAMES(engine::AnimatorConditionMode, {engine::AnimatorConditionMode::If, "If"},
                  {engine::AnimatorConditionMode::IfNot, "IfNot"}, {engine::AnimatorConditionMode::Greater, "Greater"},
                  {engine::AnimatorConditionMode::Less, "Less"}, {engine::AnimatorConditionMode::Equals, "Equals"},
                  {engine::AnimatorConditionMode::NotEqual, "NotEqual"});

namespace engine {

struct AnimatorParameter {
    std::string name{};
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;

    static void Describe(Settings<AnimatorParameter>& s) {
        s.Field("name", &AnimatorParameter::name);
        s.Field("type", &AnimatorParameter::type);
        s.Field("defaultFloat", &AnimatorParameter::defaultFloat);
        s.Field("defaultInt", &AnimatorParameter::defaultInt);
        s.Field("defaultBool", &AnimatorParameter::defaultBool);
    }
};

struct AnimatorCondition {
    std::string parameter{};
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;

    static void Describe(Settings<AnimatorCondition>& s) {
        s.Field("parameter", &AnimatorCondition::parameter);
        s.Field("mode", &AnimatorCondition::mode);
        s.Field("threshold", &AnimatorCondition::threshold);
    }
};

// A move from one state (or from any state) to another when every condition holds and, with an exit
// time, once the state has played that fraction of its clip. Triggers it tests are used up when it
// is taken. It switches at once (no blending).
struct AnimatorTransition {
    static constexpr const char* kAnyState = "AnyState";

    std::string from{};  // a state of the layer, or "AnyState"
    std::string to{};
    std::vector<AnimatorCondition> conditions{};
    bool hasExitTime = false;
    float exitTime = 1.0f;
    bool canTransitionToSelf = false;  // for "AnyState": may re-enter the state it is in

    static void Describe(Settings<AnimatorTransition>& s) {
        s.Field("from", &AnimatorTransition::from);
        s.Field("to", &AnimatorTransition::to);
        s.Field("conditions", &AnimatorTransition::conditions);
        s.Field("hasExitTime", &AnimatorTransition::hasExitTime);
        s.Field("exitTime", &AnimatorTransition::exitTime);
        s.Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
    }
};

struct AnimatorState {
    std::string name{};
    std::string clip{};  // a clip of the controller by name; empty: a state without animation
    float speed = 1.0f;
    std::string speedParameter{};  // a float parameter multiplying the speed (negative plays backwards)

    static void Describe(Settings<AnimatorState>& s) {
        s.Field("name", &AnimatorState::name);
        s.Field("clip", &AnimatorState::clip);
        s.Field("speed", &AnimatorState::speed);
        s.Field("speedParameter", &AnimatorState::speedParameter);
    }
};

// A state machine of its own with a weight. The first layer is the base one: its weight is always 1.
struct AnimatorLayer {
    std::string name{};
    float defaultWeight = 0.0f;
    std::string defaultState{};  // empty: the first state
    std::vector<AnimatorState> states{};
    std::vector<AnimatorTransition> transitions{};  // tried in order, "AnyState" ones first

    static void Describe(Settings<AnimatorLayer>& s) {
        s.Field("name", &AnimatorLayer::name);
        s.Field("defaultWeight", &AnimatorLayer::defaultWeight);
        s.Field("defaultState", &AnimatorLayer::defaultState);
        s.Field("states", &AnimatorLayer::states);
        s.Field("transitions", &AnimatorLayer::transitions);
    }
};

// An animator's data asset: parameters, clips, and layers of states and transitions.
struct AnimatorController {
    std::string name{};
    std::vector<AnimatorParameter> parameters{};
    std::vector<AnimationClip> clips{};
    std::vector<AnimatorLayer> layers{};

    static void Describe(Settings<AnimatorController>& s) {
        s.Field("name", &AnimatorController::name);
        s.Field("parameters", &AnimatorController::parameters);
        s.Field("clips", &AnimatorController::clips);
        s.Field("layers", &AnimatorController::layers);
    }

    const AnimationClip* FindClip(const std::string& clipName) const;
    const AnimatorParameter* FindParameter(const std::string& parameterName) const;
    // Every mistake an animator would have to skip, each saying where ("layers/0/transitions/2: ...").
    std::vector<std::string> Validate() const;
};

// A clip of the base controller replaced by another wherever a state plays it.
struct AnimationClipOverride {
    std::string original{};
    AnimationClip clip;

    static void Describe(Settings<AnimationClipOverride>& s) {
        s.Field("original", &AnimationClipOverride::original);
        s.Field("clip", &AnimationClipOverride::clip);
    }
};

// The same state machine with some clips swapped (a weapon's attack swing).
struct AnimatorOverrideController {
    std::string name{};
    AssetRef<AnimatorController> controller;  // none: whatever controller the animator has
    std::vector<AnimationClipOverride> overrides{};

    static void Describe(Settings<AnimatorOverrideController>& s) {
        s.Field("name", &AnimatorOverrideController::name);
        s.Field("controller", &AnimatorOverrideController::controller);
        s.Field("overrides", &AnimatorOverrideController::overrides);
    }

    // The replacement for a clip, or null when it is not replaced.
    const AnimationClip* Find(const std::string& original) const;
};

}  // namespace engine
