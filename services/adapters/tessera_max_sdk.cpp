/*
 * Runs rewarded ads through the mediation service and turns its events into one success or failure
 * answer per request. Awake fills the Tessera mediation slots, OnEnable registers this object as
 * listener, and InitializeAsync passes on consent and keys, then waits a limited time for
 * OnSdkInitialized. HasRewarded requests queue in _loadWaiters until a load event answers them
 * together, while ShowRewarded keeps a single request in _show until a reward, a display failure
 * or the closing of the ad settles it. Both lists of callbacks are emptied before anyone is
 * called, so a callback may issue a new request.
 */
#include "services/adapters/tessera_max_sdk.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/platform/platform.h"
#include "services/tessera/tessera_config.h"
#include "services/vendor/vendor_registry.h"

ENGINE_REGISTER_COMPONENT(TesseraMaxSdk);

void TesseraMaxSdk::Awake() {
    if (!tessera_adapters::TakeRegistration(this)) return;
    engine::Ref<TesseraMaxSdk> self(this);
    // These are single slots, so the last adapter to assign them handles mediation. Each lambda
    // tests self, since the slots can be called after the component is gone.
    Tessera::ActionMediationInitAsync = [self](const Tessera::FuncString& userId,
                                               const Tessera::FuncConsentByTemplateId& consent,
                                               const Tessera::FuncBool& ccpa, const Tessera::FuncBool& coppa,
                                               const Tessera::FuncBool& att, engine::Transform* t) {
        return self ? self->InitializeAsync(userId, consent, ccpa, coppa, att, t) : engine::Routine();
    };
    Tessera::ActionMediationDestroyBanner = [self] {
        if (self) self->DestroyBanner();
    };
    Tessera::ActionMediationHasRewarded = [self](Tessera::OnSuccess s, Tessera::OnFail f) {
        if (self) self->HasRewarded(std::move(s), std::move(f));
    };
    Tessera::ActionMediationShowRewarded = [self](Tessera::OnSuccess s, Tessera::OnFail f) {
        if (self) self->ShowRewarded(std::move(s), std::move(f));
    };
}

void TesseraMaxSdk::OnEnable() {
    // The _listening flag keeps registration and removal paired, so enabling twice does not
    // deliver each event twice.
    if (engine::Platform::isEditor() || _listening) return;
    vendor::VendorRegistry::Mediation().AddListener(this);
    _listening = true;
}

void TesseraMaxSdk::OnDisable() {
    if (!_listening) return;
    // While disabled, this object gets no events: requests waiting in _loadWaiters or _show stay
    // unanswered until a later event arrives.
    vendor::VendorRegistry::Mediation().RemoveListener(this);
    _listening = false;
}

engine::Routine TesseraMaxSdk::InitializeAsync(const Tessera::FuncString& funcPrivacyGetUserId,
                                               const Tessera::FuncConsentByTemplateId& funcPrivacyGetConsentByTemplateId,
                                               const Tessera::FuncBool& funcPrivacyGetCcpaFlag, const Tessera::FuncBool&,
                                               const Tessera::FuncBool&, engine::Transform*) {
    if (engine::Platform::isEditor()) return engine::Routine();
    engine::Log::Info("{}.Initialize start", name());
    // _initialized is not set on this path, so rewarded requests fail with kNotInitializedText
    // instead of waiting for an ad.
    if (!vendor::VendorRegistry::Installed().mediation) {
        engine::Log::Warning("{}.Initialize no mediation service: going on without ads", name());
        engine::Log::Info("{}.Initialize end", name());
        return engine::Routine();
    }
    vendor::IMediationVendor& sdk = vendor::VendorRegistry::Mediation();
    _hasConsent = tessera_adapters::Consent(funcPrivacyGetConsentByTemplateId, kTemplateId);
    if (_hasConsent) sdk.SetUserId(tessera_adapters::UserId(funcPrivacyGetUserId));
    // User id, consent, the do-not-sell flag and the key are all handed over before InitializeSdk,
    // so the service does not start without them. The CCPA answer leaves _hasConsent unchanged
    // here.
    sdk.SetHasUserConsent(_hasConsent);
    sdk.SetDoNotSell(tessera_adapters::Flag(funcPrivacyGetCcpaFlag));
    // Without a config object the key and the ad unit ids keep the values they had.
    if (const TesseraConfigObject* config = Tessera::tesseraConfigObject) {
        _sdkKey = config->maxsdk_applovinSdkKey;
        _adUnitIdBanner = config->maxsdk_adUnitAndroidBanner;
        _adUnitIdRewarded = config->maxsdk_adUnitAndroidRewarded;
    }
    sdk.SetSdkKey(_sdkKey);
    sdk.InitializeSdk();
    return WaitForInitialized(engine::Ref<TesseraMaxSdk>(this));
}

