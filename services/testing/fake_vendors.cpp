/*
 * Implements the recording vendors and the object that installs them as a set. A call from a
 * service typically appends a line to the fake's call list and, where the interface takes a
 * callback, moves it into a member without running it. The test later runs that callback through
 * an answering method, which reports whether one was pending. Most answering methods empty the
 * member before calling, so one request gets one answer and the callback may start a new request.
 * At the end, FakeVendors creates the fakes, puts them in the registry and restores the earlier
 * set when destroyed.
 */
#include "services/testing/fake_vendors.h"

#include <algorithm>

#include <fmt/format.h>

#include "services/tessera/analytics_values.h"

namespace vendor::testing {

namespace {
// Gives lower-case words for the call lines, unlike analytics_text::Truth, which writes "True" and
// "False".
const char* Flag(bool b) { return b ? "true" : "false"; }
}  // namespace

// ---- consent ----

void FakeConsent::Initialize(std::function<void(const ConsentStatus&)> onReady,
                             std::function<void(const std::string&)> onError) {
    calls.push_back("Initialize");
    // A second Initialize before any answer replaces both callbacks, and the first pair is dropped
    // without being run.
    _onReady = std::move(onReady);
    _onError = std::move(onError);
}

void FakeConsent::ShowFirstLayer(std::function<void(const std::vector<ServiceConsent>&)> onDismiss) {
    calls.push_back("ShowFirstLayer");
    _onDismiss = std::move(onDismiss);
}

bool FakeConsent::Ready(const ConsentStatus& status) {
    // The callback is taken out before it runs, so an Initialize made from inside it leaves a
    // fresh pair pending. Clearing the member afterwards would wipe that new pair.
    auto f = std::exchange(_onReady, nullptr);
    // One Initialize has one outcome, so the error callback goes as well and a later Error()
    // returns false. This happens even when onReady was empty and Ready() itself returns false.
    _onError = nullptr;
    if (!f) return false;
    f(status);
    return true;
}

bool FakeConsent::Error(const std::string& message) {
    auto f = std::exchange(_onError, nullptr);
    // Mirrors Ready(): once an error is reported, the same request can no longer become ready.
    _onReady = nullptr;
    if (!f) return false;
    f(message);
    return true;
}

bool FakeConsent::Dismiss(const std::vector<ServiceConsent>& consents) {
    // A second Dismiss() returns false until ShowFirstLayer is called again.
    auto f = std::exchange(_onDismiss, nullptr);
    if (!f) return false;
    f(consents);
    return true;
}

// ---- attribution ----

void FakeAttribution::Configure(const std::string& appToken, AttributionEnvironment environment,
                                AttributionLogLevel logLevel) {
    // The enums are written as their underlying numbers, so a token "abc" with environment 1 and
    // log level 2 gives "Configure abc 1 2".
    calls.push_back(fmt::format("Configure {} {} {}", appToken, static_cast<int>(environment),
                                static_cast<int>(logLevel)));
}

void FakeAttribution::SetThirdPartySharing(bool enabled, const std::vector<PartnerSharingOption>& options) {
    std::string line = fmt::format("SetThirdPartySharing {}", Flag(enabled));
    // Options follow the flag in the order given, each as " partner:key=value". With no options
    // the line ends after the flag.
    for (const auto& o : options) line += fmt::format(" {}:{}={}", o.partner, o.key, o.value);
    calls.push_back(line);
}

void FakeAttribution::SetDeviceToken(const std::string& token) { calls.push_back("SetDeviceToken " + token); }
void FakeAttribution::TrackMeasurementConsent(bool consent) {
    calls.push_back(fmt::format("TrackMeasurementConsent {}", Flag(consent)));
}
void FakeAttribution::Start() {
    calls.push_back("Start");
    started = true;
}
void FakeAttribution::TrackEvent(const std::string& eventToken) {
    calls.push_back("TrackEvent " + eventToken);
    // The bare token is kept next to the call line, so tests can compare tokens without cutting
    // off the prefix.
    trackedTokens.push_back(eventToken);
}

// ---- analytics ----

void FakeAnalytics::SetEventSubmission(bool enabled) {
    calls.push_back(fmt::format("SetEventSubmission {}", Flag(enabled)));
}
void FakeAnalytics::SetCustomUserId(const std::string& userId) { calls.push_back("SetCustomUserId " + userId); }
void FakeAnalytics::Initialize() { calls.push_back("Initialize"); }
void FakeAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& progression) {
    calls.push_back(fmt::format("ProgressionEvent {} {}", static_cast<int>(status), progression));
}
void FakeAnalytics::DesignEvent(const std::string& key) {
    calls.push_back("DesignEvent " + key);
    // An absent value keeps this event distinct from one sent with the value 0.
    designEvents.push_back({key, std::nullopt});
}
void FakeAnalytics::DesignEvent(const std::string& key, double value) {
    // The line uses the shared number text, while designEvents below keeps the double itself for
    // numeric checks.
    calls.push_back(fmt::format("DesignEvent {} {}", key, analytics_text::Number(value)));
    designEvents.push_back({key, value});
}
void FakeAnalytics::SetCustomDimension03(const std::string& value) {
    calls.push_back("SetCustomDimension03 " + value);
    customDimension03 = value;
}
void FakeAnalytics::AdRevenuePaid() { calls.push_back("AdRevenuePaid"); }
std::string FakeAnalytics::GetRemoteConfigsValueAsString(const std::string& key,
                                                         const std::string& defaultValue) const {
    // Noted before the lookup, so keys without an entry are listed as well. These reads go here
    // and not into calls.
    remoteKeysAsked.push_back(key);
    auto it = remoteConfigs.find(key);
    // The readiness flag is not consulted: a key in the map is returned even while
    // remoteConfigsReady is false.
    return it == remoteConfigs.end() ? defaultValue : it->second;
}

