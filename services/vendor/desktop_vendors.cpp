#include "services/vendor/desktop_vendors.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "services/tessera/analytics_values.h"
#include "services/vendor/consent_dialog.h"
#include "services/vendor/rewarded_ad_overlay.h"
#include "services/vendor/vendor_callbacks.h"

namespace vendor {
namespace {

using Json = nlohmann::json;

// Keeps an answer from running after its stand-in is gone.
template <class F>
std::function<void()> WhileAlive(const std::shared_ptr<bool>& alive, F f) {
    // Holds only a weak reference, so a waiting callback does not keep the flag alive. The raw
    // `this` inside f is touched only after the lock succeeds; once the owner has released the
    // flag, the callback does nothing.
    return [weak = std::weak_ptr<bool>(alive), f = std::move(f)]() mutable {
        if (weak.lock()) f();
    };
}

const char* Name(HapticPreset p) {
    switch (p) {
        case HapticPreset::LightImpact: return "LightImpact";
        case HapticPreset::SoftImpact: return "SoftImpact";
        case HapticPreset::MediumImpact: return "MediumImpact";
        case HapticPreset::Success: return "Success";
    }
    // Reached only by a value outside the listed presets, which is then journalled as the lightest
    // one.
    return "LightImpact";
}

Json Number(double v) {
    // Finite values stay JSON numbers, so 2.5 is written as 2.5. The library would write the
    // others as null, which would hide whether the value was NaN or an infinity; they go out as
    // text instead.
    if (std::isfinite(v)) return v;
    return analytics_text::Number(v);  // JSON has no NaN or infinity
}

std::string ConsentStatePath(const std::string& dataDir) {
    return (std::filesystem::path(dataDir) / "services" / "consent.json").string();
}

}  // namespace

// ---- consent ---------------------------------------------------------------------------------------

const std::vector<std::string>& DesktopConsent::TemplateIds() {
    static const std::vector<std::string> ids = {"Jy6PlrM3", "ocv9HNX_g", "fHczTMzX8", "bQTbuxnTb", "uNl9XGnZC"};
    return ids;
}

// The journal is built from _dataDir because the parameter has already been moved from. This
// relies on _dataDir being declared ahead of _journal in the class.
DesktopConsent::DesktopConsent(std::string dataDir, StandInSettings settings)
    : _dataDir(std::move(dataDir)), _settings(std::move(settings)), _journal(_dataDir, "consent") {}

// Gives every template the same answer, as the desktop question is a single yes or no for all
// services.
std::vector<ServiceConsent> DesktopConsent::All(bool granted) const {
    std::vector<ServiceConsent> out;
    for (const std::string& id : TemplateIds()) out.push_back({id, granted});
    return out;
}

// The mode picks the answer: "error" reports a failure, "ask" uses the stored choice or requests
// the dialog, "grant" consents to everything, and any other word refuses everything. The posted
// callbacks own all they need, so they run even if this object is gone by then.
void DesktopConsent::Initialize(std::function<void(const ConsentStatus&)> onReady,
                                std::function<void(const std::string&)> onError) {
    _journal.Write("initialize", {{"mode", _settings.consent}});
    if (_settings.consent == "error") {
        VendorCallbacks::Post([onError = std::move(onError)] {
            if (onError) onError("the desktop consent service is set to fail");
        });
        return;
    }
    ConsentStatus status;
    if (_settings.consent == "ask") {
        // Asked once: later runs answer as stored.
        std::ifstream in(ConsentStatePath(_dataDir));
        // Parsing runs without exceptions: a damaged file yields a discarded value, which is not
        // an object. A missing file, a damaged one and one without a boolean "granted" therefore
        // all lead to the question being asked.
        Json stored = in ? Json::parse(in, nullptr, false) : Json();
        if (stored.is_object() && stored.contains("granted") && stored["granted"].is_boolean())
            status.consents = All(stored["granted"].get<bool>());
        else
            status.shouldCollectConsent = true;
    } else {
        status.consents = All(_settings.consent == "grant");
    }
    VendorCallbacks::Post([onReady = std::move(onReady), status] {
        if (onReady) onReady(status);
    });
}

void DesktopConsent::ShowFirstLayer(std::function<void(const std::vector<ServiceConsent>&)> onDismiss) {
    // Shared by both ways of answering below. A dialog can stay open longer than this service
    // lives, so the flag is checked before any member is used.
    auto answer = [this, alive = std::weak_ptr<bool>(_alive), onDismiss = std::move(onDismiss)](bool accepted) {
        if (!alive.lock()) return;
        // The error code keeps a folder that cannot be created from throwing. The answer still
        // reaches the caller in that case, but with nothing stored the next run in "ask" mode asks
        // again.
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(ConsentStatePath(_dataDir)).parent_path(), ec);
        std::ofstream(ConsentStatePath(_dataDir)) << Json{{"granted", accepted}}.dump() << '\n';
        _journal.Write("dialogAnswered", {{"granted", accepted}});
        if (onDismiss) onDismiss(All(accepted));
    };
    _journal.Write("dialogShown");
    // With a presenter set, the player decides and consentAnswer is not used. Without one, the
    // configured answer is posted, so a headless run gets past the question without input.
    if (presentDialog) {
        presentDialog(std::move(answer));
        return;
    }
    VendorCallbacks::Post([answer = std::move(answer), accepted = _settings.consentAnswer == "grant"]() mutable {
        answer(accepted);
    });
}

