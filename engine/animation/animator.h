#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/render/live_components.h"

namespace engine {

// What a layer is playing.
struct AnimatorStateInfo {
    std::string name;  // empty when the layer has no state
    int nameHash = 0;
    std::string clip;  // the clip in force, after overrides
    float length = 0.0f;
    // Fraction of the clip played; a looping clip counts on past 1 (2.5 is half-way through the third pass).
    float normalizedTime = 0.0f;
    float speed = 0.0f;  // effective: animator, state and speed parameter together
    bool loop = false;
};

// Runs a controller's state machines on an object: parameters set by the game (by name, or by the
// id of AnimatorHash / StringToHash) drive transitions between states; each state plays a clip for
// its length; clip events send their message to the object's enabled components (OnMessage), in
// component order, after every layer has stepped. Layers other than the base send events only while
// their weight is above 0.
//
// The engine steps animators once per frame after the updates, with scaled time. Deactivating the
// object puts states, parameters and weights back to the controller's defaults unless
// `keepStateOnDisable` is set. Names that do not exist, or of another type, log one warning each.
class Animator : public Component {
public:
    float speed = 1.0f;
    bool keepStateOnDisable = false;

    static void Describe(Settings<Animator>& s) {
        s.Field("controller", &Animator::_controller);
        s.Field("overrideController", &Animator::_override);
        s.Field("speed", &Animator::speed);
        s.Field("keepStateOnDisable", &Animator::keepStateOnDisable);
    }

    static constexpr int StringToHash(std::string_view name) { return AnimatorHash(name); }

    const AssetRef<AnimatorController>& controller() const { return _controller; }
    // Starts the new controller from its defaults.
    void SetController(AssetRef<AnimatorController> controller);
    const AssetRef<AnimatorOverrideController>& overrideController() const { return _override; }
    // Swaps clips by name and keeps states and parameters; an override built on another controller
    // switches to that controller first. None goes back to the plain clips.
    void SetOverrideController(AssetRef<AnimatorOverrideController> overrides);
    bool hasController() const { return static_cast<bool>(_controller); }

    void SetBool(const std::string& name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(const std::string& name);
    bool GetBool(int id);
    void SetInteger(const std::string& name, int value);
    void SetInteger(int id, int value);
    int GetInteger(const std::string& name);
    int GetInteger(int id);
    void SetFloat(const std::string& name, float value);
    void SetFloat(int id, float value);
    float GetFloat(const std::string& name);
    float GetFloat(int id);
    // A trigger stays set until a transition that tests it is taken, or until reset.
    void SetTrigger(const std::string& name);
    void SetTrigger(int id);
    void ResetTrigger(const std::string& name);
    void ResetTrigger(int id);
    bool HasParameter(const std::string& name);

    int layerCount();
    // -1 when there is no such layer.
    int GetLayerIndex(const std::string& name);
    std::string GetLayerName(int layer);
    float GetLayerWeight(int layer);
    // Held to [0, 1]; the base layer stays at 1.
    void SetLayerWeight(int layer, float weight);

    AnimatorStateInfo GetCurrentStateInfo(int layer);
    // Jumps a layer to a state at a normalized time (its events from that moment on fire). A negative
    // time starts it from the beginning, or from the end when it plays backwards.
    void Play(const std::string& state, int layer = 0, float normalizedTime = -1.0f);

    // One step of every layer; the engine calls it each frame.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Param {
        std::string name;
        int hash = 0;
        AnimatorParameterType type = AnimatorParameterType::Bool;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Condition {
        int param = -1;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0.0f;
    };
    struct Transition {
        int from = -1;  // -1: any state
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.0f;
        bool canTransitionToSelf = false;
    };
    struct State {
        std::string name;
        int hash = 0;
        std::string clip;
        float speed = 1.0f;
        int speedParam = -1;
    };
    struct Layer {
        std::string name;
        float weight = 0.0f;
        float defaultWeight = 0.0f;
        std::vector<State> states;
        std::vector<Transition> transitions;
        int defaultState = 0;
        int state = -1;
        float normalized = 0.0f;
        float played = 0.0f;  // fraction of the clip played since the state was entered, for exit times
        bool fresh = true;  // just entered: events at the very moment it starts still fire
    };
    struct PendingEvent {
        float at;  // order within a layer's step
        std::string message;
    };

    bool Bound();
    void Bind();
    void ResetToDefaults();
    Param* FindParam(int hash, const std::string& label, AnimatorParameterType wanted);
    void Enter(Layer& layer, int state, float normalizedTime);
    const AnimationClip* ClipOf(const State& s) const;
    float EffectiveSpeed(const State& s) const;
    bool Holds(const Transition& t, const Layer& layer) const;
    void CollectEvents(const AnimationClip& clip, float from, float to, bool fresh,
                       std::vector<PendingEvent>& out) const;
    bool CheckLayer(int layer);
    void WarnOnce(const std::string& key, const std::string& message);

    AssetRef<AnimatorController> _controller;
    AssetRef<AnimatorOverrideController> _override;
    const AnimatorController* _boundTo = nullptr;
    std::vector<Param> _params;
    std::vector<Layer> _layers;
    std::set<std::string> _warned;
};

// Steps the enabled animators once per frame, after the updates and tweens, before the late updates.
class AnimatorSystem : public EngineSystem {
public:
    int order() const override { return 100; }
    void AfterUpdate() override;
    void Add(Animator* a) { _animators.Add(a); }
    void Remove(Animator* a) { _animators.Remove(a); }

private:
    LiveComponents<Animator> _animators;
};

}  // namespace engine
