/*
 * Runs the quest panel against a real quest manager with sell quests, stepping frames instead of
 * waiting. Build makes the manager, one quest per amount and a panel with shortened animation
 * times; Start announces the first quest and lets its entry finish. The tests then sell resources
 * or raise progress and check which holder is visible. Time scale is set to 0 in places to show
 * that the claim and close delays don't depend on it.
 */
#include "interface/quests/quest_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/sequences/game_sequence_controller.h"
#include "progression/quests/give_resource_quest_reward.h"
#include "progression/quests/level_quest_manager.h"
#include "progression/quests/quest_kinds.h"
#include "progression/testing/progression_fixture.h"

namespace {

// Holds the camera queue so a queued pan stays visible.
class HoldingOwner : public engine::Component, public ISequenceable {
public:
    // Reports this owner's show as done, which frees the sequence controller for whatever is
    // queued behind it.
    void Finish() { SequenceCompleteCallback.Raise(); }
};

// Members set by Build are null until it has run, so each test calls it first.
class QuestPanelTest : public progression::testing::ProgressionTest {
protected:
    // The time scale is global. Putting it back here also covers a test that stops at a failed
    // assertion while time is frozen.
    ~QuestPanelTest() override { engine::Time::SetTimeScale(1.0f); }

    // Makes one quest per entry of amounts, in that order, with the index as its id.
    void Build(bool automatic, const std::vector<int>& amounts) {
        auto settings = std::make_shared<QuestManagerSettings>();
        settings->giveQuestRewardAutomatically = automatic;
        // Stays inactive until the quests hang below it, so the manager is switched on with its
        // children and settings complete.
        engine::GameObject* m = engine::GameObject::Create("Quests", nullptr, false);
        manager = m->AddComponent<VerimoLevelQuestManager>();
        manager->settings = engine::AssetRef<QuestManagerSettings>(settings);
        target = engine::GameObject::Create("Target")->transform();
        for (size_t i = 0; i < amounts.size(); ++i) {
            engine::GameObject* q = engine::GameObject::Create("Sell" + std::to_string(i), m->transform());
            auto* quest = q->AddComponent<SellResourceQuest>();
            quest->questId = static_cast<int>(i);
            quest->amountForCompletion = amounts[i];
            quest->questDescription = "Sell " + std::to_string(amounts[i]);
            quest->objectToPan = target;
            auto* reward = q->AddComponent<GiveResourceQuestReward>();
            // Rewards of 25, 26 and so on let a test tell from the amount which quest is being
            // claimed.
            reward->amount = 25 + static_cast<int>(i);
            quests.push_back(quest);
        }
        m->SetActive(true);

        // Inactive until the holders are assigned, so no enable hook runs on a half-built panel.
        engine::GameObject* p = engine::CreateUIObject("Quest Panel", nullptr, false);
        panel = p->AddComponent<VerimoQuestPanel>();
        engine::GameObject* h = engine::CreateUIObject("Quest Holder", p->transform());
        holder = h->AddComponent<QuestHolder>();
        description = engine::CreateUIObject("Desc", h->transform())->AddComponent<engine::Text>();
        amountText = engine::CreateUIObject("Amount", h->transform())->AddComponent<engine::Text>();
        filler = engine::CreateUIObject("Fill", h->transform())->AddComponent<engine::Image>();
        panButton = engine::CreateUIObject("Pan", h->transform())->AddComponent<engine::Button>();
        holder->questDescText = description;
        holder->questProgressAmountText = amountText;
        holder->questProgressFiller = filler;
        holder->panButton = panButton;
        auto* anim = h->AddComponent<VerimoQuestHolderAnimController>();
        // The entry now takes 0.2 + 0.1 + 0.2 = 0.5 seconds, which is why the tests wait 0.6 for
        // it.
        anim->scaleUpDuration = 0.2f;
        anim->delayBeforeMove = 0.1f;
        anim->moveDuration = 0.2f;
        engine::GameObject* r = engine::CreateUIObject("Reward Holder", p->transform());
        rewardHolder = r->AddComponent<QuestRewardHolder_Resource>();
        claimButton = engine::CreateUIObject("Claim", r->transform())->AddComponent<engine::Button>();
        rewardAmount = engine::CreateUIObject("Reward Amount", r->transform())->AddComponent<engine::Text>();
        rewardHolder->giveRewardButton = claimButton;
        rewardHolder->resourceAmountText = rewardAmount;
        rewardHolder->hand = engine::CreateUIObject("Hand", r->transform());
        panel->questHolder = holder;
        panel->questRewardHolder = rewardHolder;
        p->SetActive(true);
    }
    // For tests that don't look at the entry itself. Calling Build first is required.
    void Start() {
        manager->InitializeQuestManager();
        RunSeconds(0.6f);  // the entry animation
    }
    // Counts 60 frames to the second and adds one after rounding down, so the span is never cut
    // short: 1 second gives 61 steps.
    void RunSeconds(float s) { Step(static_cast<int>(s * 60.0f) + 1); }
    // Reads the object's own switch, not that of its parents.
    bool Shown(engine::Component* c) const { return c->gameObject()->activeSelf(); }

