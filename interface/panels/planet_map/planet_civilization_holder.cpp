/*
 * Fills and drives the card that shows a planet's civilization and offers its next level.
 * Initialize comes first, since it stores the planet id that later clicks use; UpdateUI then moves
 * the countdown and switches between the free button and the ad button. The level is not raised
 * here: both ways end in a CivilizationLevelUpButtonClicked event with the planet id and a flag
 * that is true when ads paid for it. The number of watched ads is kept by the save manager, not by
 * the card.
 */
#include "interface/panels/planet_map/planet_civilization_holder.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/events/game_events.h"
#include "framework/utility/utility.h"
#include "interface/currency/resource_sprites.h"
#include "interface/tweens/tween_controller.h"
#include "interface/widgets/rewarded_ad_flow.h"
#include "interface/widgets/rewarded_button.h"
#include "interface/widgets/warning_text.h"
#include "services/ads/game_advertisement_manager.h"
#include "world/civilization/planet_civilization_controller.h"
#include "world/planet/planet_data_manager.h"
#include "world/records/planet_save_manager.h"

ENGINE_REGISTER_COMPONENT(PlanetCivilizationHolder);

namespace {
// Used both for the button's text and for the check after an ad, so the two rest on the same
// number.
int RequiredRewardedCount(int planetId) {
    auto* civilization = PlanetCivilizationController::Instance();
    return civilization ? civilization->GetRequiredRewardedCount(planetId) : 0;
}
}  // namespace

void PlanetCivilizationHolder::Initialize(int planetId) {
    _planetId = planetId;
    auto* records = PlanetSaveManager::Instance();
    auto* civilization = PlanetCivilizationController::Instance();
    const PlanetDataManager* catalogue = PlanetDataManager::Instance();
    // Stays null without a catalogue, and the name is then left blank. The other managers may be
    // absent too, and the card falls back to level 1 and zeros.
    const PlanetDataEntry* data = catalogue ? catalogue->GetPlanetDataEntryByPlanetId(planetId) : nullptr;

    if (planetNameText) planetNameText->SetText(data ? data->planetName : std::string());
    const int level = records ? records->GetCivilizationLevel(planetId) : 1;
    if (citizenCountText)
        citizenCountText->SetText(
            fmt::format("{}", records ? records->GetPlanetSaveDataByPlanetId(planetId).CurrentPopulation : 0));
    if (civilizationLevelText) civilizationLevelText->SetText(fmt::format("Level {}", level));
    // The reward belongs to the level being worked towards: at level 3 the card reads "Level 3"
    // and "Level 4 Reward:".
    if (nextLevelRewardText) nextLevelRewardText->SetText(fmt::format("Level {} Reward:", level + 1));

    const ResourceTypeResourceAmountEntry reward =
        civilization ? civilization->GetNextLevelReward(planetId) : ResourceTypeResourceAmountEntry{};
    if (incomeResourceImage) incomeResourceImage->SetSprite(ResourceSprites::Find(reward.resourceType));
    if (incomeResourceAmountText) incomeResourceAmountText->SetText("+" + Utility::ToKMB(reward.amount));
    // Shows ads watched against ads needed, for example "1/3".
    if (rewardedLevelUpButton)
        rewardedLevelUpButton->SetButtonText(
            0, fmt::format("{}/{}", records ? records->GetCivilizationRewardedAdCount(planetId) : 0,
                           RequiredRewardedCount(planetId)));

    const float timer = records ? records->GetCivilizationTimer(planetId) : 0.0f;
    const float duration = civilization ? civilization->GetNextLevelDuration(planetId) : 0.0f;
    // The timer counts up, so the countdown is over once it reaches the duration: 60 of 60 is
    // complete, 59 is not.
    UpdateUI(timer, duration, duration <= timer);
}

void PlanetCivilizationHolder::UpdateUI(float timer, float duration, bool completed) {
    // Remembered for OnEnable, which has no timer values of its own to decide which button to
    // show.
    _completed = completed;
    // The share of the time that has passed: 30 of 120 seconds gives 0.25. The test for a positive
    // duration also prevents a division by zero.
    const float fill = duration > 0.0f ? std::clamp(timer / duration, 0.0f, 1.0f) : 1.0f;
    if (civilizationLevelFiller) civilizationLevelFiller->SetFillAmount(fill);
    // Shows the time left: 120 minus 30 gives 90 seconds, and a timer past the end gives 0. The
    // inner max keeps the upper bound from falling below the lower one, which std::clamp does not
    // allow.
    if (civilizationTimerText)
        civilizationTimerText->SetText(
            Utility::ConvertSecondsToHourMinSecString(std::clamp(duration - timer, 0.0f, std::max(duration, 0.0f))));
    // The free button is not hidden during the countdown, only grey and not pressable, while the
    // ad button disappears as soon as the countdown is over.
    if (engine::Button* normal = normalLevelUpButton.get()) {
        normal->SetInteractable(completed);
        if (auto* image = normal->GetComponent<engine::Image>())
            image->SetSprite(completed ? greenButtonSprite : grayButtonSprite);
    }
    if (rewardedLevelUpButton) rewardedLevelUpButton->gameObject()->SetActive(!completed);
    SetNormalButtonLooping(completed);
}

