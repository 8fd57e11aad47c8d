/*
 * Plays state machines built from a controller asset, one current state per layer. Binding copies
 * the asset into runtime parameters, states and transitions linked by index, and happens lazily,
 * so the public calls check it first. Game code sets parameters; once per update AnimatorSystem
 * calls Advance, which moves each layer's time, gathers clip events, takes at most one transition
 * per layer and only then sends the event messages. All layers share one parameter list. Pointers
 * and indices into the runtime copies last only until the next bind.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator);

namespace {
// A clip shorter than this many loops per frame is content gone wrong; its events fire this often at most.
constexpr int kMaxLoopsPerStep = 16;

// Labels a parameter known only by its hash, both in the warning text and in the key that keeps it
// from repeating.
std::string IdLabel(int id) { return "#" + std::to_string(id); }
}  // namespace

// ---- binding ----

bool Animator::Bound() {
    // Losing the controller while bound drops the runtime copies, so no call works on states whose
    // asset has gone.
    if (!_controller) {
        if (_boundTo) {
            _boundTo = nullptr;
            _params.clear();
            _layers.clear();
        }
        return false;
    }
    // Compares identity only: a controller edited in place is not bound again until SetController
    // clears _boundTo.
    if (_boundTo != _controller.get()) Bind();
    return true;
}

void Animator::Bind() {
    const AnimatorController& c = *_controller;
    _boundTo = &c;
    _params.clear();
    _layers.clear();
    // Errors are logged but do not stop the bind; the loops below leave out the entries they
    // cannot use.
    for (const std::string& e : c.Validate())
        Log::Error("Animator on '{}': controller '{}': {}", name(), c.name, e);

    for (const AnimatorParameter& p : c.parameters) {
        if (p.name.empty()) continue;
        const int hash = AnimatorHash(p.name);
        // Lookups go by hash, so of two parameters with equal hashes only the first is kept.
        if (std::any_of(_params.begin(), _params.end(), [hash](const Param& q) { return q.hash == hash; })) continue;
        _params.push_back({p.name, hash, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    }
    auto paramIndex = [this](const std::string& n) {
        const int hash = AnimatorHash(n);
        for (size_t i = 0; i < _params.size(); ++i)
            if (_params[i].hash == hash) return static_cast<int>(i);
        return -1;
    };

    for (const AnimatorLayer& l : c.layers) {
        Layer layer;
        layer.name = l.name;
        // The first layer gets full weight whatever the asset says; the others are clamped to
        // 0..1.
        layer.defaultWeight = _layers.empty() ? 1.0f : Mathf::Clamp01(l.defaultWeight);
        for (const AnimatorState& s : l.states) {
            // The any-state name is reserved for transitions, so a real state may not carry it.
            // Among duplicates the first wins, as in the parameter list.
            if (s.name.empty() || s.name == AnimatorTransition::kAnyState) continue;
            if (std::any_of(layer.states.begin(), layer.states.end(),
                            [&s](const State& o) { return o.name == s.name; }))
                continue;
            State st{s.name, AnimatorHash(s.name), s.clip, s.speed, -1};
            const int sp = s.speedParameter.empty() ? -1 : paramIndex(s.speedParameter);
            // Only a Float can scale speed. Otherwise the index stays -1 and EffectiveSpeed skips
            // the factor.
            if (sp >= 0 && _params[static_cast<size_t>(sp)].type == AnimatorParameterType::Float) st.speedParam = sp;
            layer.states.push_back(std::move(st));
        }
        auto stateIndex = [&layer](const std::string& n) {
            for (size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].name == n) return static_cast<int>(i);
            return -1;
        };
        // An unknown default gives -1, which max turns into 0, the first state. A layer without
        // states also gets 0 here; ResetToDefaults checks for that before using it.
        layer.defaultState = l.defaultState.empty() ? 0 : std::max(stateIndex(l.defaultState), 0);
        // Transitions the validation faulted are left out; "AnyState" ones are tried first.
        std::vector<Transition> any, own;
        for (const AnimatorTransition& t : l.transitions) {
            Transition rt;
            // -1 stands for any state, but is also what a failed lookup returns, so the check
            // below compares the name again to tell them apart.
            rt.from = t.from == AnimatorTransition::kAnyState ? -1 : stateIndex(t.from);
            rt.to = stateIndex(t.to);
            if ((rt.from < 0 && t.from != AnimatorTransition::kAnyState) || rt.to < 0) continue;
            // With neither condition nor exit time the transition would hold on every step.
            if (t.conditions.empty() && !t.hasExitTime) continue;
            bool ok = true;
            // One unusable condition discards the whole transition; dropping just the condition
            // would let it fire more easily than the asset asks.
            for (const AnimatorCondition& cond : t.conditions) {
                const int p = paramIndex(cond.parameter);
                if (p < 0) {
                    ok = false;
                    break;
                }
                const AnimatorParameterType type = _params[static_cast<size_t>(p)].type;
                // If and IfNot need a Bool or Trigger, Greater and Less a Float or Int, and the
                // two equality modes an Int. Holds relies on this and does not check types again.
                const bool fits =
                    (cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot)
                        ? (type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger)
                    : (cond.mode == AnimatorConditionMode::Greater || cond.mode == AnimatorConditionMode::Less)
                        ? (type == AnimatorParameterType::Float || type == AnimatorParameterType::Int)
                        : type == AnimatorParameterType::Int;
                if (!fits) {
                    ok = false;
                    break;
                }
                rt.conditions.push_back({p, cond.mode, cond.threshold});
            }
            if (!ok) continue;
            rt.hasExitTime = t.hasExitTime;
            rt.exitTime = t.exitTime;
            rt.canTransitionToSelf = t.canTransitionToSelf;
            (rt.from < 0 ? any : own).push_back(std::move(rt));
        }
        // List order is priority, because Advance takes the first transition that holds. Within
        // each group the asset's order is kept.
        layer.transitions = std::move(any);
        layer.transitions.insert(layer.transitions.end(), own.begin(), own.end());
        _layers.push_back(std::move(layer));
    }
    ResetToDefaults();
}

void Animator::ResetToDefaults() {
    if (!_boundTo) return;
    const AnimatorController& c = *_boundTo;
    // Parameters go first: Enter below reads the effective speed, which may depend on a Float
    // parameter, to choose the end a state starts from.
    for (Param& p : _params) {
        const AnimatorParameter* d = c.FindParameter(p.name);
        p.f = d ? d->defaultFloat : 0.0f;
        p.i = d ? d->defaultInt : 0;
        p.b = d && d->defaultBool;
    }
    for (Layer& l : _layers) {
        l.weight = l.defaultWeight;
        if (l.states.empty()) {
            // -1 marks a layer with nothing to play; Advance and GetCurrentStateInfo skip it.
            l.state = -1;
            continue;
        }
        Enter(l, l.defaultState, -1.0f);
    }
}

void Animator::SetController(AssetRef<AnimatorController> controller) {
    _controller = std::move(controller);
    // Forces a fresh bind even for the same controller, which also resets parameters and states.
    _boundTo = nullptr;
    Bound();
}

void Animator::SetOverrideController(AssetRef<AnimatorOverrideController> overrides) {
    _override = std::move(overrides);
    // Switches only when the overrides are made for another controller. With the same one,
    // playback goes on and the new clips show at once, because ClipOf looks them up on each use.
    if (_override && _override->controller && _override->controller.get() != _controller.get())
        SetController(_override->controller);
}

void Animator::OnEnable() {
    Bound();
    Engine::Current().System<AnimatorSystem>().Add(this);
}

void Animator::OnDisable() {
    // The system is looked up without assuming it still exists. Once removed, the animator is no
    // longer advanced.
    if (auto* sys = Engine::Current().FindSystem<AnimatorSystem>()) sys->Remove(this);
    // Unless keepStateOnDisable is set, enabling again starts from the default states and
    // parameter values.
    if (!keepStateOnDisable) ResetToDefaults();
}

void Animator::WarnOnce(const std::string& key, const std::string& message) {
    // insert reports true only for a key not seen before, so a bad call made every frame logs a
    // single time.
    if (_warned.insert(key).second) Log::Warning("{}", message);
}

// ---- parameters ----

Animator::Param* Animator::FindParam(int hash, const std::string& label, AnimatorParameterType wanted) {
    // Returns null, with a warning, for no controller, an unknown hash or another type. Setters
    // then do nothing and getters give false or 0; there is no conversion, so SetFloat on an Int
    // parameter has no effect.
    if (!Bound()) {
        WarnOnce("no controller",
                 fmt::format("Animator on '{}' has no controller; parameter '{}' ignored.", name(), label));
        return nullptr;
    }
    for (Param& p : _params) {
        if (p.hash != hash) continue;
        if (p.type != wanted) {
            WarnOnce("type " + label, fmt::format("Animator on '{}': parameter '{}' is a {}, not a {}.", name(), label,
                                                  EnumName(p.type), EnumName(wanted)));
            return nullptr;
        }
        return &p;
    }
    WarnOnce("missing " + label, fmt::format("Animator on '{}': parameter '{}' does not exist.", name(), label));
    return nullptr;
}

void Animator::SetBool(const std::string& n, bool v) {
    if (Param* p = FindParam(AnimatorHash(n), n, AnimatorParameterType::Bool)) p->b = v;
}
void Animator::SetBool(int id, bool v) {
    if (Param* p = FindParam(id, IdLabel(id), AnimatorParameterType::Bool)) p->b = v;
}
bool Animator::GetBool(const std::string& n) {
    const Param* p = FindParam(AnimatorHash(n), n, AnimatorParameterType::Bool);
    return p && p->b;
}
bool Animator::GetBool(int id) {
    const Param* p = FindParam(id, IdLabel(id), AnimatorParameterType::Bool);
    return p && p->b;
}
void Animator::SetInteger(const std::string& n, int v) {
    if (Param* p = FindParam(AnimatorHash(n), n, AnimatorParameterType::Int)) p->i = v;
}
void Animator::SetInteger(int id, int v) {
    if (Param* p = FindParam(id, IdLabel(id), AnimatorParameterType::Int)) p->i = v;
}
int Animator::GetInteger(const std::string& n) {
    const Param* p = FindParam(AnimatorHash(n), n, AnimatorParameterType::Int);
    return p ? p->i : 0;
}
int Animator::GetInteger(int id) {
    const Param* p = FindParam(id, IdLabel(id), AnimatorParameterType::Int);
    return p ? p->i : 0;
}
void Animator::SetFloat(const std::string& n, float v) {
    if (Param* p = FindParam(AnimatorHash(n), n, AnimatorParameterType::Float)) p->f = v;
}
void Animator::SetFloat(int id, float v) {
    if (Param* p = FindParam(id, IdLabel(id), AnimatorParameterType::Float)) p->f = v;
}
float Animator::GetFloat(const std::string& n) {
    const Param* p = FindParam(AnimatorHash(n), n, AnimatorParameterType::Float);
    return p ? p->f : 0.0f;
}
float Animator::GetFloat(int id) {
    const Param* p = FindParam(id, IdLabel(id), AnimatorParameterType::Float);
    return p ? p->f : 0.0f;
}
void Animator::SetTrigger(const std::string& n) {
    // A trigger is a bool that stays set until a transition using it is taken, ResetTrigger clears
    // it or the defaults are restored. Setting it twice before then still counts as one.
    if (Param* p = FindParam(AnimatorHash(n), n, AnimatorParameterType::Trigger)) p->b = true;
}
void Animator::SetTrigger(int id) {
    if (Param* p = FindParam(id, IdLabel(id), AnimatorParameterType::Trigger)) p->b = true;
}
void Animator::ResetTrigger(const std::string& n) {
    if (Param* p = FindParam(AnimatorHash(n), n, AnimatorParameterType::Trigger)) p->b = false;
}
void Animator::ResetTrigger(int id) {
    if (Param* p = FindParam(id, IdLabel(id), AnimatorParameterType::Trigger)) p->b = false;
}

bool Animator::HasParameter(const std::string& n) {
    // Matches any type and does not warn, so it suits probing for optional parameters.
    if (!Bound()) return false;
    const int hash = AnimatorHash(n);
    return std::any_of(_params.begin(), _params.end(), [hash](const Param& p) { return p.hash == hash; });
}

// ---- layers and states ----

bool Animator::CheckLayer(int layer) {
    // Gate for the calls that take a layer index; once it returns true, the index can be used on
    // _layers.
    if (!Bound()) {
        WarnOnce("no controller layers", fmt::format("Animator on '{}' has no controller; it has no layers.", name()));
        return false;
    }
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) {
        WarnOnce("layer " + std::to_string(layer),
                 fmt::format("Animator on '{}': no layer {} ({} layers).", name(), layer, _layers.size()));
        return false;
    }
    return true;
}

int Animator::layerCount() { return Bound() ? static_cast<int>(_layers.size()) : 0; }

int Animator::GetLayerIndex(const std::string& n) {
    if (!Bound()) return -1;
    for (size_t i = 0; i < _layers.size(); ++i)
        if (_layers[i].name == n) return static_cast<int>(i);
    return -1;
}

std::string Animator::GetLayerName(int layer) {
    return CheckLayer(layer) ? _layers[static_cast<size_t>(layer)].name : std::string();
}

float Animator::GetLayerWeight(int layer) {
    if (!CheckLayer(layer)) return 0.0f;
    // Layer 0 is fixed at full weight, and SetLayerWeight ignores it to match.
    return layer == 0 ? 1.0f : _layers[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // Non-finite weights are refused here because clamping does not repair a NaN.
    if (!CheckLayer(layer) || layer == 0 || !std::isfinite(weight)) return;
    _layers[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
}

const AnimationClip* Animator::ClipOf(const State& s) const {
    if (s.clip.empty()) return nullptr;
    // An override wins if it has an entry for this clip name; otherwise the controller's own clip
    // is used. Null means the state has no clip to play.
    if (_override)
        if (const AnimationClip* c = _override->Find(s.clip)) return c;
    return _boundTo ? _boundTo->FindClip(s.clip) : nullptr;
}

float Animator::EffectiveSpeed(const State& s) const {
    // The factors multiply: animator speed 2, state speed 0.5 and parameter -1 give -1, normal
    // pace backwards. A non-finite product becomes 0, so time stands still instead of turning into
    // NaN.
    float v = speed * s.speed;
    if (s.speedParam >= 0) v *= _params[static_cast<size_t>(s.speedParam)].f;
    return std::isfinite(v) ? v : 0.0f;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) {
    AnimatorStateInfo info;
    if (!CheckLayer(layer)) return info;
    const Layer& l = _layers[static_cast<size_t>(layer)];
    if (l.state < 0) return info;
    const State& s = l.states[static_cast<size_t>(l.state)];
    const AnimationClip* clip = ClipOf(s);
    info.name = s.name;
    info.nameHash = s.hash;
    // Taken from the resolved clip, so an override shows up here while the state's name stays the
    // same.
    info.clip = clip ? clip->name : std::string();
    info.length = clip ? clip->length : 0.0f;
    info.loop = clip && clip->loop;
    info.normalizedTime = l.normalized;
    info.speed = EffectiveSpeed(s);
    return info;
}

void Animator::Enter(Layer& layer, int state, float normalizedTime) {
    layer.state = state;
    // Tells the next step to include an event lying exactly on the starting point.
    layer.fresh = true;
    // Counts from entry, not from the clip's start: a state entered at 0.5 still has to play its
    // full exit time before leaving.
    layer.played = 0.0f;
    if (normalizedTime < 0.0f) {
        // From the start; a state that plays backwards starts at its end.
        normalizedTime = EffectiveSpeed(layer.states[static_cast<size_t>(state)]) < 0.0f ? 1.0f : 0.0f;
    }
    layer.normalized = normalizedTime;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    if (!CheckLayer(layer)) return;
    Layer& l = _layers[static_cast<size_t>(layer)];
    // Jumps without looking at transitions. Naming the state already playing restarts it, and a
    // negative time lets Enter choose the starting end.
    for (size_t i = 0; i < l.states.size(); ++i) {
        if (l.states[i].name == state) {
            Enter(l, static_cast<int>(i), normalizedTime);
            return;
        }
    }
    WarnOnce("state " + std::to_string(layer) + " " + state,
             fmt::format("Animator on '{}': no state '{}' in layer '{}'.", name(), state, l.name));
}

// ---- stepping ----

bool Animator::Holds(const Transition& t, const Layer& layer) const {
    // played adds up movement in clip lengths, whichever way it runs: a backward clip going from 1
    // to 0.1 has played 0.9. Conditions are checked only after that, and all of them must hold.
    if (t.hasExitTime && layer.played < t.exitTime) return false;
    for (const Condition& c : t.conditions) {
        const Param& p = _params[static_cast<size_t>(c.param)];
        const float value = p.type == AnimatorParameterType::Int ? static_cast<float>(p.i) : p.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = p.b; break;
            case AnimatorConditionMode::IfNot: ok = !p.b; break;
            case AnimatorConditionMode::Greater: ok = value > c.threshold; break;
            case AnimatorConditionMode::Less: ok = value < c.threshold; break;
            // The threshold is a float, so it is rounded to the nearest whole number before
            // comparing: 2.6 matches 3.
            case AnimatorConditionMode::Equals: ok = p.i == static_cast<int>(std::lround(c.threshold)); break;
            case AnimatorConditionMode::NotEqual: ok = p.i != static_cast<int>(std::lround(c.threshold)); break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::CollectEvents(const AnimationClip& clip, float from, float to, bool fresh,
                             std::vector<PendingEvent>& out) const {
    if (clip.events.empty()) return;
    const bool forward = to >= from;
    const bool loop = clip.loop && clip.length > 0.0f;
    // Passes of a looping clip the step touches; a one-shot has only pass 0.
    int first = 0, last = 0;
    if (loop) {
        // Times are in clip lengths, whole numbers being loop borders. A step from 0.8 to 2.1
        // touches passes 0 to 2; an event at 0.5 is tried at 0.5, 1.5 and 2.5, and only 1.5 lies
        // inside.
        const float lo = std::floor(forward ? from : to), hi = std::floor(forward ? to : from);
        // Bounded before the cast, since converting a float beyond int's range is undefined.
        first = static_cast<int>(std::clamp(lo, -1e6f, 1e6f));
        last = static_cast<int>(std::clamp(hi, lo, lo + kMaxLoopsPerStep));
    }
    for (int pass = first; pass <= last; ++pass) {
        for (const AnimationEvent& e : clip.events) {
            const float at = static_cast<float>(pass) + e.time;
            // Forward the step covers (from, to], backwards [to, from); the moment a state starts counts.
            const bool inside = forward ? ((fresh ? at >= from : at > from) && at <= to)
                                        : (at >= to && (fresh ? at <= from : at < from));
            // Backward times are negated so that one ascending sort gives playing order: events at
            // 0.3 and 0.7 get -0.3 and -0.7, and 0.7 comes first.
            if (inside) out.push_back({forward ? at : -at, e.message});
        }
    }
}

void Animator::Advance(float dt) {
    if (!Bound()) return;
    // Messages wait here until every layer has stepped, so no receiver runs while the layer loop
    // holds references into _layers.
    std::vector<std::string> messages;
    for (size_t li = 0; li < _layers.size(); ++li) {
        Layer& l = _layers[li];
        if (l.state < 0) continue;
        const State& s = l.states[static_cast<size_t>(l.state)];
        const AnimationClip* clip = ClipOf(s);
        const float length = clip ? clip->length : 0.0f;
        const bool loop = clip && clip->loop && length > 0.0f;
        const float v = EffectiveSpeed(s);
        const float from = l.normalized;
        // With a 2 s clip, 0.1 s at speed 1 adds 0.05. Without a length the state jumps straight
        // to its end, or to 0 when the speed is negative.
        float to = length > 0.0f ? from + dt * v / length : (v >= 0.0f ? 1.0f : 0.0f);
        // A one-shot rests at its end. A looping clip keeps counting, so 2.3 means 0.3 into the
        // third pass.
        if (!loop) to = Mathf::Clamp01(to);
        // A layer faded to 0 stays silent but still moves on, so it is in step when its weight
        // returns. The first layer is exempt.
        if (clip && (li == 0 || l.weight > 0.0f)) {
            std::vector<PendingEvent> events;
            CollectEvents(*clip, from, to, l.fresh, events);
            std::stable_sort(events.begin(), events.end(),
                             [](const PendingEvent& a, const PendingEvent& b) { return a.at < b.at; });
            for (PendingEvent& e : events) messages.push_back(std::move(e.message));
        }
        // A state without length counts one full play per step, so an exit time of up to 1 is met
        // after its first step.
        l.played += length > 0.0f ? Mathf::Abs(to - from) : 1.0f;
        l.normalized = to;
        l.fresh = false;

        for (const Transition& t : l.transitions) {
            if (t.from >= 0 && t.from != l.state) continue;
            // Without this, an any-state transition whose bool stays true would restart its own
            // target on every step.
            if (t.from < 0 && t.to == l.state && !t.canTransitionToSelf) continue;
            if (!Holds(t, l)) continue;
            // Triggers are spent only by the transition taken; one that failed on another
            // condition leaves them set. Since parameters are shared, later layers in this step no
            // longer see a spent trigger.
            for (const Condition& c : t.conditions) {
                Param& p = _params[static_cast<size_t>(c.param)];
                if (p.type == AnimatorParameterType::Trigger) p.b = false;
            }
            // The new state does not move until the next step. Leaving the loop here prevents a
            // chain of transitions within one.
            Enter(l, t.to, -1.0f);
            break;
        }
    }
    if (messages.empty()) return;

    // Receivers may destroy the object or change this animator; each message checks again.
    const Ref<Animator> self(this);
    // A snapshot of Refs, because a handler may add or remove components and upset a walk over the
    // live list.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : gameObject()->components()) receivers.emplace_back(c.get());
    for (const std::string& m : messages) {
        for (const Ref<Component>& r : receivers) {
            if (!self) return;
            // Checked per message: an earlier one may have destroyed or disabled this receiver.
            if (Component* c = r.get(); c && c->isActiveAndEnabled()) c->OnMessage(m);
        }
    }
}

void AnimatorSystem::AfterUpdate() {
    const float dt = Time::deltaTime();
    // Handlers run inside this loop and may disable or destroy animators, so Remove can be called
    // while the list is being walked.
    _animators.ForEach([dt](Animator& a) { a.Advance(dt); });
}

}  // namespace engine
