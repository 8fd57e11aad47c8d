#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/routines/routine.h"
#include "services/tessera/analytics_values.h"
#include "services/tessera/tessera_singleton.h"

struct TesseraConfigObject;

// The SDK manager: the game's only way to ads and analytics. It talks to no vendor itself; each vendor
// adapter puts its entry points into the slots below when it wakes, and every operation logs what was
// asked and hands it to the adapters that filled the matching slot. With no adapter an operation only
// logs (a rewarded request then never answers). In editor mode nothing reaches an adapter: analytics
// and banner calls do nothing and rewarded requests succeed at once.
//
// Reached as Tessera::Instance() (made on first read, kept across scene loads).
class Tessera : public TesseraSingleton<Tessera> {
public:
    using OnSuccess = std::function<void()>;
    using OnFail = std::function<void(const std::string& reason)>;

    using FuncString = std::function<std::string()>;
    using FuncBool = std::function<bool()>;
    using FuncConsentByTemplateId = std::function<bool(const std::string& templateId)>;
    // Every start-up entry takes the five privacy queries and the manager's transform.
    using ActionInit = std::function<void(const FuncString& userId, const FuncConsentByTemplateId& consentByTemplateId,
                                          const FuncBool& ccpa, const FuncBool& coppa, const FuncBool& att,
                                          engine::Transform* manager)>;
    using ActionInitAsync = std::function<engine::Routine(
        const FuncString& userId, const FuncConsentByTemplateId& consentByTemplateId, const FuncBool& ccpa,
        const FuncBool& coppa, const FuncBool& att, engine::Transform* manager)>;
    using ActionRewarded = std::function<void(OnSuccess onSuccess, OnFail onFail)>;

    // ---- slots: process-wide, filled by the adapters as they wake -----------------------------------
    // Lists run in the order of appending; a single slot keeps the last registration.

    static inline const TesseraConfigObject* tesseraConfigObject = nullptr;

    static inline std::function<engine::Routine(engine::Transform* manager)> FuncPrivacyGdprPopup;
    static inline FuncConsentByTemplateId FuncPrivacyGetConsentByTemplateId;
    static inline FuncString FuncPrivacyGetUserId;
    static inline FuncBool FuncPrivacyGetCcpaFlag;
    static inline FuncBool FuncPrivacyGetCoppaFlag;
    static inline FuncBool FuncPrivacyGetAttFlag;

    static inline ActionInit ActionAttributionInit;
    static inline std::vector<ActionInit> ActionsSocialsInit;
    static inline ActionInit ActionMediationInit;
    static inline ActionInitAsync ActionMediationInitAsync;
    static inline std::vector<ActionInit> ActionsAnalyticsInit;
    static inline std::vector<ActionInitAsync> ActionsAnalyticsInitAsync;

    static inline std::function<void()> ActionMediationDestroyBanner;
    static inline ActionRewarded ActionMediationHasRewarded;
    static inline ActionRewarded ActionMediationShowRewarded;

    static inline std::vector<std::function<void(int level)>> ActionsAnalyticsLevelStart;
    static inline std::vector<std::function<void(int level)>> ActionsAnalyticsLevelComplete;
    static inline std::vector<std::function<void(int level)>> ActionsAnalyticsLevelFail;
    static inline std::vector<std::function<void(const std::string& key, float value)>> ActionsAnalyticsCustomEvent;
    static inline std::vector<std::function<void(const std::string& key, const AnalyticsParameters& parameters)>>
        ActionsAnalyticsCustomEventDictionary;

    // Empties every slot (a fresh process; tests).
    static void ClearSlots();

    // How long the start-up waits for any one outside service before it goes on without it.
    static inline float startupWaitLimitSeconds = 10.0f;

    // The start-up runs once, when the manager first starts; these tell where it is.
    bool startupStarted() const { return _startupStarted; }
    bool startupFinished() const { return _startupFinished; }

    // ---- start-up events, in the order the start-up raises them -------------------------------------
    engine::Event<> onSdkInitializationStart;
    engine::Event<> onPrivacyInitializationStart;
    engine::Event<> onPrivacyGdprPopupStart;
    engine::Event<> onPrivacyGdprPopupEnd;
    engine::Event<> onPrivacyInitializationEnd;
    engine::Event<> onAttributionInitializationStart;
    engine::Event<> onAttributionInitializationEnd;
    engine::Event<> onSocialsInitializationStart;
    engine::Event<> onSocialsInitializationEnd;
    engine::Event<> onMediationInitializationStart;
    engine::Event<> onMediationInitializationEnd;
    engine::Event<> onAnalyticsInitializationStart;
    engine::Event<> onAnalyticsInitializationEnd;
    engine::Event<> onSdkInitializationEnd;

    // ---- facade --------------------------------------------------------------------------------------
    // An entry that fails is logged as an error and skipped; the others and the end line still run.

    void ANALYTICS_LevelStart(int level);
    void ANALYTICS_LevelComplete(int level);
    void ANALYTICS_LevelFail(int level);
    // NaN means the event has no value.
    void ANALYTICS_CustomEvent(const std::string& key, float value);
    void ANALYTICS_CustomEvent(const std::string& key, const AnalyticsParameters& parameters);
    void MEDIATION_DestroyBanner();
    // Either callback may be empty; both empty preloads an ad.
    void MEDIATION_HasRewarded(OnSuccess onSuccess, OnFail onFail);
    void MEDIATION_ShowRewarded(OnSuccess onSuccess, OnFail onFail);

    void Start() override;

protected:
    void WakeImpl() override;

private:
    static engine::Routine Startup(engine::Ref<Tessera> self);
    bool _startupStarted = false;
    bool _startupFinished = false;
};