std::string DesktopConsent::ControllerId() const {
    // A fresh id for each run, never stored or written: the desktop needs no lasting identity.
    static const std::string id = [] {
        std::random_device device;
        std::mt19937_64 random(device());
        // Each half is padded with zeros to 16 digits, so the id has 32 whatever the numbers are:
        // a half of 255 becomes 00000000000000ff.
        return fmt::format("{:016x}{:016x}", random(), random());
    }();
    return id;
}

// ---- attribution -----------------------------------------------------------------------------------

DesktopAttribution::DesktopAttribution(std::string dataDir) : _journal(std::move(dataDir), "attribution") {}

// The journal records only whether an app token was given, not the token. Anything but Sandbox is
// written as production, and any level but Debug as error.
void DesktopAttribution::Configure(const std::string& appToken, AttributionEnvironment environment,
                                   AttributionLogLevel logLevel) {
    _journal.Write("configure", {{"appTokenSet", !appToken.empty()},
                                 {"environment", environment == AttributionEnvironment::Sandbox ? "sandbox" : "production"},
                                 {"logLevel", logLevel == AttributionLogLevel::Debug ? "debug" : "error"}});
}

void DesktopAttribution::SetThirdPartySharing(bool enabled, const std::vector<PartnerSharingOption>& options) {
    // Created as an array explicitly, so that no options are written as [] and not as null.
    Json list = Json::array();
    for (const auto& o : options) list.push_back({{"partner", o.partner}, {"key", o.key}, {"value", o.value}});
    _journal.Write("thirdPartySharing", {{"enabled", enabled}, {"partnerOptions", list}});
}

void DesktopAttribution::SetDeviceToken(const std::string& token) {
    _journal.Write("deviceToken", {{"set", !token.empty()}});
}

void DesktopAttribution::TrackMeasurementConsent(bool consent) {
    _journal.Write("measurementConsent", {{"consent", consent}});
}

// Events tracked before the start are held and written after it in their original order: tracking
// A and B and then starting gives start, A, B. A second start writes its own line but has nothing
// left to replay.
void DesktopAttribution::Start() {
    // Set before the replay, or TrackEvent would put each token back into the queue.
    _started = true;
    _journal.Write("start");
    for (const std::string& token : std::exchange(_waiting, {})) TrackEvent(token);
}

void DesktopAttribution::TrackEvent(const std::string& eventToken) {
    if (!_started) {
        _waiting.push_back(eventToken);
        return;
    }
    // The token goes through Fingerprint, so the journal line does not carry it as it was passed
    // in.
    _journal.Write("track", {{"token", Fingerprint(eventToken)}});
}

// ---- analytics -------------------------------------------------------------------------------------

DesktopAnalytics::DesktopAnalytics(std::string dataDir, StandInSettings settings)
    : _settings(std::move(settings)), _journal(std::move(dataDir), "analytics") {}

// The single gate for progression, design and revenue events. While submission is off they are
// counted in _dropped and lost, not kept for later; the setup calls below write to the journal
// directly and are not affected.
void DesktopAnalytics::Event(const std::string& op, Json entry) {
    if (!_submission) {
        ++_dropped;
        return;
    }
    // Added at the time of the event, so a new dimension affects later entries only, and setting
    // it to an empty string removes the field again.
    if (!_dimension03.empty()) entry["dimension03"] = _dimension03;
    _journal.Write(op, std::move(entry));
}