    VerimoLevelQuestManager* manager = nullptr;
    std::vector<Quest*> quests;
    engine::Transform* target = nullptr;
    VerimoQuestPanel* panel = nullptr;
    QuestHolder* holder = nullptr;
    engine::Text* description = nullptr;
    engine::Text* amountText = nullptr;
    engine::Image* filler = nullptr;
    engine::Button* panButton = nullptr;
    QuestRewardHolder_Resource* rewardHolder = nullptr;
    engine::Button* claimButton = nullptr;
    engine::Text* rewardAmount = nullptr;
};

// Checks the order of entry and pan, then that more progress on the same quest doesn't start
// either again.
TEST_F(QuestPanelTest, RunningQuestShowsTextAndFillAndItsFirstPanIsQueuedAfterTheEntry) {
    Build(false, {8, 4});
    auto* owner = engine::GameObject::Create("Other Show")->AddComponent<HoldingOwner>();
    // Another show occupies the controller, so the quest's pan has to wait in the queue, where it
    // can be counted.
    GameSequenceController::AddNewGameSequence(std::make_shared<GameSequence>(nullptr, engine::Ref<ISequenceable>(owner)));
    manager->InitializeQuestManager();
    // The entry has only just begun, and the pan is asked for at its end.
    EXPECT_EQ(GameSequenceController::QueuedCount(), 0u);
    RunSeconds(0.6f);
    EXPECT_EQ(GameSequenceController::QueuedCount(), 1u);
    quests[0]->IncreaseQuestProgress(3);
    EXPECT_TRUE(Shown(holder));
    EXPECT_FALSE(Shown(rewardHolder));
    EXPECT_EQ(description->text(), "Sell 8");
    EXPECT_EQ(amountText->text(), "3/8");
    // 3 of 8 is 0.375.
    EXPECT_FLOAT_EQ(filler->fillAmount(), 0.375f);
    // A further announcement of the same quest does not enter again or queue another pan.
    RunSeconds(1.0f);
    EXPECT_EQ(GameSequenceController::QueuedCount(), 1u);
    owner->Finish();
    EXPECT_FALSE(GameSequenceController::IsRunning());
}

// Uses amounts 2 and 4, so selling 2 completes the first quest and leaves the second one running
// for the later checks.
TEST_F(QuestPanelTest, ClaimByTapPaysOnceAdvancesAndTheHolderCloses) {
    Build(false, {2, 4});
    Start();
    Brindle::EventManager::Get<ResourceSold>().Execute(2, 10);
    EXPECT_FALSE(Shown(holder));
    ASSERT_TRUE(Shown(rewardHolder));
    EXPECT_EQ(rewardAmount->text(), "25");
    EXPECT_TRUE(claimButton->interactable());
    // A pan tap on a completed quest does nothing.
    panButton->onClick.Raise();
    EXPECT_FALSE(quests[0]->IsPanning());

    claimButton->onClick.Raise();
    // The first claim emptied the holder's quest, so this second tap returns without paying.
    claimButton->onClick.Raise();
    EXPECT_TRUE(quests[0]->QuestSaveData()->isRewardCollected);
    EXPECT_FALSE(claimButton->interactable());
    EXPECT_EQ(manager->CurrentQuest(), quests[1]);
    engine::Time::SetTimeScale(0.0f);
    // Longer than the 0.75 second close delay. With the time scale at 0 the holder closes only
    // because that delay uses unscaled time.
    RunSeconds(0.8f);
    EXPECT_FALSE(Shown(rewardHolder));
    engine::Time::SetTimeScale(1.0f);
    // The manager moves on at once, but the panel gets the next quest later; the last 0.6 seconds
    // are for its entry.
    RunSeconds(1.6f + 0.6f);
    EXPECT_TRUE(Shown(holder));
    EXPECT_EQ(description->text(), "Sell 4");
}

// Selling 3 satisfies both amounts, 2 and 3, so neither quest is left running when it reaches the
// panel.
TEST_F(QuestPanelTest, AutomaticRewardsNeedNoTapAndAQuestCompletedInTheBackgroundGoesStraightToItsClaim) {
    Build(true, {2, 3});
    // The second quest completes in the background before it becomes current.
    Brindle::EventManager::Get<ResourceSold>().Execute(3, 10);
    Start();
    ASSERT_TRUE(Shown(rewardHolder));
    // In automatic mode the button gets no listener, so a tap can't compete with the timer.
    EXPECT_EQ(claimButton->onClick.Count(), 0u);
    engine::Time::SetTimeScale(0.0f);
    // 1.2 seconds is short of the 1.5 second claim delay; the further 0.4 below brings the total
    // to 1.6 and past it, all at time scale 0.
    RunSeconds(1.2f);
    EXPECT_FALSE(quests[0]->QuestSaveData()->isRewardCollected);
    RunSeconds(0.4f);
    EXPECT_TRUE(quests[0]->QuestSaveData()->isRewardCollected);
    engine::Time::SetTimeScale(1.0f);
    // The background quest enters and is replaced by its claim at once; no pan is queued for it.
    RunSeconds(1.6f + 0.6f);
    EXPECT_EQ(manager->CurrentQuest(), quests[1]);
    EXPECT_TRUE(Shown(rewardHolder));
    EXPECT_FALSE(Shown(holder));
    EXPECT_FALSE(GameSequenceController::IsRunning());
    // 25 + 1: the claim on screen belongs to the second quest.
    EXPECT_EQ(rewardAmount->text(), "26");
    // Long enough for a whole claim delay, even if the second claim had only just appeared.
    RunSeconds(1.6f);
    EXPECT_TRUE(quests[1]->QuestSaveData()->isRewardCollected);
    // Passes the close delay. There is no third quest, so both holders stay hidden.
    RunSeconds(1.6f);
    EXPECT_FALSE(Shown(holder));
    EXPECT_FALSE(Shown(rewardHolder));
}

}  // namespace
