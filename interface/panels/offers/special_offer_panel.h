#pragma once

#include <memory>

#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "interface/panels/panel.h"
#include "interface/widgets/rewarded_button.h"
#include "interface/widgets/warning_text.h"
#include "progression/offers/special_offer_data.h"

// A pop-up that gives something for a watched ad. Its activator fills it with the offer's kind and
// spot, opens it and hears SpecialOfferAccepted.
class SpecialOfferPanel : public Brindle::UIManager::Panel {
public:
    engine::Ref<RewardedButton> rewardedButton;
    engine::Ref<engine::Button> noThanksButton;
    engine::Ref<Brindle::UIManager::Utilities::WarningText> warningText;
    SpecialOfferType specialOfferType = SpecialOfferType::Money;
    SpecialOfferActivatorId specialOfferActivatorId = SpecialOfferActivatorId::None;
    std::shared_ptr<SpecialOfferData> offerData;

    static void Describe(engine::Settings<SpecialOfferPanel>& s) {
        s.Inherit<Brindle::UIManager::Panel>();
        s.Field("rewardedButton", &SpecialOfferPanel::rewardedButton);
        s.Field("noThanksButton", &SpecialOfferPanel::noThanksButton);
        s.Field("warningText", &SpecialOfferPanel::warningText);
        s.Field("specialOfferType", &SpecialOfferPanel::specialOfferType);
        s.Field("specialOfferActivatorId", &SpecialOfferPanel::specialOfferActivatorId);
    }

    // Raised after the accepted actions of a watched ad.
    engine::Event<> SpecialOfferAccepted;

    virtual void InitializeSpecialOfferPanel(SpecialOfferType type, SpecialOfferActivatorId offerActivatorId);

    void OnRewardedButtonClicked(bool isButtonActive);
    void OnNoThanksButtonClicked();

    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual void SpecialOfferAcceptedActions() {}

private:
    void OnAdWatched();
    void OnAdFailed();
    void OnAdNotReady();
    void ShowWarning();

    // The offer of the current opening has been paid: a second answer of the same ad pays nothing.
    bool _paid = false;
};

// Money for an ad: the amount of the current planet's spot from the special-offer catalogue.
class MoneySpecialOfferPanel : public SpecialOfferPanel {
public:
    static constexpr const char* kDescriptionFormat = "GET MONEY +{0}";

    engine::Ref<engine::Text> descriptionText;

    static void Describe(engine::Settings<MoneySpecialOfferPanel>& s) {
        s.Inherit<SpecialOfferPanel>();
        s.Field("descriptionText", &MoneySpecialOfferPanel::descriptionText);
    }

    void InitializeSpecialOfferPanel(SpecialOfferType type, SpecialOfferActivatorId offerActivatorId) override;

protected:
    void SpecialOfferAcceptedActions() override;
};