// ---- second analytics ----

void FakeSecondAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    calls.push_back("CheckAndFixDependenciesAsync");
    _continuation = std::move(continuation);
}
void FakeSecondAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    calls.push_back("SetUserProperty " + name + " " + value);
    // A repeated name overwrites the value here, while calls still shows both settings.
    userProperties[name] = value;
}
void FakeSecondAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    calls.push_back(fmt::format("SetAnalyticsCollectionEnabled {}", Flag(enabled)));
}
void FakeSecondAnalytics::SetUserId(const std::string& userId) { calls.push_back("SetUserId " + userId); }
void FakeSecondAnalytics::LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) {
    calls.push_back("LogEvent " + name);
    // The call line holds just the name, so parameters have to be checked through this copy.
    events.push_back({name, parameters});
}
bool FakeSecondAnalytics::CompleteDependencies(DependencyStatus status) {
    // Taken out first, so the continuation may ask for another check and have it stay pending.
    auto f = std::exchange(_continuation, nullptr);
    if (!f) return false;
    f(status);
    return true;
}

// ---- mediation ----

void FakeMediation::AddListener(IMediationListener* listener) { listeners.push_back(listener); }
void FakeMediation::RemoveListener(IMediationListener* listener) {
    // Searches from the back, so a listener added twice loses its latest registration and keeps
    // the earlier one. An unknown listener is ignored.
    auto it = std::find(listeners.rbegin(), listeners.rend(), listener);
    // A reverse iterator's base() points one past its element, hence the step before converting.
    // For {A, B, A} and A the search stops at index 2, next(it).base() is index 2 too, and {A, B}
    // remains.
    if (it != listeners.rend()) listeners.erase(std::next(it).base());
}
void FakeMediation::SetUserId(const std::string& userId) { calls.push_back("SetUserId " + userId); }
void FakeMediation::SetHasUserConsent(bool consent) { calls.push_back(fmt::format("SetHasUserConsent {}", Flag(consent))); }
void FakeMediation::SetDoNotSell(bool doNotSell) { calls.push_back(fmt::format("SetDoNotSell {}", Flag(doNotSell))); }
void FakeMediation::SetSdkKey(const std::string& key) { calls.push_back("SetSdkKey " + key); }
void FakeMediation::InitializeSdk() { calls.push_back("InitializeSdk"); }
bool FakeMediation::IsRewardedAdReady(const std::string&) const { return rewardedReady; }
void FakeMediation::LoadRewardedAd(const std::string& adUnit) { calls.push_back("LoadRewardedAd " + adUnit); }
void FakeMediation::ShowRewardedAd(const std::string& adUnit) { calls.push_back("ShowRewardedAd " + adUnit); }
void FakeMediation::DestroyBanner(const std::string& adUnit) { calls.push_back("DestroyBanner " + adUnit); }
void FakeMediation::Notify(const std::function<void(IMediationListener&)>& report) {
    // Iterates over a copy, because a listener may add or remove listeners while being told. One
    // removed midway is still called, so it must stay alive until Notify returns; one added midway
    // waits for the next report.
    const auto now = listeners;
    for (IMediationListener* l : now) report(*l);
}

// ---- social ----

