#pragma once

#include "engine/core/settings.h"
#include "engine/routines/routine.h"
#include "engine/ui/button.h"
#include "interface/panels/panel.h"
#include "interface/widgets/rewarded_button.h"

// Opened when the player has died: revive for a watched ad, or for free where the panel has a free
// button. Either raises ReviveButtonClicked and closes the panel; the player's health does the rest.
//
// It never traps the player: a readiness question that gets no answer within kAdTimeout (real time)
// gives the rewarded button back, and the free button stays usable throughout.
class PlayerRevivePanel : public Brindle::UIManager::Panel {
public:
    static constexpr float kShowDelay = 0.1f;
    static constexpr float kAdTimeout = 10.0f;

    engine::Ref<RewardedButton> rewardedButton;
    engine::Ref<engine::Button> getFreeButton;

    static void Describe(engine::Settings<PlayerRevivePanel>& s) {
        s.Inherit<Brindle::UIManager::Panel>();
        s.Field("rewardedButton", &PlayerRevivePanel::rewardedButton);
        s.Field("getFreeButton", &PlayerRevivePanel::getFreeButton);
    }

    void OnRewardedButtonClicked(bool isButtonActive);
    void OnGetFreeButtonClicked();
    void DoReviveAction(bool withRewarded);
    bool IsWaitingForAd() const { return _waitingForAd; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static engine::Routine ShowRewardedButtonLater(engine::Ref<PlayerRevivePanel> self);
    void OnAdReady(uint64_t request);
    void OnAdNotReady(uint64_t request);
    void OnAdWatched(uint64_t request);
    void OnAdFailed(uint64_t request);
    void GiveButtonBack();

    // The ad request the panel waits for; answers to older ones are ignored.
    uint64_t _request = 0;
    bool _waitingForAd = false;
    float _waitingFor = 0.0f;
};
