/*
 * Feeds level and custom events to two analytics services, passes ad revenue reports to the first,
 * and starts a social service, each according to the consent answers. Awake adds hooks to shared
 * Tessera lists; the init hook settles consent and starts the service, and the others forward
 * events. Both analytics adapters hook the same level lists, so one level start reaches both.
 * TesseraFirebase starts through a routine that polls for a dependency check and drops events
 * until _initialized is set, while TesseraFacebookSDK may finish its start in a callback.
 */
#include "services/adapters/tessera_analytics.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/platform/platform.h"
#include "services/vendor/vendor_registry.h"

ENGINE_REGISTER_COMPONENT(TesseraGameAnalytics);
ENGINE_REGISTER_COMPONENT(TesseraFirebase);
ENGINE_REGISTER_COMPONENT(TesseraFacebookSDK);

using analytics_text::Number;

// ---- analytics ------------------------------------------------------------------------------------

void TesseraGameAnalytics::Awake() {
    if (!tessera_adapters::TakeRegistration(this)) return;
    engine::Ref<TesseraGameAnalytics> self(this);
    // The lists are appended to, so several adapters can listen side by side. OnDestroy does not
    // take these lambdas out again; the test of self turns them into no-ops once the component is
    // gone.
    Tessera::ActionsAnalyticsInit.push_back([self](const Tessera::FuncString& userId,
                                                   const Tessera::FuncConsentByTemplateId& consent,
                                                   const Tessera::FuncBool& ccpa, const Tessera::FuncBool& coppa,
                                                   const Tessera::FuncBool& att, engine::Transform* t) {
        if (self) self->Initialize(userId, consent, ccpa, coppa, att, t);
    });
    Tessera::ActionsAnalyticsLevelStart.push_back([self](int level) {
        if (self) self->LevelStart(level);
    });
    Tessera::ActionsAnalyticsLevelComplete.push_back([self](int level) {
        if (self) self->LevelComplete(level);
    });
    Tessera::ActionsAnalyticsLevelFail.push_back([self](int level) {
        if (self) self->LevelFail(level);
    });
    Tessera::ActionsAnalyticsCustomEvent.push_back([self](const std::string& key, float value) {
        if (self) self->CustomEvent(key, value);
    });
}

void TesseraGameAnalytics::Initialize(const Tessera::FuncString& funcPrivacyGetUserId,
                                      const Tessera::FuncConsentByTemplateId& funcPrivacyGetConsentByTemplateId,
                                      const Tessera::FuncBool& funcPrivacyGetCcpaFlag, const Tessera::FuncBool&,
                                      const Tessera::FuncBool&, engine::Transform*) {
    if (engine::Platform::isEditor()) return;
    engine::Log::Info("{}.Initialize start", name());
    vendor::IAnalyticsVendor& sdk = vendor::VendorRegistry::Analytics();
    _hasConsent = tessera_adapters::Consent(funcPrivacyGetConsentByTemplateId, kTemplateId);
    // The CCPA flag overrides a given consent: consent true with the flag true ends as false, and
    // then no user id is passed on below.
    if (tessera_adapters::Flag(funcPrivacyGetCcpaFlag)) _hasConsent = false;
    // The submission setting and the user id go in before Initialize, so the service has both when
    // it starts.
    sdk.SetEventSubmission(_hasConsent);
    if (_hasConsent) sdk.SetCustomUserId(tessera_adapters::UserId(funcPrivacyGetUserId));
    sdk.Initialize();
    // A repeated Initialize must not register the same listener twice, or one revenue report would
    // be counted twice.
    if (!_listening) {
        vendor::VendorRegistry::Mediation().AddListener(&_revenue);
        _listening = true;
    }
    engine::Log::Info("{}.Initialize end", name());
}

void TesseraGameAnalytics::OnDestroy() {
    // The mediation service was given the address of a member, so the listener has to be taken out
    // before this object goes away. Without a registration, as in the editor, the mediation
    // service is not touched.
    if (_listening) vendor::VendorRegistry::Mediation().RemoveListener(&_revenue);
    _listening = false;
}

// Runs on the mediation service's report and needs nothing from the adapter; the ad unit is not
// passed on.
void TesseraGameAnalytics::RevenueListener::OnRewardedRevenuePaid(const std::string&) {
    vendor::VendorRegistry::Analytics().AdRevenuePaid();
}

void TesseraGameAnalytics::LevelStart(int level) {
    if (engine::Platform::isEditor()) return;
    engine::Log::Info("{}.LevelStart level: {}", name(), level);
    // Consent is not tested here or in the other event methods; Initialize has handed it to the
    // service through SetEventSubmission. The level travels as text, so level 12 is sent as "12".
    vendor::VendorRegistry::Analytics().ProgressionEvent(vendor::ProgressionStatus::Start, std::to_string(level));
}