void DesktopAnalytics::SetEventSubmission(bool enabled) {
    _submission = enabled;
    _journal.Write("eventSubmission", {{"enabled", enabled}});
}
void DesktopAnalytics::SetCustomUserId(const std::string& userId) {
    _journal.Write("customUserId", {{"set", !userId.empty()}});
}
void DesktopAnalytics::Initialize() { _journal.Write("initialize", {{"remoteConfigReady", _settings.remoteConfigReady}}); }
void DesktopAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& progression) {
    // Indexed by the enum's value, so the order here must match ProgressionStatus, and a new
    // status needs a name in the same place.
    static const char* const names[] = {"Start", "Complete", "Fail"};
    Event("progression", {{"status", names[static_cast<int>(status)]}, {"progression", progression}});
}
// Without a value the entry has no "value" field at all, which keeps it apart from an event whose
// value is 0.
void DesktopAnalytics::DesignEvent(const std::string& key) { Event("design", {{"key", key}}); }
void DesktopAnalytics::DesignEvent(const std::string& key, double value) {
    Event("design", {{"key", key}, {"value", Number(value)}});
}
void DesktopAnalytics::SetCustomDimension03(const std::string& value) { _dimension03 = value; }
void DesktopAnalytics::AdRevenuePaid() { Event("adRevenue", Json::object()); }
std::string DesktopAnalytics::GetRemoteConfigsValueAsString(const std::string& key,
                                                            const std::string& defaultValue) const {
    // The default is only for a missing key: one configured with an empty string returns that
    // empty string.
    auto it = _settings.remoteConfig.find(key);
    return it == _settings.remoteConfig.end() ? defaultValue : it->second;
}

// ---- second analytics ------------------------------------------------------------------------------

DesktopSecondAnalytics::DesktopSecondAnalytics(std::string dataDir, StandInSettings settings, bool windowed)
    : _settings(std::move(settings)), _windowed(windowed), _journal(std::move(dataDir), "analytics2") {}

// Destroying a thread that is still joinable ends the program, so the remaining workers are waited
// for here. In headless runs the posted callback may already have joined them, hence the check.
DesktopSecondAnalytics::~DesktopSecondAnalytics() {
    for (std::thread& t : _workers)
        if (t.joinable()) t.join();
}

// The continuation runs on a worker thread, so whatever it calls on this object arrives from
// there; that is why the methods below take the mutex. The status is worked out beforehand and
// copied, and the worker itself reads no member.
void DesktopSecondAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    VendorCallbacks::Prepare();  // the continuation may post answers from the worker
    const DependencyStatus status =
        _settings.dependencies == "available" ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
    const bool windowed = _windowed;
    _workers.emplace_back([continuation = std::move(continuation), status, windowed] {
        // In a window the answer comes at least 50 ms later, while frames go on. The thread is
        // then joined only by the destructor.
        if (windowed) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (continuation) continuation(status);
    });
    if (_windowed) return;
    // Headless frames run faster than any wall-clock wait: the frame after the call waits for the
    // worker, so the answer is there one frame later, as every other stand-in answers.
    VendorCallbacks::Post([this, alive = std::weak_ptr<bool>(_alive), index = _workers.size() - 1] {
        if (!alive.lock()) return;
        if (_workers[index].joinable()) _workers[index].join();
    });
}

void DesktopSecondAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    std::lock_guard lock(_mutex);
    _journal.Write("userProperty", {{"name", name}, {"value", value}});
}

void DesktopSecondAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    // The flag is changed under the same lock LogEvent reads it with, so an event on another
    // thread falls clearly before or after the switch.
    std::lock_guard lock(_mutex);
    _collection = enabled;
    _journal.Write("collection", {{"enabled", enabled}});
}

void DesktopSecondAnalytics::SetUserId(const std::string& userId) {
    std::lock_guard lock(_mutex);
    _journal.Write("userId", {{"set", !userId.empty()}});
}

