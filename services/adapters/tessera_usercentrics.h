#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/adapters/third_party_sdk.h"
#include "services/vendor/vendors.h"

// The consent adapter: runs the consent step of the start-up and answers every other adapter's
// consent, user-id and privacy questions.
class TesseraUsercentrics : public engine::Component {
public:
    void Awake() override;

    // The consent step: starts the consent service and waits (polling every 0.1 s) until the consents
    // are known. A service that errs or stays silent past the start-up limit counts as no consent.
    engine::Routine InitGdpr(engine::Transform* tesseraTransform);

    bool GetConsentByTemplateId(const std::string& templateId) const;
    // Logged only as set or empty: the id is personal.
    std::string GetUserId() const;
    bool GetCcpaFlag() const;
    bool GetCoppaFlag() const;
    bool GetAttFlag() const;

    bool initializedGdpr() const { return _state->initializedGdpr; }
    const std::vector<vendor::ServiceConsent>& consents() const { return _state->consents; }

private:
    struct State {
        bool initializedGdpr = false;
        bool gaveUp = false;
        bool dialogOpen = false;
        std::vector<vendor::ServiceConsent> consents;
    };
    static engine::Routine Run(engine::Ref<TesseraUsercentrics> self, std::shared_ptr<State> state);
    std::shared_ptr<State> _state = std::make_shared<State>();
    bool _attStatus = false;
};