void TesseraGameAnalytics::LevelComplete(int level) {
    if (engine::Platform::isEditor()) return;
    engine::Log::Info("{}.LevelComplete level: {}", name(), level);
    vendor::VendorRegistry::Analytics().ProgressionEvent(vendor::ProgressionStatus::Complete, std::to_string(level));
}

void TesseraGameAnalytics::LevelFail(int level) {
    if (engine::Platform::isEditor()) return;
    engine::Log::Info("{}.LevelFail level: {}", name(), level);
    vendor::VendorRegistry::Analytics().ProgressionEvent(vendor::ProgressionStatus::Fail, std::to_string(level));
}

void TesseraGameAnalytics::CustomEvent(const std::string& key, float value) {
    if (engine::Platform::isEditor()) return;
    engine::Log::Info("{}.CustomEvent key: {} , value: {}", name(), key, Number(value));
    // NaN marks an event without a value and needs isnan, since NaN compares unequal even to
    // itself. A value of 0 is a real value and is sent as 0.0.
    if (std::isnan(value))
        vendor::VendorRegistry::Analytics().DesignEvent(key);
    else
        vendor::VendorRegistry::Analytics().DesignEvent(key, static_cast<double>(value));
}

// ---- second analytics -----------------------------------------------------------------------------

void TesseraFirebase::Awake() {
    if (!tessera_adapters::TakeRegistration(this)) return;
    engine::Ref<TesseraFirebase> self(this);
    Tessera::ActionsAnalyticsInitAsync.push_back([self](const Tessera::FuncString& userId,
                                                        const Tessera::FuncConsentByTemplateId& consent,
                                                        const Tessera::FuncBool& ccpa, const Tessera::FuncBool& coppa,
                                                        const Tessera::FuncBool& att, engine::Transform* t) {
        // The caller expects a routine in either case, so a component that is gone answers with an
        // empty one.
        return self ? self->InitializeAsync(userId, consent, ccpa, coppa, att, t) : engine::Routine();
    });
    Tessera::ActionsAnalyticsLevelStart.push_back([self](int level) {
        if (self) self->LevelStart(level);
    });
    Tessera::ActionsAnalyticsLevelComplete.push_back([self](int level) {
        if (self) self->LevelComplete(level);
    });
    Tessera::ActionsAnalyticsLevelFail.push_back([self](int level) {
        if (self) self->LevelFail(level);
    });
    Tessera::ActionsAnalyticsCustomEvent.push_back([self](const std::string& key, float value) {
        if (self) self->CustomEvent(key, value);
    });
    // TesseraGameAnalytics has no hook in this list, so of the two analytics adapters only this
    // one gets events with named parameters.
    Tessera::ActionsAnalyticsCustomEventDictionary.push_back([self](const std::string& key, const AnalyticsParameters& p) {
        if (self) self->CustomEvent(key, p);
    });
}

engine::Routine TesseraFirebase::InitializeAsync(const Tessera::FuncString& funcPrivacyGetUserId,
                                                 const Tessera::FuncConsentByTemplateId& funcPrivacyGetConsentByTemplateId,
                                                 const Tessera::FuncBool& funcPrivacyGetCcpaFlag, const Tessera::FuncBool&,
                                                 const Tessera::FuncBool&, engine::Transform*) {
    // Cleared before the editor check, and set again only in Run. In the editor it therefore stays
    // false, which is why the event methods test initialized() and need no editor check of their
    // own.
    _initialized.store(false, std::memory_order_release);
    if (engine::Platform::isEditor()) return engine::Routine();
    engine::Log::Info("{}.Initialize start", name());
    _hasConsent = tessera_adapters::Consent(funcPrivacyGetConsentByTemplateId, kTemplateId);
    if (tessera_adapters::Flag(funcPrivacyGetCcpaFlag)) _hasConsent = false;
    // Clears the result of an earlier attempt; Run stops at its first wake if this flag is still
    // set.
    _error.store(false, std::memory_order_release);
    if (!vendor::VendorRegistry::Installed().secondAnalytics) {
        engine::Log::Warning("{}.Initialize no second analytics service: its events are dropped", name());
        _error.store(true, std::memory_order_release);
        engine::Log::Info("{}.Initialize end with error!", name());
        return engine::Routine();
    }
    // The id is asked for here, before any waiting, and only with consent; otherwise Run carries
    // an empty string it does not use.
    const std::string userId = _hasConsent ? tessera_adapters::UserId(funcPrivacyGetUserId) : std::string();
    // Held jointly by the worker's lambda and by Run, so whichever finishes last frees it. Run can
    // give up while the check is still under way.
    auto check = std::make_shared<Check>();
    // The worker only hands the answer over; the service is told the rest from the frame loop.
    vendor::VendorRegistry::SecondAnalytics().CheckAndFixDependenciesAsync([check](vendor::DependencyStatus status) {
        // The status is written before the release store of answered. Run reads answered with
        // acquire, so once it sees true it also sees this status; swapping the two stores would
        // let it read the initial 0.
        check->status.store(static_cast<int>(status), std::memory_order_relaxed);
        check->answered.store(true, std::memory_order_release);
    });
    return Run(engine::Ref<TesseraFirebase>(this), check, userId);
}

