/*
 * Finds the parts of an animator's data asset by name and checks a whole controller for mistakes.
 * The lookups are plain scans in declaration order that return pointers into the asset's own
 * vectors, so a result stays good only while that vector is left unchanged. Validation uses the
 * same lookups to resolve the clips and parameters that states and conditions refer to, and
 * gathers every message instead of stopping at the first. The methods are const and keep nothing
 * between calls.
 */
#include "engine/animation/animator_controller.h"

#include <set>

#include <fmt/format.h>

namespace engine {

ENGINE_REGISTER_RECORD(AnimatorController, "AnimatorController");
ENGINE_REGISTER_RECORD(AnimatorOverrideController, "AnimatorOverrideController");

// When two clips share a name the first one wins, so a later duplicate can never be reached
// through here. Null means there is no such clip.
const AnimationClip* AnimatorController::FindClip(const std::string& clipName) const {
    for (const AnimationClip& c : clips)
        if (c.name == clipName) return &c;
    return nullptr;
}

// Compares the names themselves, not their ids. If a name is declared twice, the first declaration
// decides the type that validation sees.
const AnimatorParameter* AnimatorController::FindParameter(const std::string& parameterName) const {
    for (const AnimatorParameter& p : parameters)
        if (p.name == parameterName) return &p;
    return nullptr;
}

// The key is the base clip's name. The replacement carries a name of its own, so "Attack" may lead
// to a clip called "LaserShot".
const AnimationClip* AnimatorOverrideController::Find(const std::string& original) const {
    for (const AnimationClipOverride& o : overrides)
        if (o.original == original) return &o.clip;
    return nullptr;
}

namespace {

// There is no default case: a mode that matches no enumerator drops to the final false and so
// counts as unfit.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case AnimatorConditionMode::If:
        case AnimatorConditionMode::IfNot:
            return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual:
            return type == AnimatorParameterType::Int;
    }
    return false;
}

}  // namespace

// Messages come out in a fixed order: parameters, clips, then each layer with its states before
// its transitions. One element can add several messages, and an empty result means no check
// failed.
std::vector<std::string> AnimatorController::Validate() const {
    std::vector<std::string> errors;
    auto error = [&errors](std::string where, std::string what) { errors.push_back(where + ": " + what); };

    // Holds ids rather than names, because two different names with the same hash could not be
    // told apart when the game sets a parameter by id.
    std::set<int> hashes;
    for (size_t i = 0; i < parameters.size(); ++i) {
        const AnimatorParameter& p = parameters[i];
        const std::string where = fmt::format("parameters/{}", i);
        // A nameless parameter skips the id check, so two of them give two missing-name messages
        // and no duplicate.
        if (p.name.empty()) error(where, "a parameter needs a name");
        else if (!hashes.insert(AnimatorHash(p.name)).second)
            error(where, fmt::format("'{}' is declared twice (or shares its id with another)", p.name));
    }
    std::set<std::string> clipNames;
    for (size_t i = 0; i < clips.size(); ++i) {
        const AnimationClip& c = clips[i];
        const std::string where = fmt::format("clips/{}", i);
        if (!clipNames.insert(c.name).second) error(where, fmt::format("clip '{}' is declared twice", c.name));
        // Written as a negated comparison so that NaN, which fails every ordering test, is
        // reported too. A length of exactly 0 passes.
        if (!(c.length >= 0.0f)) error(where, fmt::format("clip '{}' has a negative length", c.name));
        for (size_t e = 0; e < c.events.size(); ++e)
            if (!(c.events[e].time >= 0.0f && c.events[e].time <= 1.0f))
                error(fmt::format("{}/events/{}", where, e),
                      fmt::format("event time {} is not within 0 to 1", c.events[e].time));
    }
    if (layers.empty()) error("layers", "a controller needs at least one layer");

    std::set<std::string> layerNames;
    for (size_t li = 0; li < layers.size(); ++li) {
        const AnimatorLayer& layer = layers[li];
        const std::string lw = fmt::format("layers/{}", li);
        if (!layerNames.insert(layer.name).second) error(lw, fmt::format("layer '{}' is declared twice", layer.name));
        if (layer.states.empty()) error(lw, "a layer needs at least one state");
        // Filled completely before the default state and the transitions are checked, so a
        // transition may name a state declared after others. Names refused below never enter it,
        // so references to them are reported as well.
        std::set<std::string> states;
        for (size_t si = 0; si < layer.states.size(); ++si) {
            const AnimatorState& st = layer.states[si];
            const std::string sw = fmt::format("{}/states/{}", lw, si);
            // "AnyState" is reserved: a state with that name could not be told from the wildcard
            // in a transition's `from`.
            if (st.name.empty() || st.name == AnimatorTransition::kAnyState)
                error(sw, fmt::format("'{}' cannot name a state", st.name));
            else if (!states.insert(st.name).second)
                error(sw, fmt::format("state '{}' is declared twice", st.name));
            if (!st.clip.empty() && !FindClip(st.clip)) error(sw, fmt::format("no clip '{}'", st.clip));
            if (!st.speedParameter.empty()) {
                const AnimatorParameter* p = FindParameter(st.speedParameter);
                if (!p || p->type != AnimatorParameterType::Float)
                    error(sw, fmt::format("speed parameter '{}' is not a float parameter", st.speedParameter));
            }
        }
        if (!layer.defaultState.empty() && !states.count(layer.defaultState))
            error(lw, fmt::format("default state '{}' does not exist", layer.defaultState));
        for (size_t ti = 0; ti < layer.transitions.size(); ++ti) {
            const AnimatorTransition& t = layer.transitions[ti];
            const std::string tw = fmt::format("{}/transitions/{}", lw, ti);
            if (t.from != AnimatorTransition::kAnyState && !states.count(t.from))
                error(tw, fmt::format("from '{}': no such state", t.from));
            // The wildcard gets no exemption here. As "AnyState" is never in the set, a transition
            // cannot use it as a target.
            if (!states.count(t.to)) error(tw, fmt::format("to '{}': no such state", t.to));
            // With neither, nothing would hold the transition back and it could be taken on every
            // step.
            if (t.conditions.empty() && !t.hasExitTime)
                error(tw, "a transition needs a condition or an exit time");
            for (size_t ci = 0; ci < t.conditions.size(); ++ci) {
                const AnimatorCondition& c = t.conditions[ci];
                const std::string cw = fmt::format("{}/conditions/{}", tw, ci);
                const AnimatorParameter* p = FindParameter(c.parameter);
                // A missing parameter must be ruled out first, since the mode check reads the type
                // through the pointer.
                if (!p) error(cw, fmt::format("no parameter '{}'", c.parameter));
                else if (!ModeFits(c.mode, p->type))
                    error(cw, fmt::format("{} cannot test the {} parameter '{}'", EnumName(c.mode), EnumName(p->type),
                                          c.parameter));
            }
        }
    }
    return errors;
}

}  // namespace engine
