#pragma once

#include <map>
#include <string>

namespace vendor {

// How the desktop stand-ins behave, from "<data dir>/services/settings.json", so every answer a phone
// service can give is reachable by hand. A missing file gives these defaults; a broken one is
// reported once, naming the file and what is wrong, and gives the defaults too.
//
//     {"consent": "grant", "ccpa": false,
//      "remoteConfigReady": true, "remoteConfig": {"camsetting": "B"},
//      "rewardedFill": true, "rewardedLoadSeconds": 1, "rewardedOutcome": "reward",
//      "rewardedCountdownSeconds": 3, "dependencies": "available", "socialInitializes": true,
//      "review": "ok", "gamingServicesFail": false}
struct StandInSettings {
    // "grant", "deny", "ask" (a first run asks, later runs answer as stored) or "error".
    std::string consent = "grant";
    // Whether the file named the consent mode (in the window an unnamed mode asks).
    bool consentNamed = false;
    // The answer the consent question gets while no dialog is shown: "grant" or "deny".
    std::string consentAnswer = "deny";
    bool ccpa = false;
    bool remoteConfigReady = true;
    std::map<std::string, std::string> remoteConfig;
    // False: every rewarded load fails with no fill.
    bool rewardedFill = true;
    double rewardedLoadSeconds = 1.0;
    // "reward" (watched to the end), "closed" (closed before the reward) or "showFailed".
    std::string rewardedOutcome = "reward";
    double rewardedCountdownSeconds = 3.0;
    // "available" or "missing".
    std::string dependencies = "available";
    bool socialInitializes = true;
    // "ok", "error" or "noinfo".
    std::string review = "ok";
    bool gamingServicesFail = false;

    static std::string PathIn(const std::string& dataDir);
    // Reads the file in `dataDir`; see above for a missing or broken file.
    static StandInSettings Load(const std::string& dataDir);
    // Empty when `text` is good; else what is wrong and where.
    static std::string Parse(const std::string& text, StandInSettings& out);
};

}  // namespace vendor
