/*
 * Turns the quest manager's announcements into what the HUD shows. A newly announced quest plays
 * its entry, and only when that ends is it either panned to or, if already complete, swapped for
 * its reward. A repeated announcement of the same quest just refreshes the numbers and checks for
 * completion. The reward is claimed by a tap or, when the manager's settings say so, by a timer;
 * both go through the same method, which pays once and then closes the holder after a short delay.
 */
#include "interface/quests/quest_panel.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "interface/tweens/tween_animation.h"
#include "interface/tweens/tween_controller.h"
#include "progression/quests/give_resource_quest_reward.h"
#include "progression/quests/level_quest_manager.h"
#include "progression/quests/quest.h"

ENGINE_REGISTER_COMPONENT(VerimoQuestHolderAnimController);
ENGINE_REGISTER_COMPONENT(QuestHolder);
ENGINE_REGISTER_COMPONENT(QuestRewardHolder_Resource);
ENGINE_REGISTER_COMPONENT(VerimoQuestPanel);

namespace {

// Both delays are in seconds and run on unscaled time, so they also pass while the game's time
// scale is 0.
constexpr float kAutoClaimDelay = 1.5f;
constexpr float kCloseDelay = 0.75f;

// Without a manager the answer is false, which leaves the claim to the button.
bool RewardsAreAutomatic() {
    const LevelQuestManager* manager = LevelQuestManager::Instance();
    return manager && manager->GetQuestManagerSettings().giveQuestRewardAutomatically;
}

}  // namespace

// ---- entry animation ----

void VerimoQuestHolderAnimController::Init() {
    // The cast gives null on an object without a RectTransform; Animate then only scales and
    // doesn't move.
    _rect = dynamic_cast<engine::RectTransform*>(transform());
    if (_rect) _initialPos = _rect->anchoredPosition();
}

void VerimoQuestHolderAnimController::Animate(std::function<void()> animCompletedCallback) {
    // The entry ends at (0, 0), so the laid-out position has to be remembered from before the
    // first move; reading it again later would give the end point. A holder laid out at (0, 0) is
    // read again each time, with the same result.
    if (!_rect || (_initialPos.x == 0.0f && _initialPos.y == 0.0f)) Init();
    // Stops an entry still under way, so that two sequences don't pull at the same scale and
    // position.
    _animSeq.Kill();
    transform()->SetLocalScale({0.0f, 0.0f, 0.0f});
    if (_rect) _rect->SetAnchoredPosition(_initialPos);
    _animSeq = engine::Sequence::Create();
    _animSeq.Append(engine::Tween::Scale(transform(), scaleUpAmount, scaleUpDuration).SetEase(engine::Ease::OutBack));
    _animSeq.AppendInterval(delayBeforeMove);
    if (_rect) {
        _animSeq.Append(engine::Tween::AnchorPos(_rect.get(), {0.0f, 0.0f}, moveDuration, false, this).SetEase(moveEase));
        // Joined to the move, so the holder shrinks from scaleUpAmount to 1 while it travels. With
        // the default values the whole entry takes 1 + 0.5 + 1 = 2.5 seconds.
        _animSeq.Join(engine::Tween::Scale(transform(), 1.0f, moveDuration).SetEase(moveEase));
    } else {
        _animSeq.Append(engine::Tween::Scale(transform(), 1.0f, moveDuration).SetEase(moveEase));
    }
    _animSeq.SetTarget(this);
    // An empty callback is allowed; AnimTest passes one.
    _animSeq.OnComplete(
        [animCompletedCallback] {
            if (animCompletedCallback) animCompletedCallback();
        },
        this);
}

// ---- quest holder ----

void QuestHolder::OnEnable() {
    // Matched by the removal in OnDisable, so switching the holder off and on leaves one listener
    // and not two.
    if (panButton) panButton->onClick.Add(this, &QuestHolder::OnPanButtonClicked);
}

void QuestHolder::OnDisable() {
    if (panButton) panButton->onClick.Remove(this, &QuestHolder::OnPanButtonClicked);
}