// Static, with its arguments taken by value, so that the coroutine keeps its own copies across the
// waits and does not rely on a this pointer that may have gone stale.
engine::Routine TesseraFirebase::Run(engine::Ref<TesseraFirebase> self, std::shared_ptr<Check> check, std::string userId) {
    const std::string n = self->name();
    float waited = 0.0f;
    while (true) {
        co_await engine::SecondsRealtime(0.1f);
        // Adds 0.1 per wake rather than measuring the clock, so slow frames stretch the real wait.
        // Repeated float additions drift, hence the small slack in the comparison below: with a
        // limit of 5, a sum of 4.99995 already counts as reached.
        waited += 0.1f;
        // The component can be destroyed during any wait, so this test must come before self is
        // used again.
        if (!self) co_return;
        if (check->answered.load(std::memory_order_acquire)) {
            const auto status = static_cast<vendor::DependencyStatus>(check->status.load(std::memory_order_relaxed));
            vendor::ISecondAnalyticsVendor& sdk = vendor::VendorRegistry::SecondAnalytics();
            // The consent settings are sent before _initialized is set, so no event of this
            // adapter can get ahead of them.
            sdk.SetUserProperty("allow_personalized_ads", self->_hasConsent ? "YES" : "NO");
            sdk.SetAnalyticsCollectionEnabled(self->_hasConsent);
            if (self->_hasConsent) sdk.SetUserId(userId);
            if (status != vendor::DependencyStatus::Available) {
                engine::Log::Error("{}.Initialize could not resolve the dependencies: {}", n,
                                   status == vendor::DependencyStatus::UnavailableMissing ? "UnavailableMissing"
                                                                                          : "UnavailableOther");
                self->_error.store(true, std::memory_order_release);
            } else {
                // This opens the gate for the level and custom events; those that came earlier
                // were dropped, not queued.
                self->_initialized.store(true, std::memory_order_release);
            }
        } else if (waited >= Tessera::startupWaitLimitSeconds - 1e-4f) {
            // Once the routine gives up, a late answer is still stored in check, but nothing reads
            // it and _initialized stays false until another InitializeAsync succeeds.
            engine::Log::Warning("{}.Initialize no answer from the dependency check in {} s: its events are dropped",
                                 n, Tessera::startupWaitLimitSeconds);
            self->_error.store(true, std::memory_order_release);
        }
        // Each outcome above sets one of the two flags, and these tests end the routine. With
        // neither set, the loop waits another 0.1 s.
        if (self->_error.load(std::memory_order_acquire)) {
            engine::Log::Info("{}.Initialize end with error!", n);
            co_return;
        }
        if (self->initialized()) {
            engine::Log::Info("{}.Initialize end", n);
            co_return;
        }
    }
}

// Shared by the three level methods: operation is the name for the log, event the name the service
// receives.
void TesseraFirebase::Level(const char* operation, const char* event, int level) {
    if (!initialized()) return;
    engine::Log::Info("{}.{} level: {}", name(), operation, level);
    vendor::VendorRegistry::SecondAnalytics().LogEvent(event, {{"level", std::to_string(level)}});
}

void TesseraFirebase::LevelStart(int level) { Level("LevelStart", "tessera_level_start", level); }
void TesseraFirebase::LevelComplete(int level) { Level("LevelComplete", "tessera_level_end", level); }
void TesseraFirebase::LevelFail(int level) { Level("LevelFail", "tessera_level_fail", level); }

void TesseraFirebase::CustomEvent(const std::string& key, float value) {
    if (!initialized()) return;
    engine::Log::Info("{}.CustomEvent key: {} , value: {}", name(), key, Number(value));
    vendor::VendorRegistry::SecondAnalytics().LogEvent(key, {{"value", static_cast<double>(value)}});
}