void PlanetCivilizationHolder::SetNormalButtonLooping(bool looping) {
    auto* tween = normalLevelUpButton ? normalLevelUpButton->GetComponent<TweenController>() : nullptr;
    // Leaves before the flag is touched, so a button without a tween is never reported as looping.
    if (!tween) return;
    // Called every frame while the map is open: the loop starts once, not again each frame.
    if (looping && !_normalButtonLooping) tween->StartTween();
    if (!looping && _normalButtonLooping) tween->StopTween(true);
    _normalButtonLooping = looping;
}

bool PlanetCivilizationHolder::IsNormalButtonLooping() const { return _normalButtonLooping; }

void PlanetCivilizationHolder::OnEnable() {
    if (normalLevelUpButton) normalLevelUpButton->onClick.Add(this, &PlanetCivilizationHolder::OnNormalLevelUpClicked);
    if (rewardedLevelUpButton)
        rewardedLevelUpButton->ButtonClicked.Add(this, &PlanetCivilizationHolder::OnRewardedLevelUpClicked);
    // Starts loading an ad for the rewarded level-up.
    GameAdvertisementManager::Instance()->HasRewarded();
    if (RewardedButton* rewarded = rewardedLevelUpButton.get()) {
        // A ready civilization levels up for free: it offers no ad.
        rewarded->gameObject()->SetActive(!_completed);
        // A press may have switched the button off before the card was last closed, so each
        // opening makes it ready again.
        rewarded->Rearm();
    }
}

void PlanetCivilizationHolder::OnDisable() {
    if (normalLevelUpButton)
        normalLevelUpButton->onClick.Remove(this, &PlanetCivilizationHolder::OnNormalLevelUpClicked);
    if (rewardedLevelUpButton)
        rewardedLevelUpButton->ButtonClicked.Remove(this, &PlanetCivilizationHolder::OnRewardedLevelUpClicked);
}

void PlanetCivilizationHolder::PlayParticle() {
    if (civilizationLevelUpParticle) civilizationLevelUpParticle->Play();
}

// Does not check the countdown itself; it relies on UpdateUI keeping the button unpressable until
// the time is up.
void PlanetCivilizationHolder::OnNormalLevelUpClicked() {
    PlayParticle();
    Brindle::EventManager::Get<CivilizationLevelUpButtonClicked>().Execute(_planetId, false);
}

void PlanetCivilizationHolder::OnRewardedLevelUpClicked(bool isButtonActive) {
    if (!isButtonActive) {
        if (warningText) warningText->ShowWarningText();
        return;
    }
    // Keeps a second ad from being requested while this one is pending; each of the three answers
    // below deals with the button again.
    if (rewardedLevelUpButton) rewardedLevelUpButton->SetInteractable(false);
    ShowRewardedFor(this, &PlanetCivilizationHolder::OnRewardedWatched, &PlanetCivilizationHolder::OnRewardedNotReady,
                    &PlanetCivilizationHolder::OnRewardedFailed);
}

void PlanetCivilizationHolder::OnRewardedNotReady() {
    if (warningText) warningText->ShowWarningText();
    if (rewardedLevelUpButton) rewardedLevelUpButton->SetInteractable(true);
}

// Unlike an ad that is not ready, a failed one shows no warning.
void PlanetCivilizationHolder::OnRewardedFailed() {
    if (RewardedButton* rewarded = rewardedLevelUpButton.get()) rewarded->Rearm();
}

void PlanetCivilizationHolder::OnRewardedWatched() {
    // Copied first, so the count, the reset and the event concern one planet even if a call made
    // here leads to Initialize with another.
    const int planetId = _planetId;
    auto* records = PlanetSaveManager::Instance();
    const int count = records ? records->IncreaseCivilizationRewardedAdCount(planetId) : 0;
    const int required = RequiredRewardedCount(planetId);
    if (rewardedLevelUpButton) rewardedLevelUpButton->SetButtonText(0, fmt::format("{}/{}", count, required));
    // With three ads needed, the first two only change the text, and the third makes 3 >= 3 and
    // levels up. Without a save manager nothing was counted, so no level is given.
    if (records && count >= required) {
        PlayParticle();
        // Reset before the event, so a listener that refreshes the card reads the new count of 0
        // and not the full one.
        records->SetCivilizationRewardedAdCount(planetId, 0);
        Brindle::EventManager::Get<CivilizationLevelUpButtonClicked>().Execute(planetId, true);
    }
    if (rewardedLevelUpButton) rewardedLevelUpButton->UpdateButtonState();
}
