#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The outside services a phone build would link (consent, attribution, analytics with remote
// configuration, a second analytics service, ad mediation, social, haptics, store review, gaming
// services), each as the smallest interface the game's adapters call. On the desktop every kind has a
// stand-in (desktop_vendors.h); tests use the recording fakes of services/testing/. Callbacks are
// delivered on the main thread through the frame loop, never inside the call that caused them, except
// the second analytics dependency check, whose continuation may run on any thread.
namespace vendor {

// ---- consent ---------------------------------------------------------------------------------------

struct ServiceConsent {
    std::string templateId;
    bool granted = false;
};

struct ConsentStatus {
    bool shouldCollectConsent = false;
    std::vector<ServiceConsent> consents;
};

class IConsentVendor {
public:
    virtual ~IConsentVendor() = default;
    virtual void Initialize(std::function<void(const ConsentStatus&)> onReady,
                            std::function<void(const std::string& message)> onError) = 0;
    // The first-layer consent dialog, as a centred pop-up; the answer comes with its dismissal.
    virtual void ShowFirstLayer(std::function<void(const std::vector<ServiceConsent>&)> onDismiss) = 0;
    // The consent controller's id of this installation: a personal identifier, never logged.
    virtual std::string ControllerId() const = 0;
    virtual bool UsPrivacyOptedOut() const = 0;
};

// ---- attribution -----------------------------------------------------------------------------------

enum class AttributionEnvironment { Sandbox = 0, Production = 1 };
enum class AttributionLogLevel { Debug = 0, Error = 1 };

struct PartnerSharingOption {
    std::string partner;
    std::string key;
    std::string value;
};

class IAttributionVendor {
public:
    virtual ~IAttributionVendor() = default;
    virtual void Configure(const std::string& appToken, AttributionEnvironment environment,
                           AttributionLogLevel logLevel) = 0;
    virtual void SetThirdPartySharing(bool enabled, const std::vector<PartnerSharingOption>& options) = 0;
    virtual void SetDeviceToken(const std::string& token) = 0;
    virtual void TrackMeasurementConsent(bool consent) = 0;
    virtual void Start() = 0;
    // Builds an event from its token and tracks it.
    virtual void TrackEvent(const std::string& eventToken) = 0;
};

// ---- analytics with remote configuration -----------------------------------------------------------

enum class ProgressionStatus { Start = 0, Complete = 1, Fail = 2 };

class IAnalyticsVendor {
public:
    virtual ~IAnalyticsVendor() = default;
    virtual void SetEventSubmission(bool enabled) = 0;
    virtual void SetCustomUserId(const std::string& userId) = 0;
    virtual void Initialize() = 0;
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& progression) = 0;
    virtual void DesignEvent(const std::string& key) = 0;
    virtual void DesignEvent(const std::string& key, double value) = 0;
    virtual void SetCustomDimension03(const std::string& value) = 0;
    // An ad impression's revenue, as the mediation service reports it.
    virtual void AdRevenuePaid() = 0;
    virtual bool IsRemoteConfigsReady() const = 0;
    virtual std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue) const = 0;
};

// ---- second analytics (events with named parameters) -----------------------------------------------

enum class DependencyStatus { Available = 0, UnavailableMissing = 1, UnavailableOther = 2 };

struct EventParameter {
    std::string name;
    std::variant<std::string, int64_t, double> value;
};

class ISecondAnalyticsVendor {
public:
    virtual ~ISecondAnalyticsVendor() = default;
    // The continuation may run on another thread.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) = 0;
};

// ---- ad mediation ----------------------------------------------------------------------------------

struct MediationError {
    std::string code;  // the error code's name ("NoFill")
    std::string message;
};

struct MediationReward {
    int amount = 0;
    std::string label;
};

// What the mediation service reports; an adapter listens while it is enabled.
class IMediationListener {
public:
    virtual ~IMediationListener() = default;
    virtual void OnSdkInitialized() {}
    virtual void OnRewardedLoaded(const std::string& /*adUnit*/) {}
    virtual void OnRewardedLoadFailed(const std::string& /*adUnit*/, const MediationError& /*error*/) {}
    virtual void OnRewardedDisplayed(const std::string& /*adUnit*/) {}
    virtual void OnRewardedDisplayFailed(const std::string& /*adUnit*/, const MediationError& /*error*/) {}
    virtual void OnRewardedClicked(const std::string& /*adUnit*/) {}
    virtual void OnRewardedRevenuePaid(const std::string& /*adUnit*/) {}
    virtual void OnRewardedHidden(const std::string& /*adUnit*/) {}
    virtual void OnRewardedReceivedReward(const std::string& /*adUnit*/, const MediationReward& /*reward*/) {}
    virtual void OnRewardedReviewCreativeIdGenerated(const std::string& /*adUnit*/, const std::string& /*id*/) {}
};

class IMediationVendor {
public:
    virtual ~IMediationVendor() = default;
    virtual void AddListener(IMediationListener* listener) = 0;
    virtual void RemoveListener(IMediationListener* listener) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnit) const = 0;
    virtual void LoadRewardedAd(const std::string& adUnit) = 0;
    virtual void ShowRewardedAd(const std::string& adUnit) = 0;
    virtual void DestroyBanner(const std::string& adUnit) = 0;
};

// ---- social ----------------------------------------------------------------------------------------

class ISocialVendor {
public:
    virtual ~ISocialVendor() = default;
    virtual bool IsInitialized() const = 0;
    // onHideGame(true) when the game is shown again, false while the service covers it.
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool gameShown)> onHideGame) = 0;
    virtual void ActivateApp() = 0;
    virtual void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) = 0;
    virtual void SetAutoLogAppEventsEnabled(bool enabled) = 0;
};

// ---- haptics ---------------------------------------------------------------------------------------

enum class HapticPreset { LightImpact = 0, SoftImpact = 1, MediumImpact = 2, Success = 3 };

class IHapticsVendor {
public:
    virtual ~IHapticsVendor() = default;
    virtual void PlayPreset(HapticPreset preset) = 0;
};

// ---- store review ----------------------------------------------------------------------------------

struct ReviewInfo {
    std::string id;
};

class IReviewVendor {
public:
    virtual ~IReviewVendor() = default;
    // error is empty on success; info may be absent even then.
    virtual void RequestReviewFlow(std::function<void(const std::string& error, std::optional<ReviewInfo> info)> done) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void(const std::string& error)> done) = 0;
};

// ---- gaming services -------------------------------------------------------------------------------

class IGamingServicesVendor {
public:
    virtual ~IGamingServicesVendor() = default;
    // errorMessage is empty when the start-up worked.
    virtual void InitializeAsync(std::function<void(const std::string& errorMessage)> done) = 0;
};

}  // namespace vendor