void DesktopSecondAnalytics::LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) {
    std::lock_guard lock(_mutex);
    // Events logged while collection is off are discarded without a count. User properties and the
    // user id are journalled either way.
    if (!_collection) return;
    Json params = Json::object();
    for (const EventParameter& p : parameters) {
        // The stored type decides the JSON type: text stays text, an int64_t 3 is written as an
        // integer, and doubles go through Number because they may be NaN or infinite.
        if (const auto* s = std::get_if<std::string>(&p.value)) params[p.name] = *s;
        else if (const auto* i = std::get_if<int64_t>(&p.value)) params[p.name] = *i;
        else params[p.name] = Number(std::get<double>(p.value));
    }
    _journal.Write("event", {{"name", name}, {"parameters", params}});
}

// ---- ad mediation ----------------------------------------------------------------------------------

DesktopMediation::DesktopMediation(std::string dataDir, StandInSettings settings, bool windowed)
    : _settings(std::move(settings)), _windowed(windowed), _journal(std::move(dataDir), "mediation") {}

DesktopMediation::~DesktopMediation() = default;

// Listeners are not owned: each must be removed before it is destroyed. One added twice gets every
// report twice.
void DesktopMediation::AddListener(IMediationListener* listener) { _listeners.push_back(listener); }

// Searches from the back and removes one registration, the latest: with A, B, A, removing A leaves
// A, B. An unknown listener changes nothing.
void DesktopMediation::RemoveListener(IMediationListener* listener) {
    for (auto it = _listeners.rbegin(); it != _listeners.rend(); ++it) {
        if (*it == listener) {
            // A reverse iterator's base points one element behind it, so it is advanced first to
            // make the base point at the match itself.
            _listeners.erase(std::next(it).base());
            return;
        }
    }
}

void DesktopMediation::Notify(const std::function<void(IMediationListener&)>& report) {
    // Works on a copy, so listeners may add or remove others while being told. One added midway
    // misses this round; one removed midway is still called in it and must therefore live until
    // the round ends.
    const auto now = _listeners;
    for (IMediationListener* l : now) report(*l);
}

// As with the SDK key below, only the presence of a value is recorded.
void DesktopMediation::SetUserId(const std::string& userId) { _journal.Write("userId", {{"set", !userId.empty()}}); }
void DesktopMediation::SetHasUserConsent(bool consent) { _journal.Write("hasUserConsent", {{"consent", consent}}); }
void DesktopMediation::SetDoNotSell(bool doNotSell) { _journal.Write("doNotSell", {{"doNotSell", doNotSell}}); }
void DesktopMediation::SetSdkKey(const std::string& key) { _journal.Write("sdkKey", {{"set", !key.empty()}}); }

void DesktopMediation::InitializeSdk() {
    _journal.Write("initialize");
    // The listeners are looked up when the callback runs, so one added right after this call still
    // gets the report.
    VendorCallbacks::Post(WhileAlive(_alive, [this] { Notify([](IMediationListener& l) { l.OnSdkInitialized(); }); }));
}

// The ad unit is ignored: there is one ad state for all units. While an ad is on screen the answer
// is false, even if the next one has been loaded already.
bool DesktopMediation::IsRewardedAdReady(const std::string&) const { return _loaded && !_showing; }

void DesktopMediation::LoadRewardedAd(const std::string& adUnit) {
    _journal.Write("loadRewarded", {{"adUnit", adUnit}});
    // A repeated request is journalled but starts nothing and gets no report of its own; the
    // listeners hear of the load already under way, or have heard of the one that finished.
    if (_loading || _loaded) return;
    _loading = true;
    VendorCallbacks::PostAfterRealtime(WhileAlive(_alive, [this, adUnit] {
                                           // The state is settled before the listeners are told,
                                           // so one of them can ask for a new load from the
                                           // failure report or show the ad from the loaded report.
                                           _loading = false;
                                           if (_settings.rewardedFill) {
                                               _loaded = true;
                                               _journal.Write("loaded", {{"adUnit", adUnit}});
                                               Notify([&](IMediationListener& l) { l.OnRewardedLoaded(adUnit); });
                                           } else {
                                               const MediationError error{"NoFill", "no desktop ad"};
                                               _journal.Write("loadFailed", {{"adUnit", adUnit}, {"code", error.code}});
                                               Notify([&](IMediationListener& l) { l.OnRewardedLoadFailed(adUnit, error); });
                                           }
                                       }),
                                       _settings.rewardedLoadSeconds);
}