engine::Routine TesseraMaxSdk::WaitForInitialized(engine::Ref<TesseraMaxSdk> self) {
    const std::string n = self->name();
    float waited = 0.0f;
    // Tested before the first wait, so a service that has already reported in costs no frame. It
    // also ends the loop when the component is destroyed during a wait.
    while (self && !self->_initialized) {
        if (waited >= Tessera::startupWaitLimitSeconds) {
            // Rewarded requests fail at once with the reason until the service reports in.
            engine::Log::Warning("{}.Initialize no answer from the mediation service in {} s: going on without ads", n,
                                 Tessera::startupWaitLimitSeconds);
            // Giving up ends only the wait. OnSdkInitialized can still set _initialized later, and
            // rewarded requests work from then on.
            break;
        }
        co_await engine::NextFrame();
        // Unscaled time keeps the limit running while the time scale is 0, as
        // TesseraFacebookSDK::OnHideGame sets it.
        waited += engine::Time::unscaledDeltaTime();
    }
    engine::Log::Info("{}.Initialize end", n);
}

void TesseraMaxSdk::HasRewarded(Tessera::OnSuccess onSuccess, Tessera::OnFail onFail) {
    if (engine::Platform::isEditor()) {
        // The editor answers success at once without touching the service, here and in
        // ShowRewarded.
        if (onSuccess) onSuccess();
        return;
    }
    engine::Log::Info("{}HasRewarded start", name());
    if (!_initialized) {
        engine::Log::Info("{}HasRewarded end not initialized", name());
        if (onFail) onFail(kNotInitializedText);
        return;
    }
    vendor::IMediationVendor& sdk = vendor::VendorRegistry::Mediation();
    if (sdk.IsRewardedAdReady(_adUnitIdRewarded)) {
        // A load that is still reported later has nobody left to tell.
        std::vector<Pair> waiting = std::move(_loadWaiters);
        _loadWaiters.clear();
        engine::Log::Info("{}HasRewarded end was ready", name());
        // The new caller is told first, then those who were waiting for a load. The ready ad
        // serves as the answer for all of them.
        if (onSuccess) onSuccess();
        for (Pair& p : waiting)
            if (p.onSuccess) p.onSuccess();
        return;
    }
    // Queued before LoadRewardedAd, so an event raised during that call already finds the request.
    // If two callers ask before the ad is there, both are queued and the first load event answers
    // both.
    if (onSuccess || onFail) _loadWaiters.push_back({std::move(onSuccess), std::move(onFail)});
    engine::Log::Info("{}HasRewarded end loading", name());
    sdk.LoadRewardedAd(_adUnitIdRewarded);
}

void TesseraMaxSdk::ShowRewarded(Tessera::OnSuccess onSuccess, Tessera::OnFail onFail) {
    if (engine::Platform::isEditor()) {
        if (onSuccess) onSuccess();
        return;
    }
    engine::Log::Info("{}.ShowRewarded start", name());
    // Captures onFail by reference, so it may be used only before onFail is moved into _show
    // below.
    auto failNow = [&](const char* reason) {
        engine::Log::Error("{}.ShowRewarded {}", name(), reason);
        if (onFail) onFail(reason);
    };
    if (!_initialized) return failNow(kNotInitializedText);
    // The request already on screen keeps its answer; the new one is told at once.
    if (_show) return failNow(kAlreadyShowingText);
    vendor::IMediationVendor& sdk = vendor::VendorRegistry::Mediation();
    // This does not start a load; the caller has to ask through HasRewarded first.
    if (!sdk.IsRewardedAdReady(_adUnitIdRewarded)) return failNow(kNotReadyText);
    // Stored before the service is called, so that an event raised during ShowRewardedAd finds the
    // request to answer.
    _show = std::make_unique<Pair>(Pair{std::move(onSuccess), std::move(onFail)});
    sdk.ShowRewardedAd(_adUnitIdRewarded);
    engine::Log::Info("{}.ShowRewarded end showing", name());
}

