#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "services/tessera/analytics_values.h"
#include "services/tessera/tessera.h"

namespace services::testing {

// One output of the analytics facade as an analytics adapter receives it.
struct AnalyticsOutput {
    enum class Kind { LevelStart, LevelComplete, LevelFail, Design, Parameters };
    Kind kind = Kind::Design;
    std::string key;              // design and parameter events
    int level = 0;                // level hooks
    std::optional<float> value;   // design events; empty for NaN (no value)
    AnalyticsParameters parameters;

    // "hook LevelStart 3", "design Key 2.5", "design Key -", "params Key {level=3, ...}"
    std::string ToString() const;
};

// Registers itself in Tessera's analytics slots and records everything the facade hands on. Its
// entries leave the slots again when it goes (other entries stay), so a test leaves no adapter behind.
class TesseraRecorder {
public:
    TesseraRecorder();
    ~TesseraRecorder();
    TesseraRecorder(const TesseraRecorder&) = delete;
    TesseraRecorder& operator=(const TesseraRecorder&) = delete;

    std::vector<AnalyticsOutput> outputs;

    std::vector<std::string> Lines() const;
    // Design event keys in order.
    std::vector<std::string> DesignKeys() const;
    void Clear() { outputs.clear(); }

private:
    // Where its entries stand in each list.
    size_t _levelStart, _levelComplete, _levelFail, _custom, _dictionary;
};

// Answers Tessera's rewarded requests by a script, as the mediation adapter would: at once, or held
// until the test answers them. The three ad slots are emptied when it goes.
class ScriptedRewardedAds {
public:
    enum class Answer { Succeed, Fail, Hold };

    ScriptedRewardedAds();
    ~ScriptedRewardedAds();
    ScriptedRewardedAds(const ScriptedRewardedAds&) = delete;
    ScriptedRewardedAds& operator=(const ScriptedRewardedAds&) = delete;

    Answer hasRewarded = Answer::Succeed;
    Answer showRewarded = Answer::Succeed;
    std::string failReason = "no fill";

    int hasRewardedCalls = 0;
    int showRewardedCalls = 0;
    int destroyBannerCalls = 0;

    // Answers the held requests (oldest first); false when none is held.
    bool SucceedHeldHasRewarded();
    bool FailHeldHasRewarded(const std::string& reason);
    bool SucceedHeldShow();
    bool FailHeldShow(const std::string& reason);

private:
    struct Pair {
        Tessera::OnSuccess onSuccess;
        Tessera::OnFail onFail;
    };
    static bool Take(std::vector<Pair>& held, Pair& out);
    std::vector<Pair> _heldHas;
    std::vector<Pair> _heldShow;
};

}  // namespace services::testing