void TesseraFirebase::CustomEvent(const std::string& key, const AnalyticsParameters& parameters) {
    // An empty parameter set drops the whole event. A set whose values are all left out below
    // still goes out, with an empty list.
    if (!initialized() || parameters.empty()) return;
    std::vector<vendor::EventParameter> list;
    for (const auto& [name, value] : parameters) {
        // Narrow types are widened to what an event parameter can hold: an int32_t 7 becomes an
        // int64_t 7, a float 0.5 a double 0.5, and a bool the result of Truth.
        if (const auto* s = std::get_if<std::string>(&value)) list.push_back({name, *s});
        else if (const auto* i = std::get_if<int32_t>(&value)) list.push_back({name, static_cast<int64_t>(*i)});
        else if (const auto* f = std::get_if<float>(&value)) list.push_back({name, static_cast<double>(*f)});
        else if (const auto* l = std::get_if<int64_t>(&value)) list.push_back({name, *l});
        else if (const auto* d = std::get_if<double>(&value)) list.push_back({name, *d});
        else if (const auto* b = std::get_if<bool>(&value)) list.push_back({name, analytics_text::Truth(*b)});
        // absent and unsupported values are left out
    }
    // Rebuilt from the converted list rather than from parameters, so the log shows what is really
    // sent, without the values left out.
    AnalyticsParameters shown;
    for (const vendor::EventParameter& p : list)
        std::visit([&](const auto& v) { shown.emplace_back(p.name, AnalyticsValue(v)); }, p.value);
    engine::Log::Info("{}.CustomEvent key: {} , dictionary: {}", this->name(), key,
                      analytics_text::ParametersText(shown));
    vendor::VendorRegistry::SecondAnalytics().LogEvent(key, list);
}

// ---- social ---------------------------------------------------------------------------------------

void TesseraFacebookSDK::Awake() {
    if (!tessera_adapters::TakeRegistration(this)) return;
    engine::Ref<TesseraFacebookSDK> self(this);
    Tessera::ActionsSocialsInit.push_back([self](const Tessera::FuncString& userId,
                                                 const Tessera::FuncConsentByTemplateId& consent,
                                                 const Tessera::FuncBool& ccpa, const Tessera::FuncBool& coppa,
                                                 const Tessera::FuncBool& att, engine::Transform* t) {
        if (self) self->Initialize(userId, consent, ccpa, coppa, att, t);
    });
}

void TesseraFacebookSDK::Initialize(const Tessera::FuncString&,
                                    const Tessera::FuncConsentByTemplateId& funcPrivacyGetConsentByTemplateId,
                                    const Tessera::FuncBool& funcPrivacyGetCcpaFlag, const Tessera::FuncBool&,
                                    const Tessera::FuncBool&, engine::Transform*) {
    if (engine::Platform::isEditor()) return;
    // The getter is kept, not its answer, because the privacy settings may be applied later from
    // InitCallback. Consent, in contrast, is read once here.
    _funcPrivacyGetCcpaFlag = funcPrivacyGetCcpaFlag;
    _hasConsent = tessera_adapters::Consent(funcPrivacyGetConsentByTemplateId, kTemplateId);
    vendor::ISocialVendor& sdk = vendor::VendorRegistry::Social();
    // A service that is already running gets no Init and so no InitCallback; the same two steps
    // are done here directly.
    if (sdk.IsInitialized()) {
        HandleFacebookPrivacySettings();
        sdk.ActivateApp();
        return;
    }
    engine::Ref<TesseraFacebookSDK> self(this);
    // Both callbacks can arrive after the component is destroyed, so they go through self and not
    // a bare this.
    sdk.Init([self] { if (self) self->InitCallback(); },
             [self](bool gameShown) { if (self) self->OnHideGame(gameShown); });
}

void TesseraFacebookSDK::HandleFacebookPrivacySettings() {
    vendor::ISocialVendor& sdk = vendor::VendorRegistry::Social();
    // The stored getter may be empty, and calling an empty std::function throws, so it is tested
    // first.
    if (_funcPrivacyGetCcpaFlag && _funcPrivacyGetCcpaFlag()) sdk.SetDataProcessingOptions({"LDU"}, 1, 1000);
    sdk.SetAutoLogAppEventsEnabled(_hasConsent);
}

void TesseraFacebookSDK::InitCallback() {
    vendor::ISocialVendor& sdk = vendor::VendorRegistry::Social();
    // The callback alone does not mean success. On failure neither the privacy settings nor the
    // activation are sent.
    if (!sdk.IsInitialized()) {
        engine::Log::Warning("Failed to initialize the social service");
        return;
    }
    HandleFacebookPrivacySettings();
    sdk.ActivateApp();
}

// Game time stops at scale 0 while the game is hidden and runs at 1 when it is shown again. The
// waits in Run use real time and are not held up by this.
void TesseraFacebookSDK::OnHideGame(bool gameShown) { engine::Time::SetTimeScale(gameShown ? 1.0f : 0.0f); }