void FakeSocial::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) {
    calls.push_back("Init");
    _onInitComplete = std::move(onInitComplete);
    _onHideGame = std::move(onHideGame);
}
void FakeSocial::ActivateApp() { calls.push_back("ActivateApp"); }
void FakeSocial::SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) {
    std::string joined;
    // A comma goes in front of every option once there is text, so {"A", "B"} gives "[A,B]" and an
    // empty list gives "[]".
    for (const auto& o : options) joined += (joined.empty() ? "" : ",") + o;
    calls.push_back(fmt::format("SetDataProcessingOptions [{}] {} {}", joined, country, state));
}
void FakeSocial::SetAutoLogAppEventsEnabled(bool enabled) {
    calls.push_back(fmt::format("SetAutoLogAppEventsEnabled {}", Flag(enabled)));
}
bool FakeSocial::CompleteInit(bool initializedNow) {
    auto f = std::exchange(_onInitComplete, nullptr);
    if (!f) return false;
    // Set before the callback runs, because the callback may ask IsInitialized(). With no Init
    // pending the flag is left as it was.
    initialized = initializedNow;
    f();
    return true;
}
bool FakeSocial::HideGame(bool gameShown) {
    // Called in place and kept, unlike the one-time answers, so the game can be hidden and shown
    // repeatedly after one Init.
    if (!_onHideGame) return false;
    _onHideGame(gameShown);
    return true;
}

// ---- review and gaming services ----

void FakeReview::RequestReviewFlow(std::function<void(const std::string&, std::optional<ReviewInfo>)> done) {
    calls.push_back("RequestReviewFlow");
    _onRequest = std::move(done);
}
void FakeReview::LaunchReviewFlow(const ReviewInfo& info, std::function<void(const std::string&)> done) {
    calls.push_back("LaunchReviewFlow " + info.id);
    _onLaunch = std::move(done);
}
bool FakeReview::AnswerRequest(const std::string& error, std::optional<ReviewInfo> info) {
    // The request and launch callbacks live in separate members, so the request callback may call
    // LaunchReviewFlow directly and leave that one pending for AnswerLaunch.
    auto f = std::exchange(_onRequest, nullptr);
    if (!f) return false;
    // Error and info are passed on exactly as the test gives them; no check is made that the two
    // fit together.
    f(error, std::move(info));
    return true;
}
bool FakeReview::AnswerLaunch(const std::string& error) {
    auto f = std::exchange(_onLaunch, nullptr);
    if (!f) return false;
    f(error);
    return true;
}

void FakeGamingServices::InitializeAsync(std::function<void(const std::string&)> done) {
    ++initializeCalls;
    _done = std::move(done);
}
bool FakeGamingServices::Answer(const std::string& errorMessage) {
    auto f = std::exchange(_done, nullptr);
    if (!f) return false;
    f(errorMessage);
    return true;
}

// ---- the set ----

struct FakeVendors::Owned {
    // Held by shared pointers because the constructor hands the same objects to the registry's
    // set.
    std::shared_ptr<FakeConsent> consent = std::make_shared<FakeConsent>();
    std::shared_ptr<FakeAttribution> attribution = std::make_shared<FakeAttribution>();
    std::shared_ptr<FakeAnalytics> analytics = std::make_shared<FakeAnalytics>();
    std::shared_ptr<FakeSecondAnalytics> secondAnalytics = std::make_shared<FakeSecondAnalytics>();
    std::shared_ptr<FakeMediation> mediation = std::make_shared<FakeMediation>();
    std::shared_ptr<FakeSocial> social = std::make_shared<FakeSocial>();
    std::shared_ptr<FakeHaptics> haptics = std::make_shared<FakeHaptics>();
    std::shared_ptr<FakeReview> review = std::make_shared<FakeReview>();
    std::shared_ptr<FakeGamingServices> gamingServices = std::make_shared<FakeGamingServices>();
};

// Makes the owning object first, so the other constructor can bind its reference members to fakes
// that already exist.
FakeVendors::FakeVendors() : FakeVendors(std::make_shared<Owned>()) {}

FakeVendors::FakeVendors(std::shared_ptr<Owned> owned)
    : consent(*owned->consent),
      attribution(*owned->attribution),
      analytics(*owned->analytics),
      secondAnalytics(*owned->secondAnalytics),
      mediation(*owned->mediation),
      social(*owned->social),
      haptics(*owned->haptics),
      review(*owned->review),
      gamingServices(*owned->gamingServices),
      _owned(std::move(owned)) {
    // Reads _owned, since the parameter has been moved from by now. The set is filled by position,
    // so this order must follow the fields of VendorSet.
    _previous = VendorRegistry::Install(VendorSet{_owned->consent, _owned->attribution, _owned->analytics,
                                                  _owned->secondAnalytics, _owned->mediation, _owned->social,
                                                  _owned->haptics, _owned->review, _owned->gamingServices});
}

// Runs before the members are destroyed, so the earlier set is back in place while the fakes still
// exist. The set that Install returns here is dropped.
FakeVendors::~FakeVendors() { VendorRegistry::Install(std::move(_previous)); }

}  // namespace vendor::testing
