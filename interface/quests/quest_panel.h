/*
 * Declares the quest part of the HUD: a panel that owns the flow, a holder for the running quest,
 * a holder for the reward and an animation for the entry. The panel receives quests from the
 * manager's event and passes them to the holders, which keep their own reference to the quest they
 * show. Control returns to the panel through the callback given to Animate, since the completion
 * check for a new quest waits for the end of its entry. Abstract bases separate this flow from the
 * concrete animation and the concrete kind of reward.
 */
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/settings.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

class Quest;
class QuestReward;
class TweenController;

// Plays a quest holder's entry.
class QuestHolderAnimationController : public engine::Component {
public:
    static void Describe(engine::Settings<QuestHolderAnimationController>&) {}
    // An implementation has to invoke the callback when it ends. The panel's completion check and
    // first pan hang on it, so a quest would otherwise stay without both.
    virtual void Animate(std::function<void()> animCompletedCallback) = 0;
};

// Pops the holder up where it was laid out, grows it, rests, then settles it at its anchor's origin.
class VerimoQuestHolderAnimController : public QuestHolderAnimationController {
public:
    // Above 1 on purpose of the effect: the holder overshoots its normal size and returns to 1
    // during the move.
    float scaleUpAmount = 1.4f;
    float scaleUpDuration = 1.0f;
    float delayBeforeMove = 0.5f;
    float moveDuration = 1.0f;
    engine::Ease moveEase = engine::Ease::OutCirc;

    static void Describe(engine::Settings<VerimoQuestHolderAnimController>& s) {
        s.Inherit<QuestHolderAnimationController>();
        s.Field("scaleUpAmount", &VerimoQuestHolderAnimController::scaleUpAmount);
        s.Field("scaleUpDuration", &VerimoQuestHolderAnimController::scaleUpDuration);
        s.Field("delayBeforeMove", &VerimoQuestHolderAnimController::delayBeforeMove);
        s.Field("moveDuration", &VerimoQuestHolderAnimController::moveDuration);
        s.Field("moveEase", &VerimoQuestHolderAnimController::moveEase);
    }

    void Init();
    void Animate(std::function<void()> animCompletedCallback) override;
    // A developer hook: the entry with no follow-up.
    void AnimTest() { Animate({}); }

private:
    // Kept so that a new entry can stop the one before it.
    engine::Sequence _animSeq;
    // (0, 0) also counts as not read yet and makes Animate call Init.
    engine::Vector2 _initialPos{0.0f, 0.0f};
    engine::Ref<engine::RectTransform> _rect;
};

// The running quest: icon, text, progress and the pan button.
class QuestHolder : public engine::Component {
public:
    // These references may be left unset; the code checks each of them before use.
    engine::Ref<engine::Image> questIconImage;
    engine::Ref<engine::Text> questDescText;
    engine::Ref<engine::Image> questProgressFiller;
    engine::Ref<engine::Text> questProgressAmountText;
    engine::Ref<engine::Button> panButton;

    static void Describe(engine::Settings<QuestHolder>& s) {
        s.Field("questIconImage", &QuestHolder::questIconImage);
        s.Field("questDescText", &QuestHolder::questDescText);
        s.Field("questProgressFiller", &QuestHolder::questProgressFiller);
        s.Field("questProgressAmountText", &QuestHolder::questProgressAmountText);
        s.Field("panButton", &QuestHolder::panButton);
    }

    // Null until the first quest has been shown.
    Quest* HoldQuest() const { return _holdQuest.get(); }
    void UpdateQuestHolder(Quest* quest);
    void AnimateQuestHolder(std::function<void()> animCompleteCallback);
    void OnPanButtonClicked();

    void OnEnable() override;
    void OnDisable() override;

private:
    // Compared with the incoming quest to decide whether text and icon need writing again.
    engine::Ref<Quest> _holdQuest;
    engine::Ref<QuestHolderAnimationController> _questHolderAnimationController;
};

