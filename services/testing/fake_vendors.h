/*
 * Declares test doubles for the vendor interfaces and FakeVendors, which puts one of each into the
 * vendor registry. A test creates FakeVendors, sets public fields to choose what the getters
 * report, runs the service code, and then reads the recorded calls or answers the held callbacks.
 * Answering runs the callback on the calling thread, before the method returns. The fakes do no
 * locking, so a test that uses several threads has to order its own access to the fields.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/vendor/vendor_registry.h"

// Recording fakes of every vendor kind. Each keeps what it was asked in order (`calls`, one line per
// call, with typed copies where tests read values) and holds the callbacks it was given, so a test
// answers them in any order, on any frame or thread.
namespace vendor::testing {

// Has two independent requests that can be pending: Initialize, answered by either Ready or Error,
// and ShowFirstLayer, answered by Dismiss.
class FakeConsent : public IConsentVendor {
public:
    std::vector<std::string> calls;
    // Read afresh on each ControllerId() call, so a test can change it at any time. The getters
    // leave no line in calls.
    std::string controllerId = "fake-controller-id";
    bool usPrivacyOptedOut = false;

    void Initialize(std::function<void(const ConsentStatus&)> onReady,
                    std::function<void(const std::string&)> onError) override;
    void ShowFirstLayer(std::function<void(const std::vector<ServiceConsent>&)> onDismiss) override;
    std::string ControllerId() const override { return controllerId; }
    bool UsPrivacyOptedOut() const override { return usPrivacyOptedOut; }

    // Answers the pending Initialize / ShowFirstLayer; false when none is pending.
    bool Ready(const ConsentStatus& status);
    // Ends the same request as Ready(). Whichever comes first wins, and the other then returns
    // false.
    bool Error(const std::string& message);
    bool Dismiss(const std::vector<ServiceConsent>& consents);

private:
    // An empty function means that nothing is pending. There is room for one request of each kind,
    // not for a queue.
    std::function<void(const ConsentStatus&)> _onReady;
    std::function<void(const std::string&)> _onError;
    std::function<void(const std::vector<ServiceConsent>&)> _onDismiss;
};

class FakeAttribution : public IAttributionVendor {
public:
    std::vector<std::string> calls;
    std::vector<std::string> trackedTokens;
    // Set by Start() and not reset by the other methods, so it tells that a start happened but not
    // how often; calls shows that.
    bool started = false;

    void Configure(const std::string& appToken, AttributionEnvironment environment,
                   AttributionLogLevel logLevel) override;
    void SetThirdPartySharing(bool enabled, const std::vector<PartnerSharingOption>& options) override;
    void SetDeviceToken(const std::string& token) override;
    void TrackMeasurementConsent(bool consent) override;
    void Start() override;
    void TrackEvent(const std::string& eventToken) override;
};

class FakeAnalytics : public IAnalyticsVendor {
public:
    // One design event; value is empty when the overload without a value was used.
    struct Design {
        std::string key;
        std::optional<double> value;
    };
    std::vector<std::string> calls;
    std::vector<Design> designEvents;
    // Holds the last value set; earlier ones can be found in calls.
    std::string customDimension03;
    // Independent of the map below: filling remoteConfigs does not make the configuration ready,
    // so a test sets both.
    bool remoteConfigsReady = false;
    std::map<std::string, std::string> remoteConfigs;
    // Keys asked of the remote configuration, in order.
    mutable std::vector<std::string> remoteKeysAsked;

    void SetEventSubmission(bool enabled) override;
    void SetCustomUserId(const std::string& userId) override;
    void Initialize() override;
    void ProgressionEvent(ProgressionStatus status, const std::string& progression) override;
    void DesignEvent(const std::string& key) override;
    void DesignEvent(const std::string& key, double value) override;
    void SetCustomDimension03(const std::string& value) override;
    void AdRevenuePaid() override;
    bool IsRemoteConfigsReady() const override { return remoteConfigsReady; }
    std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue) const override;
};

class FakeSecondAnalytics : public ISecondAnalyticsVendor {
public:
    // One logged event with its typed parameters, which the line in calls leaves out.
    struct Logged {
        std::string name;
        std::vector<EventParameter> parameters;
    };
    std::vector<std::string> calls;
    std::vector<Logged> events;
    std::map<std::string, std::string> userProperties;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetUserId(const std::string& userId) override;
    void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) override;

    // Runs the pending dependency continuation on the calling thread; false when none is pending.
    bool CompleteDependencies(DependencyStatus status);

private:
    // Empty when no check is pending; a newer check replaces an unanswered one.
    std::function<void(DependencyStatus)> _continuation;
};

class FakeMediation : public IMediationVendor {
public:
    std::vector<std::string> calls;
    // Gives the same answer for every ad unit, and showing an ad does not reset it.
    bool rewardedReady = false;
    // Plain pointers that are not owned, so a listener has to be removed before it is destroyed.
    // One added twice is listed twice and told twice.
    std::vector<IMediationListener*> listeners;

    void AddListener(IMediationListener* listener) override;
    void RemoveListener(IMediationListener* listener) override;
    void SetUserId(const std::string& userId) override;
    void SetHasUserConsent(bool consent) override;
    void SetDoNotSell(bool doNotSell) override;
    void SetSdkKey(const std::string& key) override;
    void InitializeSdk() override;
    bool IsRewardedAdReady(const std::string& adUnit) const override;
    void LoadRewardedAd(const std::string& adUnit) override;
    // Records the request and nothing more. The test plays the outcome to the listeners through
    // Notify.
    void ShowRewardedAd(const std::string& adUnit) override;
    void DestroyBanner(const std::string& adUnit) override;

    // Reports to every listener, as the service would.
    void Notify(const std::function<void(IMediationListener&)>& report);
};

class FakeSocial : public ISocialVendor {
public:
    std::vector<std::string> calls;
    bool initialized = false;

    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) override;
    void ActivateApp() override;
    void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) override;
    void SetAutoLogAppEventsEnabled(bool enabled) override;

    // The argument becomes the new value of initialized. The return value tells whether an Init
    // was pending, so CompleteInit(false) still returns true when it ran the callback.
    bool CompleteInit(bool initializedNow);
    // Can be called many times after one Init, and returns false if no callback was given.
    bool HideGame(bool gameShown);

private:
    std::function<void()> _onInitComplete;
    std::function<void(bool)> _onHideGame;
};

// Keeps the presets themselves in the order played instead of text lines.
class FakeHaptics : public IHapticsVendor {
public:
    std::vector<HapticPreset> played;
    void PlayPreset(HapticPreset preset) override { played.push_back(preset); }
};

// Covers a flow of two steps, each held and answered on its own: first the request, then the
// launch.
class FakeReview : public IReviewVendor {
public:
    std::vector<std::string> calls;
    void RequestReviewFlow(std::function<void(const std::string&, std::optional<ReviewInfo>)> done) override;
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void(const std::string&)> done) override;

    // Returns whether a request was pending, not whether it succeeded; an error passed to the
    // callback still gives true.
    bool AnswerRequest(const std::string& error, std::optional<ReviewInfo> info);
    bool AnswerLaunch(const std::string& error);

private:
    std::function<void(const std::string&, std::optional<ReviewInfo>)> _onRequest;
    std::function<void(const std::string&)> _onLaunch;
};

class FakeGamingServices : public IGamingServicesVendor {
public:
    // Counts each InitializeAsync call, whether or not it has been answered.
    int initializeCalls = 0;
    void InitializeAsync(std::function<void(const std::string&)> done) override;
    bool Answer(const std::string& errorMessage);

private:
    std::function<void(const std::string&)> _done;
};

// A fake of every kind, installed in the registry while it lives (the previous set comes back after).
class FakeVendors {
public:
    FakeVendors();
    ~FakeVendors();
    // A copy would put the previous set back a second time when destroyed.
    FakeVendors(const FakeVendors&) = delete;
    FakeVendors& operator=(const FakeVendors&) = delete;

    // These references point into _owned, so they must not be used after this object is gone.
    FakeConsent& consent;
    FakeAttribution& attribution;
    FakeAnalytics& analytics;
    FakeSecondAnalytics& secondAnalytics;
    FakeMediation& mediation;
    FakeSocial& social;
    FakeHaptics& haptics;
    FakeReview& review;
    FakeGamingServices& gamingServices;

private:
    // Defined in the .cpp file. A shared_ptr can hold the incomplete type here because its deleter
    // is fixed where the object is made.
    struct Owned;
    explicit FakeVendors(std::shared_ptr<Owned> owned);
    // Must stay declared below the references. Members are initialized in declaration order, and
    // this one moves from the pointer that the references are bound through.
    std::shared_ptr<Owned> _owned;
    // The set that was installed before this one. Nested FakeVendors therefore have to be
    // destroyed in reverse order of creation, or an older set would replace a newer one.
    VendorSet _previous;
};

}  // namespace vendor::testing
