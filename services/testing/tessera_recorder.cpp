/*
 * Test doubles that plug into Tessera's callback slots. The recorder appends one callback to each
 * analytics list and turns every call into an entry of a single vector, so the order across the
 * different hooks is kept and can be read back as text. The scripted ads take over the three
 * mediation slots and answer a request at once or queue its callbacks until the test settles them.
 * Both sets of callbacks capture the object itself, so it has to outlive their registration.
 */
#include "services/testing/tessera_recorder.h"

#include <fmt/format.h>

namespace services::testing {

std::string AnalyticsOutput::ToString() const {
    switch (kind) {
        case Kind::LevelStart: return fmt::format("hook LevelStart {}", level);
        case Kind::LevelComplete: return fmt::format("hook LevelComplete {}", level);
        case Kind::LevelFail: return fmt::format("hook LevelFail {}", level);
        case Kind::Design:
            return "design " + key + " " + (value ? analytics_text::Number(*value) : std::string("-"));
        case Kind::Parameters: return "params " + key + " " + analytics_text::ParametersText(parameters);
    }
    return {};
}

// The sizes are taken before anything is appended, so each one is the index its own callback is
// about to get: a list that already holds two entries gives 2, and the push lands at 2.
TesseraRecorder::TesseraRecorder()
    : _levelStart(Tessera::ActionsAnalyticsLevelStart.size()),
      _levelComplete(Tessera::ActionsAnalyticsLevelComplete.size()),
      _levelFail(Tessera::ActionsAnalyticsLevelFail.size()),
      _custom(Tessera::ActionsAnalyticsCustomEvent.size()),
      _dictionary(Tessera::ActionsAnalyticsCustomEventDictionary.size()) {
    using K = AnalyticsOutput::Kind;
    Tessera::ActionsAnalyticsLevelStart.push_back([this](int l) { outputs.push_back({K::LevelStart, {}, l, {}, {}}); });
    Tessera::ActionsAnalyticsLevelComplete.push_back(
        [this](int l) { outputs.push_back({K::LevelComplete, {}, l, {}, {}}); });
    Tessera::ActionsAnalyticsLevelFail.push_back([this](int l) { outputs.push_back({K::LevelFail, {}, l, {}, {}}); });
    Tessera::ActionsAnalyticsCustomEvent.push_back([this](const std::string& key, float v) {
        outputs.push_back({K::Design, key, 0, std::isnan(v) ? std::nullopt : std::optional<float>(v), {}});
    });
    Tessera::ActionsAnalyticsCustomEventDictionary.push_back(
        [this](const std::string& key, const AnalyticsParameters& p) { outputs.push_back({K::Parameters, key, 0, {}, p}); });
}

namespace {
template <class List>
void EraseAt(List& list, size_t index) {
    // Removal by position needs the entries in front to be unchanged since registration, so
    // recorders that overlap have to go in reverse order of creation. An index past the end, as
    // after a test cleared the list, is ignored.
    if (index < list.size()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
}
}  // namespace

TesseraRecorder::~TesseraRecorder() {
    EraseAt(Tessera::ActionsAnalyticsLevelStart, _levelStart);
    EraseAt(Tessera::ActionsAnalyticsLevelComplete, _levelComplete);
    EraseAt(Tessera::ActionsAnalyticsLevelFail, _levelFail);
    EraseAt(Tessera::ActionsAnalyticsCustomEvent, _custom);
    EraseAt(Tessera::ActionsAnalyticsCustomEventDictionary, _dictionary);
}

std::vector<std::string> TesseraRecorder::Lines() const {
    std::vector<std::string> out;
    for (const auto& o : outputs) out.push_back(o.ToString());
    return out;
}

std::vector<std::string> TesseraRecorder::DesignKeys() const {
    std::vector<std::string> out;
    for (const auto& o : outputs)
        if (o.kind == AnalyticsOutput::Kind::Design) out.push_back(o.key);
    return out;
}

ScriptedRewardedAds::ScriptedRewardedAds() {
    Tessera::ActionMediationDestroyBanner = [this] { ++destroyBannerCalls; };
    Tessera::ActionMediationHasRewarded = [this](Tessera::OnSuccess s, Tessera::OnFail f) {
        ++hasRewardedCalls;
        // The script is read when the request arrives, so changing it later leaves requests that
        // are already held as they are.
        switch (hasRewarded) {
            case Answer::Succeed: if (s) s(); break;
            case Answer::Fail: if (f) f(failReason); break;
            case Answer::Hold: _heldHas.push_back({std::move(s), std::move(f)}); break;
        }
    };
    Tessera::ActionMediationShowRewarded = [this](Tessera::OnSuccess s, Tessera::OnFail f) {
        ++showRewardedCalls;
        switch (showRewarded) {
            case Answer::Succeed: if (s) s(); break;
            case Answer::Fail: if (f) f(failReason); break;
            case Answer::Hold: _heldShow.push_back({std::move(s), std::move(f)}); break;
        }
    };
}

ScriptedRewardedAds::~ScriptedRewardedAds() {
    Tessera::ActionMediationDestroyBanner = nullptr;
    Tessera::ActionMediationHasRewarded = nullptr;
    Tessera::ActionMediationShowRewarded = nullptr;
}

// Takes the oldest pair out of the queue before the caller runs it, so a callback that makes
// another held request appends to a list that no longer contains the one being answered.
bool ScriptedRewardedAds::Take(std::vector<Pair>& held, Pair& out) {
    if (held.empty()) return false;
    out = std::move(held.front());
    held.erase(held.begin());
    return true;
}

bool ScriptedRewardedAds::SucceedHeldHasRewarded() {
    Pair p;
    if (!Take(_heldHas, p)) return false;
    // An empty callback still counts as answered: the result says that a request was held, not
    // that something ran.
    if (p.onSuccess) p.onSuccess();
    return true;
}
bool ScriptedRewardedAds::FailHeldHasRewarded(const std::string& reason) {
    Pair p;
    if (!Take(_heldHas, p)) return false;
    if (p.onFail) p.onFail(reason);
    return true;
}
bool ScriptedRewardedAds::SucceedHeldShow() {
    Pair p;
    if (!Take(_heldShow, p)) return false;
    if (p.onSuccess) p.onSuccess();
    return true;
}
bool ScriptedRewardedAds::FailHeldShow(const std::string& reason) {
    Pair p;
    if (!Take(_heldShow, p)) return false;
    if (p.onFail) p.onFail(reason);
    return true;
}

}  // namespace services::testing