void DesktopMediation::ShowRewardedAd(const std::string& adUnit) {
    _journal.Write("showRewarded", {{"adUnit", adUnit}});
    if (!_loaded || _showing || _settings.rewardedOutcome == "showFailed") {
        // Chosen now, because _loaded is cleared below before the callback runs. A loaded ad with
        // the outcome "showFailed" gives DisplayFailed; with nothing loaded, or another ad still
        // showing, it is AdNotReady.
        const MediationError error = _loaded && !_showing ? MediationError{"DisplayFailed", "the desktop ad is set to fail"}
                                                          : MediationError{"AdNotReady", "no desktop ad is loaded"};
        VendorCallbacks::Post(WhileAlive(_alive, [this, adUnit, error] {
            _journal.Write("displayFailed", {{"adUnit", adUnit}, {"code", error.code}});
            Notify([&](IMediationListener& l) { l.OnRewardedDisplayFailed(adUnit, error); });
        }));
        _loaded = false;
        return;
    }
    // A shown ad is used up: the next needs a new load.
    _loaded = false;
    // Set at once and not in the callback, so a second show request before the ad appears is
    // refused.
    _showing = true;
    VendorCallbacks::Post(WhileAlive(_alive, [this, adUnit] {
        _journal.Write("displayed", {{"adUnit", adUnit}});
        Notify([&](IMediationListener& l) { l.OnRewardedDisplayed(adUnit); });
        // Without a window there is no countdown to watch: the ad ends in the same callback, right
        // after the displayed report.
        if (!_windowed) {
            Finish(adUnit, _settings.rewardedOutcome == "reward");
            return;
        }
        _overlay = std::make_unique<RewardedAdOverlay>();
        _overlay->Show(static_cast<float>(_settings.rewardedCountdownSeconds),
                       [this, adUnit, alive = std::weak_ptr<bool>(_alive)](bool watched) {
                           if (!alive.lock()) return;
                           // Answer from the frame loop, not from inside the overlay's own frame.
                           VendorCallbacks::Post(WhileAlive(_alive, [this, adUnit, watched] {
                               // The overlay goes before Finish, so listeners that react to the
                               // end of the ad no longer find the old one.
                               _overlay.reset();
                               // The reward needs both a watched ad and the outcome "reward"; if
                               // either is missing, the listeners get the hidden report alone.
                               Finish(adUnit, watched && _settings.rewardedOutcome == "reward");
                           }));
                       });
    }));
}

// Ends the show in a fixed order: reward, revenue, hidden. Hidden comes in either case, so a
// listener can treat it as the end and decide by whether a reward came first. _showing is cleared
// before any report, so a listener may already go on to the next ad.
void DesktopMediation::Finish(const std::string& adUnit, bool rewarded) {
    _showing = false;
    if (rewarded) {
        const MediationReward reward{1, "desktop reward"};
        _journal.Write("receivedReward", {{"adUnit", adUnit}});
        Notify([&](IMediationListener& l) { l.OnRewardedReceivedReward(adUnit, reward); });
        Notify([&](IMediationListener& l) { l.OnRewardedRevenuePaid(adUnit); });
    }
    _journal.Write("hidden", {{"adUnit", adUnit}});
    Notify([&](IMediationListener& l) { l.OnRewardedHidden(adUnit); });
}

void DesktopMediation::CloseShownAd() {
    // There is no overlay in headless runs, nor in a window before the displayed report has gone
    // out; the call does nothing then.
    if (_overlay) _overlay->Close();
}

void DesktopMediation::DestroyBanner(const std::string& adUnit) { _journal.Write("destroyBanner", {{"adUnit", adUnit}}); }

// ---- social ----------------------------------------------------------------------------------------

DesktopSocial::DesktopSocial(std::string dataDir, StandInSettings settings)
    : _settings(std::move(settings)), _journal(std::move(dataDir), "social") {}

// Completion is reported even if the settings keep the service uninitialised, so the caller has to
// check the state and not take the callback as success. The second callback is never used.
void DesktopSocial::Init(std::function<void()> onInitComplete, std::function<void(bool)>) {
    _journal.Write("init");
    VendorCallbacks::Post(WhileAlive(_alive, [this, onInitComplete = std::move(onInitComplete)] {
        _initialized = _settings.socialInitializes;
        _journal.Write("initialized", {{"initialized", _initialized}});
        if (onInitComplete) onInitComplete();
    }));
}

void DesktopSocial::ActivateApp() { _journal.Write("activateApp"); }