void QuestHolder::UpdateQuestHolder(Quest* quest) {
    if (!quest) return;
    // Text and icon are written only when another quest arrives, while progress below is written
    // on every call. A description that changes within the same quest is therefore not picked up
    // here.
    if (_holdQuest.get() != quest) {
        if (questDescText) questDescText->SetText(quest->QuestDescription());
        if (questIconImage) questIconImage->SetSprite(quest->questIcon);
        _holdQuest = quest;
    }
    const int progress = quest->QuestSaveData()->progress;
    const int amount = quest->AmountForCompletion();
    if (questProgressAmountText) questProgressAmountText->SetText(fmt::format("{}/{}", progress, amount));
    // A required amount of 0 shows a full bar instead of dividing by zero. With 3 of 8 done the
    // fill is 0.375.
    if (questProgressFiller)
        questProgressFiller->SetFillAmount(amount > 0 ? static_cast<float>(progress) / static_cast<float>(amount) : 1.0f);
}

void QuestHolder::AnimateQuestHolder(std::function<void()> animCompleteCallback) {
    // Looked up on first use and kept once found.
    if (!_questHolderAnimationController)
        _questHolderAnimationController = gameObject()->GetComponent<QuestHolderAnimationController>();
    if (!_questHolderAnimationController) {
        // Without an animation the holder is simply in place.
        if (animCompleteCallback) animCompleteCallback();
        return;
    }
    _questHolderAnimationController->Animate(std::move(animCompleteCallback));
}

void QuestHolder::OnPanButtonClicked() {
    // A completed quest ignores the tap. The false sets this pan apart from the one after the
    // entry, which passes true.
    if (_holdQuest && !_holdQuest->IsCompleted()) _holdQuest->Pan(false);
}

// ---- reward holder ----

engine::RectTransform* QuestRewardHolder::QuestRewardHolderRect() const {
    return dynamic_cast<engine::RectTransform*>(transform());
}

void QuestRewardHolder::OnEnable() {
    _buttonWired = false;
    if (!RewardsAreAutomatic() && giveRewardButton) {
        giveRewardButton->onClick.Add(this, &QuestRewardHolder::OnGiveRewardButtonClicked);
        // Remembers that the listener was really added, so OnDisable undoes just that even if the
        // automatic setting has changed in between.
        _buttonWired = true;
    }
    // The flag makes this a single lookup, also for holders that have no such controller.
    if (!_lookedUpScaleUp) {
        _lookedUpScaleUp = true;
        _scaleUpAnimationController = gameObject()->GetComponent<TweenController>();
    }
    if (_scaleUpAnimationController && _scaleUpAnimationController->TweenAnimation())
        _scaleUpAnimationController->TweenAnimation()->AnimCompleted.Add(this, &QuestRewardHolder::OnScaleUpTweenCompleted);
    // The hand stays hidden until the scale-up reports its end.
    if (hand) hand->SetActive(false);
}

void QuestRewardHolder::OnDisable() {
    if (_buttonWired && giveRewardButton)
        giveRewardButton->onClick.Remove(this, &QuestRewardHolder::OnGiveRewardButtonClicked);
    _buttonWired = false;
    if (_scaleUpAnimationController && _scaleUpAnimationController->TweenAnimation())
        _scaleUpAnimationController->TweenAnimation()->AnimCompleted.Remove(this,
                                                                            &QuestRewardHolder::OnScaleUpTweenCompleted);
}

void QuestRewardHolder::Initialize(Quest* quest) {
    _currentQuest = quest;
    // The previous claim left the button disabled.
    if (giveRewardButton) giveRewardButton->SetInteractable(true);
    if (RewardsAreAutomatic()) {
        // Initialize runs again when the same unclaimed quest is announced once more; the old
        // timer is stopped, so the 1.5 seconds start over and only one timer is left.
        _autoRewardDelayTween.Kill();
        _autoRewardDelayTween = engine::Tween::DelayedCall(kAutoClaimDelay, this, &QuestRewardHolder::OnGiveRewardButtonClicked)
                                    .SetIgnoreTimeScale(true);
    }
}

