/*
 * Turns the mediation service's reports into one answer for each rewarded request. InitializeAsync
 * hands the service the privacy answers and starts it, and OnSdkInitialized marks it ready for
 * requests. From then on a readiness request is settled by the ad being ready or by a load report,
 * and a show by the first reward, display failure or hide report. The two kinds keep separate
 * state, so a readiness request made while an ad is on screen gets its own answer.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/adapters/third_party_sdk.h"
#include "services/vendor/vendors.h"

// The ad-mediation adapter: starts mediation and answers the manager's rewarded requests, each one
// exactly once.
class TesseraMaxSdk : public engine::Component,
                      public ITesseraThirdPartySdkAsyncInitialization,
                      public vendor::IMediationListener {
public:
    // The consent lookup for this adapter uses this id; an id absent from the consent answer
    // counts as refused.
    static constexpr const char* kTemplateId = "fHczTMzX8";
    // A hide report that arrives before any reward fails the show with this text, so a player who
    // closes the ad early gets it too.
    static constexpr const char* kFailsafeText =
        "Manually failing as a failsafe, as we received ad hidden event before others, which is an unexpected "
        "behaviour; but can happen sometimes";
    static constexpr const char* kNotReadyText = "Rewarded ad is not ready";
    static constexpr const char* kNotInitializedText = "Mediation is not initialized";
    static constexpr const char* kAlreadyShowingText = "A rewarded ad is already showing";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    std::string DpsTemplateId() const override { return kTemplateId; }
    engine::Routine InitializeAsync(const Tessera::FuncString& funcPrivacyGetUserId,
                                    const Tessera::FuncConsentByTemplateId& funcPrivacyGetConsentByTemplateId,
                                    const Tessera::FuncBool& funcPrivacyGetCcpaFlag,
                                    const Tessera::FuncBool& funcPrivacyGetCoppaFlag,
                                    const Tessera::FuncBool& funcPrivacyGetAttFlag,
                                    engine::Transform* tesseraTransform) override;

    // Ready: success at once. Otherwise the request waits for the load, which every waiting request
    // hears the end of (a preload with neither callback only starts a load).
    void HasRewarded(Tessera::OnSuccess onSuccess, Tessera::OnFail onFail);
    void ShowRewarded(Tessera::OnSuccess onSuccess, Tessera::OnFail onFail);
    void DestroyBanner();

    bool initialized() const { return _initialized; }
    int waitingLoads() const { return static_cast<int>(_loadWaiters.size()); }

    // What the mediation service reports.
    void OnSdkInitialized() override;
    void OnRewardedLoaded(const std::string& adUnit) override;
    void OnRewardedLoadFailed(const std::string& adUnit, const vendor::MediationError& error) override;
    void OnRewardedDisplayed(const std::string& adUnit) override;
    void OnRewardedDisplayFailed(const std::string& adUnit, const vendor::MediationError& error) override;
    void OnRewardedClicked(const std::string& adUnit) override;
    void OnRewardedRevenuePaid(const std::string& adUnit) override;
    void OnRewardedHidden(const std::string& adUnit) override;
    void OnRewardedReceivedReward(const std::string& adUnit, const vendor::MediationReward& reward) override;
    void OnRewardedReviewCreativeIdGenerated(const std::string& adUnit, const std::string& id) override;

private:
    // One request's two callbacks, kept together so that whichever report comes first settles
    // both.
    struct Pair {
        Tessera::OnSuccess onSuccess;
        Tessera::OnFail onFail;
    };
    // Static and given a Ref by value, so the waiting coroutine holds its own handle and can
    // notice that the component is gone.
    static engine::Routine WaitForInitialized(engine::Ref<TesseraMaxSdk> self);
    void FailShow(const std::string& reason);

    bool _hasConsent = false;
    bool _initialized = false;
    bool _listening = false;
    std::string _sdkKey;
    std::string _adUnitIdBanner;
    std::string _adUnitIdRewarded;
    // Holds only requests with a callback: two callers with a preload between them count as 2, not
    // 3.
    std::vector<Pair> _loadWaiters;
    // The one show awaiting its answer; a further show request fails without replacing it.
    std::unique_ptr<Pair> _show;
};