void TesseraMaxSdk::DestroyBanner() {
    if (engine::Platform::isEditor()) return;
    engine::Log::Info("{}.DestroyBanner", name());
    vendor::VendorRegistry::Mediation().DestroyBanner(_adUnitIdBanner);
}

void TesseraMaxSdk::OnSdkInitialized() {
    engine::Log::Info("{}.OnSdkInitializedEvent", name());
    // Both the wait in WaitForInitialized and the checks in the rewarded methods depend on this
    // flag.
    _initialized = true;
}

void TesseraMaxSdk::OnRewardedLoaded(const std::string&) {
    std::vector<Pair> waiting = std::move(_loadWaiters);
    _loadWaiters.clear();
    for (Pair& p : waiting)
        if (p.onSuccess) p.onSuccess();
}

void TesseraMaxSdk::OnRewardedLoadFailed(const std::string&, const vendor::MediationError& error) {
    engine::Log::Info("{}.OnAdLoadFailedEventRewarded, code: {}, description: {}", name(), error.code, error.message);
    std::vector<Pair> waiting = std::move(_loadWaiters);
    _loadWaiters.clear();
    // Each waiter gets the same text: code "12" with message "no ad" gives "12 : no ad".
    const std::string reason = error.code + " : " + error.message;
    for (Pair& p : waiting)
        if (p.onFail) p.onFail(reason);
}

void TesseraMaxSdk::OnRewardedReceivedReward(const std::string&, const vendor::MediationReward& reward) {
    engine::Log::Info("{}.OnAdReceivedRewardEventRewarded, amount = {} name = {}", name(), reward.amount, reward.label);
    // Taking the request out of _show settles it. When the ad is closed afterwards,
    // OnRewardedHidden finds nothing and the caller is not also told of a failure.
    std::unique_ptr<Pair> show = std::move(_show);
    if (show && show->onSuccess) show->onSuccess();
}

void TesseraMaxSdk::OnRewardedDisplayFailed(const std::string&, const vendor::MediationError& error) {
    engine::Log::Info("{}.OnAdDisplayFailedEventRewarded, code :  {}, description : {}", name(), error.code,
                      error.message);
    FailShow(error.code + " : " + error.message);
}

void TesseraMaxSdk::OnRewardedHidden(const std::string&) {
    engine::Log::Info("{}.OnAdHiddenEventRewarded", name());
    // Reaches the caller only if no reward came first, so closing the ad early counts as a
    // failure.
    FailShow(kFailsafeText);
}

void TesseraMaxSdk::FailShow(const std::string& reason) {
    // Moving leaves _show null before the callback runs, so onFail may call ShowRewarded again
    // without being refused as already showing. A second event for the same ad does nothing.
    std::unique_ptr<Pair> show = std::move(_show);
    if (show && show->onFail) show->onFail(reason);
}

// Display, click and revenue events are only logged; they leave _show in place, since the outcome
// is still open.
void TesseraMaxSdk::OnRewardedDisplayed(const std::string&) {
    engine::Log::Info("{}.OnAdDisplayedEventRewarded", name());
}
void TesseraMaxSdk::OnRewardedClicked(const std::string&) { engine::Log::Info("{}.OnAdClickedEventRewarded", name()); }
// The revenue report reaches analytics through the separate listener that TesseraGameAnalytics
// registers, not from here.
void TesseraMaxSdk::OnRewardedRevenuePaid(const std::string&) {
    engine::Log::Info("{}.OnAdRevenuePaidEventRewarded", name());
}
void TesseraMaxSdk::OnRewardedReviewCreativeIdGenerated(const std::string&, const std::string&) {
    engine::Log::Info("{}.OnAdReviewCreativeIdGeneratedEventRewarded", name());
}