// The completed quest's reward and its claim.
class QuestRewardHolder : public engine::Component {
public:
    // Gets its listener only when rewards are not automatic; it is disabled after a claim and
    // enabled again by Initialize.
    engine::Ref<engine::Button> giveRewardButton;
    // Shown from the end of the scale-up until the claim.
    engine::Ref<engine::GameObject> hand;

    static void Describe(engine::Settings<QuestRewardHolder>& s) {
        s.Field("giveRewardButton", &QuestRewardHolder::giveRewardButton);
        s.Field("hand", &QuestRewardHolder::hand);
    }

    engine::RectTransform* QuestRewardHolderRect() const;
    // Null once the reward has been claimed, until Initialize brings the next quest.
    Quest* CurrentQuest() const { return _currentQuest.get(); }
    // Called by the panel while the holder may still be switched off, before Initialize, so an
    // implementation shouldn't rely on CurrentQuest.
    virtual void UpdateQuestRewardHolderUI(QuestReward* questReward) = 0;
    void Initialize(Quest* quest);
    // Serves both as the button's listener and as the target of the automatic timer.
    void OnGiveRewardButtonClicked();
    void OnScaleUpTweenCompleted();

    void OnEnable() override;
    void OnDisable() override;

private:
    void CloseHolder();
    // Doubles as the guard against a second payment: empty means that there is nothing left to
    // claim.
    engine::Ref<Quest> _currentQuest;
    engine::Tween _closeDelayTween;
    engine::Tween _autoRewardDelayTween;
    engine::Ref<TweenController> _scaleUpAnimationController;
    bool _lookedUpScaleUp = false;
    // True only while the button's listener is attached by OnEnable.
    bool _buttonWired = false;
};

// Shows a reward paid in a resource. Other kinds of reward are ignored by its update, so they need
// a holder class of their own.
class QuestRewardHolder_Resource : public QuestRewardHolder {
public:
    engine::Ref<engine::Image> resourceImage;
    engine::Ref<engine::Text> resourceAmountText;
    // Handed to the reward on each update, as the rect its flying currencies work with.
    engine::Ref<engine::RectTransform> rectForFlyingCurrencies;

    static void Describe(engine::Settings<QuestRewardHolder_Resource>& s) {
        s.Inherit<QuestRewardHolder>();
        s.Field("resourceImage", &QuestRewardHolder_Resource::resourceImage);
        s.Field("resourceAmountText", &QuestRewardHolder_Resource::resourceAmountText);
        s.Field("rectForFlyingCurrencies", &QuestRewardHolder_Resource::rectForFlyingCurrencies);
    }

    void UpdateQuestRewardHolderUI(QuestReward* questReward) override;
};

// The quest part of the HUD: follows the quest manager's announcements.
class QuestPanel : public engine::Component {
public:
    engine::Ref<::QuestHolder> questHolder;
    engine::Ref<::QuestRewardHolder> questRewardHolder;

    static void Describe(engine::Settings<QuestPanel>& s) {
        s.Field("questHolder", &QuestPanel::questHolder);
        s.Field("questRewardHolder", &QuestPanel::questRewardHolder);
    }

    void UpdateQuestPanel(engine::Ref<Quest> quest);
    // Does nothing for a quest that is still running or already claimed, so it can be called on
    // every announcement.
    void CheckForQuestCompletion(Quest* quest);

private:
    void OnEntryAnimationEnded(engine::Ref<Quest> quest);
    // The last quest announced that wasn't null. It decides between a full entry and a mere
    // refresh.
    engine::Ref<Quest> _lastQuest;
};

// Connects the panel to the quest manager's event while it is enabled. Announcements made while it
// is off don't reach it.
class VerimoQuestPanel : public QuestPanel {
public:
    static void Describe(engine::Settings<VerimoQuestPanel>& s) { s.Inherit<QuestPanel>(); }
    void OnEnable() override;
    void OnDisable() override;
};
