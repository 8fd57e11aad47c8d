/*
 * Turns the settings file's JSON text into a StandInSettings, checking each key by name and type.
 * Load reads the file and hands its text to Parse, which sends each value to a small checker and
 * stops at the first complaint. Errors travel as strings throughout: empty means success, anything
 * else is the reason that Load puts in its log line.
 */
#include "services/vendor/stand_in_settings.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace vendor {
namespace {

using Json = nlohmann::json;

// Writes `out` only on a match, so a refused value leaves the default standing. The list of
// allowed words is built while searching and is complete only when nothing matched: "maybe" for
// "review" gives: "review" must be one of "ok", "error", "noinfo", not "maybe".
std::string Choice(const Json& j, const char* key, std::string& out, std::initializer_list<const char*> allowed) {
    if (!j.is_string()) return fmt::format("\"{}\" must be a text", key);
    const std::string v = j.get<std::string>();
    std::string list;
    for (const char* a : allowed) {
        if (v == a) {
            out = v;
            return {};
        }
        list += (list.empty() ? "" : ", ") + std::string("\"") + a + "\"";
    }
    return fmt::format("\"{}\" must be one of {}, not \"{}\"", key, list, v);
}

std::string Flag(const Json& j, const char* key, bool& out) {
    if (!j.is_boolean()) return fmt::format("\"{}\" must be true or false", key);
    out = j.get<bool>();
    return {};
}

std::string Seconds(const Json& j, const char* key, double& out) {
    // The type test must come first, since get<double>() throws on a text. Whole numbers pass as
    // well as fractions.
    if (!j.is_number() || j.get<double>() < 0) return fmt::format("\"{}\" must be a number of seconds, 0 or more", key);
    out = j.get<double>();
    return {};
}

}  // namespace

std::string StandInSettings::PathIn(const std::string& dataDir) {
    return (std::filesystem::path(dataDir) / "services" / "settings.json").string();
}

std::string StandInSettings::Parse(const std::string& text, StandInSettings& out) {
    // The false turns exceptions off, so bad syntax comes back as a discarded value.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) return "it is not valid JSON";
    if (!j.is_object()) return "it must hold one object";
    // Filled apart from `out`, so a failure halfway leaves the caller's settings untouched; keys
    // the text omits keep their defaults.
    StandInSettings s;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        std::string why;
        if (k == "consent") {
            why = Choice(v, "consent", s.consent, {"grant", "deny", "ask", "error"});
            // Tells a file that says "grant" from one that says nothing, which `consent` alone
            // cannot show.
            s.consentNamed = why.empty();
        } else if (k == "consentAnswer") why = Choice(v, "consentAnswer", s.consentAnswer, {"grant", "deny"});
        else if (k == "ccpa") why = Flag(v, "ccpa", s.ccpa);
        else if (k == "remoteConfigReady") why = Flag(v, "remoteConfigReady", s.remoteConfigReady);
        else if (k == "remoteConfig") {
            if (!v.is_object()) why = "\"remoteConfig\" must be an object of texts";
            // The why.empty() test also keeps a non-object out of the loop, where e.key() would
            // throw; after that it stops at the first bad entry.
            for (auto e = v.begin(); why.empty() && e != v.end(); ++e) {
                if (!e.value().is_string()) why = fmt::format("\"remoteConfig\".\"{}\" must be a text", e.key());
                else s.remoteConfig[e.key()] = e.value().get<std::string>();
            }
        } else if (k == "rewardedFill") why = Flag(v, "rewardedFill", s.rewardedFill);
        else if (k == "rewardedLoadSeconds") why = Seconds(v, "rewardedLoadSeconds", s.rewardedLoadSeconds);
        else if (k == "rewardedOutcome") why = Choice(v, "rewardedOutcome", s.rewardedOutcome, {"reward", "closed", "showFailed"});
        else if (k == "rewardedCountdownSeconds") why = Seconds(v, "rewardedCountdownSeconds", s.rewardedCountdownSeconds);
        else if (k == "dependencies") why = Choice(v, "dependencies", s.dependencies, {"available", "missing"});
        else if (k == "socialInitializes") why = Flag(v, "socialInitializes", s.socialInitializes);
        else if (k == "review") why = Choice(v, "review", s.review, {"ok", "error", "noinfo"});
        else if (k == "gamingServicesFail") why = Flag(v, "gamingServicesFail", s.gamingServicesFail);
        else why = fmt::format("\"{}\" is not a setting", k);
        // Json keeps its keys sorted, so with several mistakes the one reported is the first by
        // key order, not by place in the file.
        if (!why.empty()) return why;
    }
    out = std::move(s);
    return {};
}

// No folder or a file that cannot be opened gives the defaults silently; only a file that was read
// and refused is logged.
StandInSettings StandInSettings::Load(const std::string& dataDir) {
    StandInSettings s;
    if (dataDir.empty()) return s;
    const std::string path = PathIn(dataDir);
    std::ifstream in(path);
    if (!in) return s;
    std::stringstream text;
    text << in.rdbuf();
    if (const std::string why = Parse(text.str(), s); !why.empty()) {
        engine::Log::Error("The service settings {} are broken ({}); the defaults are used", path, why);
        return StandInSettings{};
    }
    return s;
}

}  // namespace vendor
