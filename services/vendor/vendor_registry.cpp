/*
 * Holds one process-wide set of vendors and hands out a reference for each kind, falling back to a
 * do-nothing object where the set's pointer is empty. The accessors look the set up afresh at each
 * call, so a replaced set takes effect from the next call on. Nothing here locks, so Install and
 * Reset must not overlap with use from another thread.
 */
#include "services/vendor/vendor_registry.h"

namespace vendor {
namespace {

// Neither Initialize callback fires, so a caller that waits for consent keeps waiting; it gets no
// error to react to.
class NullConsent final : public IConsentVendor {
public:
    void Initialize(std::function<void(const ConsentStatus&)>, std::function<void(const std::string&)>) override {}
    void ShowFirstLayer(std::function<void(const std::vector<ServiceConsent>&)>) override {}
    std::string ControllerId() const override { return {}; }
    bool UsPrivacyOptedOut() const override { return false; }
};

class NullAttribution final : public IAttributionVendor {
public:
    void Configure(const std::string&, AttributionEnvironment, AttributionLogLevel) override {}
    void SetThirdPartySharing(bool, const std::vector<PartnerSharingOption>&) override {}
    void SetDeviceToken(const std::string&) override {}
    void TrackMeasurementConsent(bool) override {}
    void Start() override {}
    void TrackEvent(const std::string&) override {}
};

// Remote configuration is never ready here, yet a lookup still works: it hands back the caller's
// own default.
class NullAnalytics final : public IAnalyticsVendor {
public:
    void SetEventSubmission(bool) override {}
    void SetCustomUserId(const std::string&) override {}
    void Initialize() override {}
    void ProgressionEvent(ProgressionStatus, const std::string&) override {}
    void DesignEvent(const std::string&) override {}
    void DesignEvent(const std::string&, double) override {}
    void SetCustomDimension03(const std::string&) override {}
    void AdRevenuePaid() override {}
    bool IsRemoteConfigsReady() const override { return false; }
    std::string GetRemoteConfigsValueAsString(const std::string&, const std::string& defaultValue) const override {
        return defaultValue;
    }
};

// The continuation is dropped without being called, so work chained to the dependency check does
// not start.
class NullSecondAnalytics final : public ISecondAnalyticsVendor {
public:
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)>) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void SetAnalyticsCollectionEnabled(bool) override {}
    void SetUserId(const std::string&) override {}
    void LogEvent(const std::string&, const std::vector<EventParameter>&) override {}
};

// Listeners are not stored, so they hear nothing: a load brings neither a loaded nor a failed
// report, and no ad becomes ready.
class NullMediation final : public IMediationVendor {
public:
    void AddListener(IMediationListener*) override {}
    void RemoveListener(IMediationListener*) override {}
    void SetUserId(const std::string&) override {}
    void SetHasUserConsent(bool) override {}
    void SetDoNotSell(bool) override {}
    void SetSdkKey(const std::string&) override {}
    void InitializeSdk() override {}
    bool IsRewardedAdReady(const std::string&) const override { return false; }
    void LoadRewardedAd(const std::string&) override {}
    void ShowRewardedAd(const std::string&) override {}
    void DestroyBanner(const std::string&) override {}
};

// Stays uninitialized even after Init, whose callbacks are dropped.
class NullSocial final : public ISocialVendor {
public:
    bool IsInitialized() const override { return false; }
    void Init(std::function<void()>, std::function<void(bool)>) override {}
    void ActivateApp() override {}
    void SetDataProcessingOptions(const std::vector<std::string>&, int, int) override {}
    void SetAutoLogAppEventsEnabled(bool) override {}
};

class NullHaptics final : public IHapticsVendor {
public:
    void PlayPreset(HapticPreset) override {}
};

// Both steps drop `done`, so a review flow started here has no end, not even an error.
class NullReview final : public IReviewVendor {
public:
    void RequestReviewFlow(std::function<void(const std::string&, std::optional<ReviewInfo>)>) override {}
    void LaunchReviewFlow(const ReviewInfo&, std::function<void(const std::string&)>) override {}
};

// The start-up reports neither success nor failure.
class NullGamingServices final : public IGamingServicesVendor {
public:
    void InitializeAsync(std::function<void(const std::string&)>) override {}
};

// A function-local static is built on first use, so a call made during another file's static
// initialization still finds a valid, empty set.
VendorSet& Current() {
    static VendorSet set;
    return set;
}

// Each Null type gets its own static object, shared by all callers, which is harmless as it has no
// state. The cast gives both branches the type I&, so the result refers to the object itself and
// not to a copy.
template <class Null, class I>
I& OrNull(const std::shared_ptr<I>& p) {
    static Null null;
    return p ? *p : static_cast<I&>(null);
}

}  // namespace

// The reference does not own the vendor: it holds only while the set or another shared_ptr keeps
// that vendor alive. Ask again after an Install rather than storing it.
IConsentVendor& VendorRegistry::Consent() { return OrNull<NullConsent>(Current().consent); }
IAttributionVendor& VendorRegistry::Attribution() { return OrNull<NullAttribution>(Current().attribution); }
IAnalyticsVendor& VendorRegistry::Analytics() { return OrNull<NullAnalytics>(Current().analytics); }
ISecondAnalyticsVendor& VendorRegistry::SecondAnalytics() {
    return OrNull<NullSecondAnalytics>(Current().secondAnalytics);
}
IMediationVendor& VendorRegistry::Mediation() { return OrNull<NullMediation>(Current().mediation); }
ISocialVendor& VendorRegistry::Social() { return OrNull<NullSocial>(Current().social); }
IHapticsVendor& VendorRegistry::Haptics() { return OrNull<NullHaptics>(Current().haptics); }
IReviewVendor& VendorRegistry::Review() { return OrNull<NullReview>(Current().review); }
IGamingServicesVendor& VendorRegistry::GamingServices() {
    return OrNull<NullGamingServices>(Current().gamingServices);
}

// The old set is moved out before the new one goes in, and returning it keeps its vendors alive.
// ScopedVendorSet relies on this to put them back later.
VendorSet VendorRegistry::Install(VendorSet vendors) {
    VendorSet previous = std::move(Current());
    Current() = std::move(vendors);
    return previous;
}

// Refers to the live set, so it shows later installs too; copy it to keep a snapshot.
const VendorSet& VendorRegistry::Installed() { return Current(); }

// Drops the set's ownership, which destroys each vendor that has no other owner.
void VendorRegistry::Reset() { Current() = VendorSet{}; }

}  // namespace vendor
