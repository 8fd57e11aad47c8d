#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/vendor/service_journal.h"
#include "services/vendor/stand_in_settings.h"
#include "services/vendor/vendor_registry.h"

// Stand-ins of the phone services for the desktop game. Each writes what it was told to its journal
// under "<data dir>/services/", behaves as the settings file says, and answers through the frame loop.
namespace vendor {

class DesktopConsent : public IConsentVendor {
public:
    // Every outside service asks consent by its template id; the stand-in answers for all of them.
    static const std::vector<std::string>& TemplateIds();

    DesktopConsent(std::string dataDir, StandInSettings settings);

    void Initialize(std::function<void(const ConsentStatus&)> onReady,
                    std::function<void(const std::string&)> onError) override;
    void ShowFirstLayer(std::function<void(const std::vector<ServiceConsent>&)> onDismiss) override;
    std::string ControllerId() const override;
    bool UsPrivacyOptedOut() const override { return _settings.ccpa; }

    // The consent dialog, when the game has one: it asks the player and calls back with the answer.
    // Without it the question gets the "consentAnswer" setting.
    std::function<void(std::function<void(bool accepted)>)> presentDialog;

private:
    std::vector<ServiceConsent> All(bool granted) const;
    std::string _dataDir;
    StandInSettings _settings;
    ServiceJournal _journal;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class DesktopAttribution : public IAttributionVendor {
public:
    explicit DesktopAttribution(std::string dataDir);

    void Configure(const std::string& appToken, AttributionEnvironment environment,
                   AttributionLogLevel logLevel) override;
    void SetThirdPartySharing(bool enabled, const std::vector<PartnerSharingOption>& options) override;
    void SetDeviceToken(const std::string& token) override;
    void TrackMeasurementConsent(bool consent) override;
    void Start() override;
    // Before Start the events wait and go out with it, as the service keeps them.
    void TrackEvent(const std::string& eventToken) override;

private:
    ServiceJournal _journal;
    bool _started = false;
    std::vector<std::string> _waiting;
};

class DesktopAnalytics : public IAnalyticsVendor {
public:
    DesktopAnalytics(std::string dataDir, StandInSettings settings);

    void SetEventSubmission(bool enabled) override;
    void SetCustomUserId(const std::string& userId) override;
    void Initialize() override;
    void ProgressionEvent(ProgressionStatus status, const std::string& progression) override;
    void DesignEvent(const std::string& key) override;
    void DesignEvent(const std::string& key, double value) override;
    void SetCustomDimension03(const std::string& value) override;
    void AdRevenuePaid() override;
    bool IsRemoteConfigsReady() const override { return _settings.remoteConfigReady; }
    std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue) const override;

    // Events dropped while submission was off.
    int dropped() const { return _dropped; }

private:
    void Event(const std::string& op, nlohmann::json entry);
    StandInSettings _settings;
    ServiceJournal _journal;
    bool _submission = true;
    int _dropped = 0;
    std::string _dimension03;
};

class DesktopSecondAnalytics : public ISecondAnalyticsVendor {
public:
    // `windowed`: the worker answers after a short wall-clock wait; headless it answers at once and
    // the next frame waits for it.
    DesktopSecondAnalytics(std::string dataDir, StandInSettings settings, bool windowed = false);
    ~DesktopSecondAnalytics() override;

    // Answers from a worker thread.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetUserId(const std::string& userId) override;
    void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) override;

private:
    StandInSettings _settings;
    bool _windowed;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    std::mutex _mutex;  // the continuation calls in from the worker
    ServiceJournal _journal;
    bool _collection = true;
    std::vector<std::thread> _workers;
};

class RewardedAdOverlay;

class DesktopMediation : public IMediationVendor {
public:
    // `windowed`: a person watches, so a shown ad is a full-screen countdown with the game stopped;
    // otherwise it answers one frame later.
    DesktopMediation(std::string dataDir, StandInSettings settings, bool windowed);
    ~DesktopMediation() override;

    void AddListener(IMediationListener* listener) override;
    void RemoveListener(IMediationListener* listener) override;
    void SetUserId(const std::string& userId) override;
    void SetHasUserConsent(bool consent) override;
    void SetDoNotSell(bool doNotSell) override;
    void SetSdkKey(const std::string& key) override;
    void InitializeSdk() override;
    bool IsRewardedAdReady(const std::string& adUnit) const override;
    void LoadRewardedAd(const std::string& adUnit) override;
    void ShowRewardedAd(const std::string& adUnit) override;
    void DestroyBanner(const std::string& adUnit) override;

    // Ends a countdown on screen as a player closing it early would.
    void CloseShownAd();

private:
    void Notify(const std::function<void(IMediationListener&)>& report);
    void Finish(const std::string& adUnit, bool rewarded);
    StandInSettings _settings;
    bool _windowed;
    ServiceJournal _journal;
    std::vector<IMediationListener*> _listeners;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _loaded = false;
    bool _loading = false;
    bool _showing = false;
    std::unique_ptr<RewardedAdOverlay> _overlay;
};

class DesktopSocial : public ISocialVendor {
public:
    DesktopSocial(std::string dataDir, StandInSettings settings);
    bool IsInitialized() const override { return _initialized; }
    // Never covers the game, so the hide-game answer never comes.
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) override;
    void ActivateApp() override;
    void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) override;
    void SetAutoLogAppEventsEnabled(bool enabled) override;

private:
    StandInSettings _settings;
    ServiceJournal _journal;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _initialized = false;
};

class DesktopHaptics : public IHapticsVendor {
public:
    explicit DesktopHaptics(std::string dataDir);
    void PlayPreset(HapticPreset preset) override;
    int played() const { return _played; }

private:
    ServiceJournal _journal;
    int _played = 0;
};

class DesktopReview : public IReviewVendor {
public:
    DesktopReview(std::string dataDir, StandInSettings settings);
    void RequestReviewFlow(std::function<void(const std::string&, std::optional<ReviewInfo>)> done) override;
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void(const std::string&)> done) override;

private:
    StandInSettings _settings;
    ServiceJournal _journal;
};

class DesktopGamingServices : public IGamingServicesVendor {
public:
    DesktopGamingServices(std::string dataDir, StandInSettings settings);
    void InitializeAsync(std::function<void(const std::string&)> done) override;

private:
    StandInSettings _settings;
    ServiceJournal _journal;
};

// The desktop stand-ins of every kind for the data folder, with the settings read from it.
VendorSet MakeDesktopVendors(const std::string& dataDir, bool windowed);
// Installs them in the registry for the run.
void InstallDesktopVendors(const std::string& dataDir, bool windowed);

}  // namespace vendor
