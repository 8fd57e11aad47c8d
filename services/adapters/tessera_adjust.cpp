/*
 * Connects the attribution service to startup: Awake puts a hook into
 * Tessera::ActionAttributionInit, and when that hook is called Initialize hands the service its
 * settings and the consent answers, starts it and reports the first launch. The order matters:
 * configuration and privacy calls come before Start, the event after it. A stored preference
 * outlives the run and keeps the first-launch event from being repeated.
 */
#include "services/adapters/tessera_adjust.h"

#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/platform/platform.h"
#include "engine/storage/preferences.h"
#include "services/tessera/tessera_config.h"
#include "services/vendor/vendor_registry.h"

ENGINE_REGISTER_COMPONENT(TesseraAdjust);

void TesseraAdjust::Awake() {
    // A false answer leaves before the hook is set, so this instance takes no part in startup.
    if (!tessera_adapters::TakeRegistration(this)) return;
    engine::Ref<TesseraAdjust> self(this);
    // This is a single slot, so a later assignment replaces the hook. The lambda tests self
    // because the slot can be called after the component is gone.
    Tessera::ActionAttributionInit = [self](const Tessera::FuncString& userId, const Tessera::FuncConsentByTemplateId& consent,
                                            const Tessera::FuncBool& ccpa, const Tessera::FuncBool& coppa,
                                            const Tessera::FuncBool& att, engine::Transform* t) {
        if (self) self->Initialize(userId, consent, ccpa, coppa, att, t);
    };
}

void TesseraAdjust::Initialize(const Tessera::FuncString& funcPrivacyGetUserId,
                               const Tessera::FuncConsentByTemplateId& funcPrivacyGetConsentByTemplateId,
                               const Tessera::FuncBool& funcPrivacyGetCcpaFlag, const Tessera::FuncBool&,
                               const Tessera::FuncBool&, engine::Transform*) {
    if (engine::Platform::isEditor()) return;
    engine::Log::Info("{}.Initialize start", name());
    const TesseraConfigObject* config = Tessera::tesseraConfigObject;
    // Without a config object debug is false, which gives an empty app token, Production and the
    // Error log level.
    const bool debug = config && config->adjust_debugMode.Value;
    vendor::IAttributionVendor& sdk = vendor::VendorRegistry::Attribution();
    sdk.Configure(config ? config->adjust_appToken : std::string(),
                  debug ? vendor::AttributionEnvironment::Sandbox : vendor::AttributionEnvironment::Production,
                  debug ? vendor::AttributionLogLevel::Debug : vendor::AttributionLogLevel::Error);
    _hasConsent = tessera_adapters::Consent(funcPrivacyGetConsentByTemplateId, kTemplateId);
    std::vector<vendor::PartnerSharingOption> options;
    // The CCPA answer adds partner options but leaves _hasConsent as it is, unlike in
    // TesseraGameAnalytics, where it cancels consent.
    if (tessera_adapters::Flag(funcPrivacyGetCcpaFlag)) {
        options.push_back({"facebook", "data_processing_options_country", "1"});
        options.push_back({"facebook", "data_processing_options_state", "1000"});
    }
    sdk.SetThirdPartySharing(_hasConsent, options);
    if (_hasConsent) {
        sdk.SetDeviceToken(tessera_adapters::UserId(funcPrivacyGetUserId));
        sdk.TrackMeasurementConsent(true);
    } else {
        sdk.TrackMeasurementConsent(false);
    }
    sdk.Start();
    SendFirstLaunchEvent();
    engine::Log::Info("{}.Initialize end", name());
}

void TesseraAdjust::SendFirstLaunchEvent() {
    engine::Log::Info("{}.SendFirstLaunchEvent start", name());
    // The default -1 stands for a missing key, so any other stored value counts as already sent.
    if (engine::Preferences::GetInt(kFirstLaunchPref, -1) != -1) {
        engine::Log::Info("{}.SendFirstLaunchEvent end cache", name());
        return;
    }
    const TesseraConfigObject* config = Tessera::tesseraConfigObject;
    const std::string token = config ? config->adjust_firstLaunchEventToken : std::string();
    // No preference is written on this path, so a later start with a token in the config still
    // sends the event.
    if (token.empty()) {
        engine::Log::Warning("{}.SendFirstLaunchEvent missing adjust_firstLaunchEventToken!", name());
        return;
    }
    vendor::VendorRegistry::Attribution().TrackEvent(token);
    // Marked only after TrackEvent, so a run that ends in between sends the event again rather
    // than losing it.
    engine::Preferences::SetInt(kFirstLaunchPref, 1);
    engine::Preferences::Flush();
    engine::Log::Info("{}.SendFirstLaunchEvent end event sent", name());
}
