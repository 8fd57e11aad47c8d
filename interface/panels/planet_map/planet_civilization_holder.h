/*
 * Declares the card's widget references, which come from settings, and the little state it keeps
 * while running. Initialize chooses the planet, UpdateUI is then fed fresh timer values while the
 * map is open, and enabling and disabling attach and detach the click handlers.
 */
#pragma once

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/render/sprite.h"

#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "interface/widgets/rewarded_button.h"
#include "interface/widgets/warning_text.h"

// The civilization card of a full planet: its level, the countdown to the next one, the reward, a
// free level-up once the countdown is over and a level-up paid with rewarded ads before that.
class PlanetCivilizationHolder : public engine::Component {
public:
    // The widgets are optional: the code tests each one before using it, so a card that lacks some
    // still works with the rest.
    engine::Ref<engine::Text> planetNameText;
    engine::Ref<engine::Text> citizenCountText;
    engine::Ref<engine::Text> civilizationLevelText;
    // Filled from 0 to 1 by the share of the countdown that has passed.
    engine::Ref<engine::Image> civilizationLevelFiller;
    engine::Ref<engine::Text> civilizationTimerText;
    engine::Ref<engine::Text> nextLevelRewardText;
    engine::Ref<engine::Image> incomeResourceImage;
    engine::Ref<engine::Text> incomeResourceAmountText;
    engine::Ref<engine::Button> normalLevelUpButton;
    // Shown only while the countdown runs; each completed ad adds one to the planet's saved count.
    engine::Ref<RewardedButton> rewardedLevelUpButton;
    engine::Ref<WarningText> warningText;
    // Put on the free button when it can be pressed; the grey one below is used until then.
    engine::AssetRef<engine::Sprite> greenButtonSprite;
    engine::AssetRef<engine::Sprite> grayButtonSprite;
    engine::Ref<engine::ParticleSystem> civilizationLevelUpParticle;

    // The texts are the keys that settings are stored under, so a renamed key would no longer
    // match content saved with the old one.
    static void Describe(engine::Settings<PlanetCivilizationHolder>& s) {
        s.Field("planetNameText", &PlanetCivilizationHolder::planetNameText);
        s.Field("citizenCountText", &PlanetCivilizationHolder::citizenCountText);
        s.Field("civilizationLevelText", &PlanetCivilizationHolder::civilizationLevelText);
        s.Field("civilizationLevelFiller", &PlanetCivilizationHolder::civilizationLevelFiller);
        s.Field("civilizationTimerText", &PlanetCivilizationHolder::civilizationTimerText);
        s.Field("nextLevelRewardText", &PlanetCivilizationHolder::nextLevelRewardText);
        s.Field("incomeResourceImage", &PlanetCivilizationHolder::incomeResourceImage);
        s.Field("incomeResourceAmountText", &PlanetCivilizationHolder::incomeResourceAmountText);
        s.Field("normalLevelUpButton", &PlanetCivilizationHolder::normalLevelUpButton);
        s.Field("rewardedLevelUpButton", &PlanetCivilizationHolder::rewardedLevelUpButton);
        s.Field("warningText", &PlanetCivilizationHolder::warningText);
        s.Field("greenButtonSprite", &PlanetCivilizationHolder::greenButtonSprite);
        s.Field("grayButtonSprite", &PlanetCivilizationHolder::grayButtonSprite);
        s.Field("civilizationLevelUpParticle", &PlanetCivilizationHolder::civilizationLevelUpParticle);
    }

    // Can be called again to show another planet; it rewrites the texts and ends with UpdateUI, so
    // the buttons match at once.
    void Initialize(int planetId);
    // A duration of 0 or less counts as a full filler.
    void UpdateUI(float timer, float duration, bool completed);

    int PlanetId() const { return _planetId; }
    // Reports the card's own flag and does not ask the tween.
    bool IsNormalButtonLooping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnNormalLevelUpClicked();
    // False means the button was pressed while inactive: a warning is shown and no ad is
    // requested.
    void OnRewardedLevelUpClicked(bool isButtonActive);
    void OnRewardedNotReady();
    // Runs once per watched ad, so it may take several runs before a level-up is sent.
    void OnRewardedWatched();
    void OnRewardedFailed();
    void SetNormalButtonLooping(bool looping);
    void PlayParticle();

    // Stays 0 until Initialize.
    int _planetId = 0;
    // Lets the frequent UpdateUI calls start or stop the tween only when the state changes.
    bool _normalButtonLooping = false;
    // The last value given to UpdateUI; false before the first call, so the ad button is shown by
    // default.
    bool _completed = false;
};
