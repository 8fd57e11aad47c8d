#pragma once

#include "services/adapters/third_party_sdk.h"

// The attribution adapter: starts attribution as the consent answers allow and sends the first-launch
// event once per installation.
class TesseraAdjust : public engine::Component, public ITesseraThirdPartySdk {
public:
    static constexpr const char* kTemplateId = "Jy6PlrM3";
    // -1 (absent) until the first-launch event went out, then 1.
    static constexpr const char* kFirstLaunchPref = "TESSERA_ADJUST_EVENT_FIRST_LAUNCH";

    void Awake() override;

    std::string DpsTemplateId() const override { return kTemplateId; }
    void Initialize(const Tessera::FuncString& funcPrivacyGetUserId,
                    const Tessera::FuncConsentByTemplateId& funcPrivacyGetConsentByTemplateId,
                    const Tessera::FuncBool& funcPrivacyGetCcpaFlag, const Tessera::FuncBool& funcPrivacyGetCoppaFlag,
                    const Tessera::FuncBool& funcPrivacyGetAttFlag, engine::Transform* tesseraTransform) override;
    void SendFirstLaunchEvent();

    bool hasConsent() const { return _hasConsent; }

private:
    bool _hasConsent = false;
};
