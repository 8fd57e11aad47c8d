/*
 * Declares a panel whose own state is just the id of the offered power-up; the rest are references
 * to widgets. Any of those references may be empty, and the code tests each before using it, so a
 * layout can leave a widget out.
 */
#pragma once

#include "engine/core/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "interface/panels/panel.h"
#include "interface/widgets/rewarded_button.h"
#include "interface/widgets/warning_text.h"
#include "progression/powerups/power_up_id.h"

// The pop-up offering one power-up for an ad, or for free on its first use when the catalogue says
// so; a no-thanks button declines. Its activator names the power-up before opening it.
class PowerUpOfferPanel : public Brindle::UIManager::Panel {
public:
    engine::Ref<RewardedButton> rewardedButton;
    engine::Ref<engine::Button> getFreeButton;
    engine::Ref<engine::Button> noThanksButton;
    engine::Ref<Brindle::UIManager::Utilities::WarningText> warningText;
    engine::Ref<engine::Image> powerUpImage;
    engine::Ref<engine::Text> powerUpDescriptionText;

    // The strings are the names the fields are registered under, so renaming a member does not
    // require changing its string, but changing a string changes the settings name.
    static void Describe(engine::Settings<PowerUpOfferPanel>& s) {
        s.Inherit<Brindle::UIManager::Panel>();
        s.Field("rewardedButton", &PowerUpOfferPanel::rewardedButton);
        s.Field("getFreeButton", &PowerUpOfferPanel::getFreeButton);
        s.Field("noThanksButton", &PowerUpOfferPanel::noThanksButton);
        s.Field("warningText", &PowerUpOfferPanel::warningText);
        s.Field("powerUpImage", &PowerUpOfferPanel::powerUpImage);
        s.Field("powerUpDescriptionText", &PowerUpOfferPanel::powerUpDescriptionText);
    }

    // Only stores the id. A panel that is already open keeps its picture, text and choice of
    // button until it is next enabled.
    void SetOfferedPowerUp(PowerUpID id) { _powerUpID = id; }
    PowerUpID OfferedPowerUp() const { return _powerUpID; }

    void OnRewardedButtonClicked(bool isButtonActive);
    void OnGetFreeButtonClicked();
    void OnNoThanksButtonClicked();
    void DoPowerUpActivationActions(bool withRewarded);

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAdWatched();
    void OnAdFailed();
    void OnAdNotReady();
    void ShowWarning();
    void Close();

    // This value is what gets offered if the panel is enabled before SetOfferedPowerUp was called.
    PowerUpID _powerUpID = PowerUpID::UnlimitedBagCapacity;
};