void QuestRewardHolder::OnGiveRewardButtonClicked() {
    // After a claim the quest is empty, so a second tap, or the timer after a tap, ends here.
    if (!_currentQuest) return;
    _autoRewardDelayTween.Kill();
    // The quest is moved to a local and the field emptied before paying. A call that comes back
    // into this method during GiveReward then finds nothing to claim.
    engine::Ref<Quest> quest = _currentQuest;
    _currentQuest = {};
    quest->GiveReward();
    if (giveRewardButton) giveRewardButton->SetInteractable(false);
    if (hand) hand->SetActive(false);
    transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    _closeDelayTween.Kill();
    // Leaves the paid reward on screen for 0.75 seconds before the holder switches itself off.
    _closeDelayTween = engine::Tween::DelayedCall(kCloseDelay, this, &QuestRewardHolder::CloseHolder).SetIgnoreTimeScale(true);
}

void QuestRewardHolder::CloseHolder() { gameObject()->SetActive(false); }

void QuestRewardHolder::OnScaleUpTweenCompleted() {
    if (hand) hand->SetActive(true);
}

void QuestRewardHolder_Resource::UpdateQuestRewardHolderUI(QuestReward* questReward) {
    // A reward of another kind leaves image and amount as they were.
    auto* reward = dynamic_cast<GiveResourceQuestReward*>(questReward);
    if (!reward) return;
    if (resourceImage) resourceImage->SetSprite(reward->GetResourceSprite());
    if (resourceAmountText) resourceAmountText->SetText(fmt::format("{}", reward->Amount()));
    // Has to be set before the claim; the panel fills the holder before it calls Initialize.
    reward->SetRectForFlyingCurrencies(rectForFlyingCurrencies.get());
}

// ---- panel ----

void QuestPanel::UpdateQuestPanel(engine::Ref<Quest> quest) {
    // No quest hides both holders. _lastQuest keeps its value, so the same quest coming back
    // afterwards counts as a repeat and doesn't enter again.
    if (!quest) {
        if (questHolder) questHolder->gameObject()->SetActive(false);
        if (questRewardHolder) questRewardHolder->gameObject()->SetActive(false);
        return;
    }
    if (questHolder) {
        questHolder->gameObject()->SetActive(true);
        questHolder->UpdateQuestHolder(quest.get());
    }
    if (quest == _lastQuest) {
        CheckForQuestCompletion(quest.get());
        return;
    }
    _lastQuest = quest;
    // Takes down the reward of the quest before, in case it is still waiting for its close delay.
    if (questRewardHolder) questRewardHolder->gameObject()->SetActive(false);
    if (!questHolder) {
        OnEntryAnimationEnded(quest);
        return;
    }
    // The animation may outlive the panel, so the callback holds a reference and checks it first.
    engine::Ref<QuestPanel> self(this);
    questHolder->AnimateQuestHolder([self, quest] {
        if (self) self->OnEntryAnimationEnded(quest);
    });
}

void QuestPanel::OnEntryAnimationEnded(engine::Ref<Quest> quest) {
    if (!quest) return;
    CheckForQuestCompletion(quest.get());
    // Comes after the completion check, so a quest finished before its entry goes straight to its
    // reward without a pan.
    if (!quest->IsCompleted()) quest->Pan(true);
}

void QuestPanel::CheckForQuestCompletion(Quest* quest) {
    if (!quest || !quest->IsCompleted()) return;
    // A claimed quest waiting for the next announcement offers no second claim.
    if (quest->QuestSaveData()->isRewardCollected) return;
    if (questHolder) questHolder->gameObject()->SetActive(false);
    if (!questRewardHolder) return;
    // The order matters: fill the holder, then switch it on so that OnEnable wires the button,
    // then hand over the quest, which enables the button or starts the timer.
    questRewardHolder->UpdateQuestRewardHolderUI(quest->QuestReward());
    questRewardHolder->gameObject()->SetActive(true);
    questRewardHolder->Initialize(quest);
}

void VerimoQuestPanel::OnEnable() {
    // Registered as a QuestPanel because the handler belongs to that base; OnDisable passes the
    // same pointer type and method so that the removal matches.
    Brindle::EventManager::Get<QuestManagerStateUpdated>().AddListener(static_cast<QuestPanel*>(this),
                                                                        &QuestPanel::UpdateQuestPanel);
}

void VerimoQuestPanel::OnDisable() {
    Brindle::EventManager::Get<QuestManagerStateUpdated>().RemoveListener(static_cast<QuestPanel*>(this),
                                                                           &QuestPanel::UpdateQuestPanel);
}
