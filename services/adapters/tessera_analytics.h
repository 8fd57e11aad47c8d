#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "services/adapters/third_party_sdk.h"
#include "services/vendor/vendors.h"

// The analytics adapter: level and design events to the analytics service.
class TesseraGameAnalytics : public engine::Component, public ITesseraThirdPartySdk {
public:
    static constexpr const char* kTemplateId = "bQTbuxnTb";

    void Awake() override;

    std::string DpsTemplateId() const override { return kTemplateId; }
    void Initialize(const Tessera::FuncString& funcPrivacyGetUserId,
                    const Tessera::FuncConsentByTemplateId& funcPrivacyGetConsentByTemplateId,
                    const Tessera::FuncBool& funcPrivacyGetCcpaFlag, const Tessera::FuncBool& funcPrivacyGetCoppaFlag,
                    const Tessera::FuncBool& funcPrivacyGetAttFlag, engine::Transform* tesseraTransform) override;

    void LevelStart(int level);
    void LevelComplete(int level);
    void LevelFail(int level);
    // NaN: the event has no value.
    void CustomEvent(const std::string& key, float value);

    bool hasConsent() const { return _hasConsent; }

    void OnDestroy() override;

private:
    // Hands the mediation service's ad revenue reports to the analytics service.
    struct RevenueListener : vendor::IMediationListener {
        void OnRewardedRevenuePaid(const std::string& adUnit) override;
    };
    bool _hasConsent = false;
    bool _listening = false;
    RevenueListener _revenue;
};

// The second analytics adapter: level events, valued events and events with named parameters. Its
// service checks its dependencies on a worker thread; the answer is taken up by the frame loop, and
// until it comes (or when it is bad) every event is dropped.
class TesseraFirebase : public engine::Component, public ITesseraThirdPartySdkAsyncInitialization {
public:
    static constexpr const char* kTemplateId = "uNl9XGnZC";

    void Awake() override;

    std::string DpsTemplateId() const override { return kTemplateId; }
    engine::Routine InitializeAsync(const Tessera::FuncString& funcPrivacyGetUserId,
                                    const Tessera::FuncConsentByTemplateId& funcPrivacyGetConsentByTemplateId,
                                    const Tessera::FuncBool& funcPrivacyGetCcpaFlag,
                                    const Tessera::FuncBool& funcPrivacyGetCoppaFlag,
                                    const Tessera::FuncBool& funcPrivacyGetAttFlag,
                                    engine::Transform* tesseraTransform) override;

    void LevelStart(int level);
    void LevelComplete(int level);
    void LevelFail(int level);
    void CustomEvent(const std::string& key, float value);
    void CustomEvent(const std::string& key, const AnalyticsParameters& parameters);

    bool initialized() const { return _initialized.load(std::memory_order_acquire); }
    bool hasConsent() const { return _hasConsent; }

private:
    // Shared with the worker's continuation, which may outlive the adapter.
    struct Check {
        std::atomic<bool> answered{false};
        std::atomic<int> status{0};
    };
    static engine::Routine Run(engine::Ref<TesseraFirebase> self, std::shared_ptr<Check> check, std::string userId);
    void Level(const char* operation, const char* event, int level);

    std::atomic<bool> _initialized{false};
    std::atomic<bool> _error{false};
    bool _hasConsent = false;
};

// The social adapter: starts the social service with the privacy settings.
class TesseraFacebookSDK : public engine::Component, public ITesseraThirdPartySdk {
public:
    static constexpr const char* kTemplateId = "ocv9HNX_g";

    void Awake() override;

    std::string DpsTemplateId() const override { return kTemplateId; }
    void Initialize(const Tessera::FuncString& funcPrivacyGetUserId,
                    const Tessera::FuncConsentByTemplateId& funcPrivacyGetConsentByTemplateId,
                    const Tessera::FuncBool& funcPrivacyGetCcpaFlag, const Tessera::FuncBool& funcPrivacyGetCoppaFlag,
                    const Tessera::FuncBool& funcPrivacyGetAttFlag, engine::Transform* tesseraTransform) override;
    void HandleFacebookPrivacySettings();
    void InitCallback();
    void OnHideGame(bool gameShown);

    bool hasConsent() const { return _hasConsent; }

private:
    bool _hasConsent = false;
    Tessera::FuncBool _funcPrivacyGetCcpaFlag;
};
