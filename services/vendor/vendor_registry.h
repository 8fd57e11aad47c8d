#pragma once

#include <memory>

#include "services/vendor/vendors.h"

namespace vendor {

// One vendor of each kind, set once at boot before any adapter wakes (the desktop stand-ins in the
// game, fakes in tests). A kind nobody set answers with a null vendor: it does nothing, is never
// ready and never calls back, so game code may call through the registry at any time.
struct VendorSet {
    std::shared_ptr<IConsentVendor> consent;
    std::shared_ptr<IAttributionVendor> attribution;
    std::shared_ptr<IAnalyticsVendor> analytics;
    std::shared_ptr<ISecondAnalyticsVendor> secondAnalytics;
    std::shared_ptr<IMediationVendor> mediation;
    std::shared_ptr<ISocialVendor> social;
    std::shared_ptr<IHapticsVendor> haptics;
    std::shared_ptr<IReviewVendor> review;
    std::shared_ptr<IGamingServicesVendor> gamingServices;
};

class VendorRegistry {
public:
    static IConsentVendor& Consent();
    static IAttributionVendor& Attribution();
    static IAnalyticsVendor& Analytics();
    static ISecondAnalyticsVendor& SecondAnalytics();
    static IMediationVendor& Mediation();
    static ISocialVendor& Social();
    static IHapticsVendor& Haptics();
    static IReviewVendor& Review();
    static IGamingServicesVendor& GamingServices();

    // Replaces every kind at once (an empty pointer means the null vendor); returns the set it replaced.
    static VendorSet Install(VendorSet vendors);
    static const VendorSet& Installed();
    // Back to null vendors.
    static void Reset();
};

// Installs a set while it lives and puts the previous one back after (tests).
class ScopedVendorSet {
public:
    explicit ScopedVendorSet(VendorSet vendors) : _previous(VendorRegistry::Install(std::move(vendors))) {}
    ~ScopedVendorSet() { VendorRegistry::Install(std::move(_previous)); }
    ScopedVendorSet(const ScopedVendorSet&) = delete;
    ScopedVendorSet& operator=(const ScopedVendorSet&) = delete;

private:
    VendorSet _previous;
};

}  // namespace vendor