void DesktopSocial::SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) {
    _journal.Write("dataProcessingOptions", {{"options", options}, {"country", country}, {"state", state}});
}

void DesktopSocial::SetAutoLogAppEventsEnabled(bool enabled) {
    _journal.Write("autoLogAppEvents", {{"enabled", enabled}});
}

// ---- haptics ---------------------------------------------------------------------------------------

DesktopHaptics::DesktopHaptics(std::string dataDir) : _journal(std::move(dataDir), "haptics") {}

void DesktopHaptics::PlayPreset(HapticPreset preset) {
    ++_played;
    _journal.Write("preset", {{"preset", Name(preset)}});
}

// ---- store review ----------------------------------------------------------------------------------

DesktopReview::DesktopReview(std::string dataDir, StandInSettings settings)
    : _settings(std::move(settings)), _journal(std::move(dataDir), "review") {}

// An error text means failure; an empty one with no info stands for a flow that succeeded but
// returned nothing to launch. Any mode other than "error" and "noinfo" gives a usable ReviewInfo.
void DesktopReview::RequestReviewFlow(std::function<void(const std::string&, std::optional<ReviewInfo>)> done) {
    _journal.Write("requestReviewFlow", {{"answer", _settings.review}});
    // Copied so that the callback does not need this object when it runs.
    const std::string mode = _settings.review;
    VendorCallbacks::Post([done = std::move(done), mode] {
        if (!done) return;
        if (mode == "error") done("the desktop review is set to fail", std::nullopt);
        else if (mode == "noinfo") done("", std::nullopt);
        else done("", ReviewInfo{"desktop-review"});
    });
}

void DesktopReview::LaunchReviewFlow(const ReviewInfo&, std::function<void(const std::string&)> done) {
    _journal.Write("launchReviewFlow");
    engine::Log::Info("Rate us (desktop)");
    VendorCallbacks::Post([done = std::move(done)] {
        // The launch cannot fail here: the error text is always empty.
        if (done) done("");
    });
}

// ---- gaming services -------------------------------------------------------------------------------

DesktopGamingServices::DesktopGamingServices(std::string dataDir, StandInSettings settings)
    : _settings(std::move(settings)), _journal(std::move(dataDir), "gaming") {}

void DesktopGamingServices::InitializeAsync(std::function<void(const std::string&)> done) {
    _journal.Write("initialize", {{"fails", _settings.gamingServicesFail}});
    const bool fail = _settings.gamingServicesFail;
    VendorCallbacks::Post([done = std::move(done), fail] {
        // An empty text means success, as in the review flow.
        if (done) done(fail ? "the desktop gaming services are set to fail" : "");
    });
}

// ---- the set ---------------------------------------------------------------------------------------

VendorSet MakeDesktopVendors(const std::string& dataDir, bool windowed) {
    // Read once for the whole set, so a later change to the settings file does not reach services
    // that already exist.
    const StandInSettings s = StandInSettings::Load(dataDir);
    // A person at the window is asked once, in a dialog, unless the settings file says otherwise.
    StandInSettings consentSettings = s;
    // Changes only the consent service's copy. A mode named in the file wins even in a window, so
    // a run set to "grant" shows no question.
    if (windowed && !s.consentNamed) consentSettings.consent = "ask";
    auto consent = std::make_shared<DesktopConsent>(dataDir, consentSettings);
    // Set only for windowed runs. A headless run in "ask" mode has no presenter and falls back to
    // the configured answer.
    if (windowed) consent->presentDialog = [](std::function<void(bool)> answer) { ConsentDialog::Open(std::move(answer)); };
    return VendorSet{consent,
                     std::make_shared<DesktopAttribution>(dataDir),
                     std::make_shared<DesktopAnalytics>(dataDir, s),
                     std::make_shared<DesktopSecondAnalytics>(dataDir, s, windowed),
                     std::make_shared<DesktopMediation>(dataDir, s, windowed),
                     std::make_shared<DesktopSocial>(dataDir, s),
                     std::make_shared<DesktopHaptics>(dataDir),
                     std::make_shared<DesktopReview>(dataDir, s),
                     std::make_shared<DesktopGamingServices>(dataDir, s)};
}

void InstallDesktopVendors(const std::string& dataDir, bool windowed) {
    VendorRegistry::Install(MakeDesktopVendors(dataDir, windowed));
}

}  // namespace vendor
