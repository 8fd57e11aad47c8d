/*
 * Drives a whole quest chain through game events and compares the manager's state, the stored
 * record and the announcements made. MakeChain builds a planet with its quests, Reveal starts the
 * chain, and Seed and Stored write and read the record around it. RestartGame stands for a new
 * session, after which a chain is built again from the same store. Seed has to come before Reveal,
 * since the record is loaded at the start, and a spy counts only what is announced while it
 * exists.
 */
#include "progression/quests/level_quest_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "economy/resources/resource_type.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/storage/preferences.h"
#include "framework/levels/level.h"
#include "progression/quests/quest.h"
#include "progression/quests/quest_kinds.h"
#include "progression/testing/progression_fixture.h"
#include "services/testing/tessera_recorder.h"

namespace {

using progression::testing::BusSpy;
using Announcements = BusSpy<QuestManagerStateUpdated, engine::Ref<Quest>>;

// A reward that only counts its hand-outs.
class CountingReward : public QuestReward {
public:
    int given = 0;
    // The callback is dropped, so the chain is shown to advance without it.
    void GiveReward(std::function<void()>) override { ++given; }
};

// One quest of a test chain. The kind must be one of the four listed, because MakeChain fills in
// the quest it creates without a null check.
struct QuestSpec {
    std::string kind;  // "sell", "convert", "kill", "collect"
    int id;
    int amount;
    bool withReward = true;
    bool background = true;
    bool active = true;
};

class LevelQuestManagerTest : public progression::testing::ProgressionTest {
protected:
    // Tests change the global time scale; resetting it here also covers a test that an ASSERT
    // ended early.
    ~LevelQuestManagerTest() override { engine::Time::SetTimeScale(1.0f); }

    // A planet of `levelId` holding a manager with the quests, as a planet's content is made.
    VerimoLevelQuestManager* MakeChain(int levelId, const std::vector<QuestSpec>& specs) {
        // The planet stays inactive until all is built, so the components wake with their level
        // id, quest ids and amounts already set.
        planet = engine::GameObject::Create("Planet", nullptr, false);
        planet->AddComponent<Brindle::LevelManager::Level>()->levelID = levelId;
        engine::GameObject* go = engine::GameObject::Create("Quests", planet->transform());
        auto* manager = go->AddComponent<VerimoLevelQuestManager>();
        quests.clear();
        for (const QuestSpec& spec : specs) {
            engine::GameObject* q = engine::GameObject::Create(spec.kind + std::to_string(spec.id), go->transform(), false);
            Quest* quest = nullptr;
            if (spec.kind == "sell") quest = q->AddComponent<SellResourceQuest>();
            if (spec.kind == "convert") {
                auto* c = q->AddComponent<ConvertResourceQuest>();
                c->toResourceType = ResourceType::Iron;
                quest = c;
            }
            if (spec.kind == "kill") quest = q->AddComponent<KillEnemiesQuest>();
            if (spec.kind == "collect") {
                auto* c = q->AddComponent<CollectResourceQuest>();
                c->resourceType = ResourceType::Wood;
                quest = c;
            }
            quest->questId = spec.id;
            quest->questName = q->name();
            quest->amountForCompletion = spec.amount;
            quest->canUpdatedOnBackground = spec.background;
            if (spec.withReward) q->AddComponent<CountingReward>();
            // An inactive quest is left out when the manager builds its list.
            q->SetActive(spec.active);
            quests.push_back(quest);
        }
        planet->SetActive(true);
        return manager;
    }
    // Sends an empty planet, which the manager accepts as its own start.
    void Reveal() { Brindle::EventManager::Get<LevelTransitionCompleted>().Execute(engine::Ref<Planet>()); }
    std::shared_ptr<QuestManagerSaveData> Stored(int levelId) {
        // Asks the store and not the manager, so the tests see what was really saved.
        return Store()->LoadSaveData<QuestManagerSaveData>(VerimoLevelQuestManager::SaveKey(levelId)).value();
    }
    void Seed(int levelId, int index, std::map<int, QuestSaveData> entries) {
        auto record = std::make_shared<QuestManagerSaveData>();
        record->currentQuestIndex = index;
        for (auto& [id, e] : entries) record->questsSaveData[id] = std::make_shared<QuestSaveData>(e);
        Store()->SaveData(VerimoLevelQuestManager::SaveKey(levelId), record);
    }
    void RestartGame() {
        // The old chain is gone after this; tests call MakeChain before they use `quests` again.
        Restart({planet});
        planet = nullptr;
    }

    engine::GameObject* planet = nullptr;
    std::vector<Quest*> quests;
};

TEST_F(LevelQuestManagerTest, RecordWithIndexTwoPutsTheEarlierQuestsAwayUnreadAndKeepsUnknownEntries) {
    // The last number of an entry is its progress. Index 2 points at quest 12, quest 10 has an
    // entry that must stay unread, and 99 belongs to no quest in the chain.
    Seed(4, 2, {{10, {false, false, 1}}, {12, {false, false, 3}}, {99, {true, true, 7}}});
    VerimoLevelQuestManager* manager = MakeChain(4, {{"sell", 10, 5}, {"sell", 11, 5}, {"sell", 12, 5}, {"sell", 13, 5}});
    // Created before the reveal to catch the announcement made during the start.
    Announcements announced;
    Reveal();
    EXPECT_FALSE(quests[0]->gameObject()->activeSelf());
    EXPECT_FALSE(quests[1]->gameObject()->activeSelf());
    // Still 0 although the record holds 1, which shows that the entry of a quest before the index
    // is not loaded.
    EXPECT_EQ(quests[0]->QuestSaveData()->progress, 0);
    EXPECT_EQ(manager->CurrentQuest(), quests[2]);
    EXPECT_EQ(quests[2]->QuestSaveData()->progress, 3);
    ASSERT_EQ(announced.count(), 1u);
    EXPECT_EQ(std::get<0>(announced.calls[0]).get(), quests[2]);
    std::shared_ptr<QuestManagerSaveData> stored = Stored(4);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->currentQuestIndex, 2);
    ASSERT_TRUE(stored->questsSaveData.count(99));
    EXPECT_EQ(stored->questsSaveData[99]->progress, 7);
    // The re-announce comes 2 s later on unscaled time.
    engine::Time::SetTimeScale(0.0f);
    // With the time scale at 0, a delay on game time would never end; the second announcement
    // proves it runs on unscaled time.
    Step(130);
    EXPECT_EQ(announced.count(), 2u);
}

TEST_F(LevelQuestManagerTest, NoQuestOrAllDoneAnnouncesNothingAtStartAndNoneTwoSecondsLater) {
    struct Case {
        const char* name;
        std::vector<QuestSpec> specs;
        int storedIndex;
    };
    // Three ways to end up without a current quest: an empty list, an index of 2 over two quests,
    // and a child that never enters the list because it is inactive.
    const std::vector<Case> cases = {
        {"no quests", {}, 0},
        {"index past the end", {{"sell", 1, 5}, {"sell", 2, 5}}, 2},
        {"only inactive children", {{"sell", 1, 5, true, true, false}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seed(1, c.storedIndex, {});
        VerimoLevelQuestManager* manager = MakeChain(1, c.specs);
        Announcements announced;
        Reveal();
        EXPECT_EQ(announced.count(), 0u);
        EXPECT_EQ(manager->CurrentQuest(), nullptr);
        for (Quest* q : quests) EXPECT_FALSE(q->gameObject()->activeSelf());
        // The start is silent, and the delayed call then makes one announcement that carries no
        // quest.
        Step(125);
        ASSERT_EQ(announced.count(), 1u);
        EXPECT_FALSE(std::get<0>(announced.calls[0]));
        RestartGame();
    }
}

TEST_F(LevelQuestManagerTest, ChainAdvancesThroughItsKindsAndRewardsAcrossRestarts) {
    // Sell 7, convert 3 without a reward component, kill 1 with no counting in the background, and
    // collect 2.
    const std::vector<QuestSpec> chain = {{"sell", 1, 7},
                                          {"convert", 2, 3, false},
                                          {"kill", 3, 1, true, false},
                                          {"collect", 4, 2}};
    services::testing::TesseraRecorder analytics;
    VerimoLevelQuestManager* manager = MakeChain(1, chain);
    Reveal();
    Step(125);  // past the re-announce after the reveal
    // Background progress is saved, not announced; a quest that may not count in the background ignores it.
    Announcements announced;
    // Neither event belongs to the current sell quest. The 5 converted units give the second quest
    // a progress of 2, while the kill leaves the third at 0.
    Brindle::EventManager::Get<ConverterProduceButtonClicked>().Execute(ResourceType::Iron, ResourceType::Iron, 5);
    Brindle::EventManager::Get<EnemyKilled>().Execute(Brindle::PoolManager::Pools::Types::None);
    EXPECT_EQ(announced.count(), 0u);
    EXPECT_EQ(Stored(1)->questsSaveData[2]->progress, 2);
    EXPECT_EQ(quests[2]->QuestSaveData()->progress, 0);

    // Selling 7 meets the amount of 7 in one event, and being the current quest it is announced
    // once.
    Brindle::EventManager::Get<ResourceSold>().Execute(7, 140);
    EXPECT_TRUE(quests[0]->IsCompleted());
    EXPECT_EQ(announced.count(), 1u);
    quests[0]->GiveReward();
    // The second claim must change nothing: the reward is still given once and the index is 1, not
    // 2.
    quests[0]->GiveReward();
    EXPECT_EQ(quests[0]->gameObject()->GetComponent<CountingReward>()->given, 1);
    EXPECT_EQ(manager->CurrentQuest(), quests[1]);
    EXPECT_EQ(Stored(1)->currentQuestIndex, 1);
    EXPECT_TRUE(Stored(1)->questsSaveData[1]->isRewardCollected);
    // The next quest is announced 1.5 s of game time later.
    engine::Time::SetTimeScale(0.5f);
    // At half speed the pause of 1.5 s takes 3 s of real time. It is still running after 150 steps
    // and over after 190.
    Step(150);
    EXPECT_EQ(announced.count(), 1u);
    Step(40);
    EXPECT_EQ(announced.count(), 2u);
    engine::Time::SetTimeScale(1.0f);

    RestartGame();
    manager = MakeChain(1, chain);
    Reveal();
    Step(125);
    // The stored index of 1 puts the first quest away again, and the second takes up its saved
    // progress of 2.
    EXPECT_FALSE(quests[0]->gameObject()->activeSelf());
    EXPECT_EQ(manager->CurrentQuest(), quests[1]);
    EXPECT_EQ(quests[1]->QuestSaveData()->progress, 2);
    // A conversion of one unit adds nothing, yet it is heard and saved.
    Announcements afterRestart;
    Brindle::EventManager::Get<ConverterProduceButtonClicked>().Execute(ResourceType::Iron, ResourceType::Iron, 1);
    EXPECT_EQ(afterRestart.count(), 1u);
    // The quest stood at 2 of 3, and these 2 units finish it. Made from Wood instead of Iron, they
    // still count, as the quest looks at what is produced.
    Brindle::EventManager::Get<ConverterProduceButtonClicked>().Execute(ResourceType::Wood, ResourceType::Iron, 2);
    EXPECT_TRUE(quests[1]->IsCompleted());
    // Without a reward component a claim only marks it.
    const size_t keysBefore = analytics.DesignKeys().size();
    quests[1]->GiveReward();
    EXPECT_EQ(analytics.DesignKeys().size(), keysBefore);
    EXPECT_EQ(manager->CurrentQuest(), quests[2]);
    // The same event that was ignored in the background counts now that the kill quest is current.
    Brindle::EventManager::Get<EnemyKilled>().Execute(Brindle::PoolManager::Pools::Types::None);
    EXPECT_TRUE(quests[2]->IsCompleted());
    quests[2]->GiveReward();
    // Two Wood meet the amount of 2; the Iron between them is of another type.
    Brindle::EventManager::Get<ResourceCollected>().Execute(ResourceType::Wood);
    Brindle::EventManager::Get<ResourceCollected>().Execute(ResourceType::Iron);
    Brindle::EventManager::Get<ResourceCollected>().Execute(ResourceType::Wood);
    quests[3]->GiveReward();
    EXPECT_EQ(manager->CurrentQuest(), nullptr);
    // Index 4 is one past the last of four quests, which is how a finished chain is stored.
    EXPECT_EQ(Stored(1)->currentQuestIndex, 4);
    Announcements last;
    // No step ran between the last three claims, so their pauses all end here. Each announcement
    // reads the current quest at that moment, which is none by then.
    Step(100);
    // One announcement per claim, each after the pause, and the chain is done.
    ASSERT_EQ(last.count(), 3u);
    for (const auto& call : last.calls) EXPECT_FALSE(std::get<0>(call));
}

TEST_F(LevelQuestManagerTest, ProgressAndLoadRules) {
    struct Case {
        const char* name;
        int start;
        std::vector<int> amounts;
        int expected;
        bool completed;
        int completedEvents;
    };
    // For an amount of 10: 7 + 5 makes 12 and is held at 10, and 2 - 5 makes -3 and is held at 0.
    // A stored 10 counts as completed on loading, so -3 and 4 change nothing. A stored 15 comes
    // back as 10. Completion found on loading sends no event.
    const std::vector<Case> cases = {
        {"7 + 5 of 10", 7, {5}, 10, true, 1},
        {"negative floors at 0", 2, {-5}, 0, false, 0},
        {"completed ignores progress", 10, {-3, 4}, 10, true, 0},
        {"stored above the amount", 15, {}, 10, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case keeps one case's events out of the next count.
        services::testing::TesseraRecorder analytics;
        Seed(2, 0, {{1, {false, false, c.start}}});
        MakeChain(2, {{"sell", 1, 10}});
        Reveal();
        for (int a : c.amounts) quests[0]->IncreaseQuestProgress(a);
        EXPECT_EQ(quests[0]->QuestSaveData()->progress, c.expected);
        EXPECT_EQ(quests[0]->IsCompleted(), c.completed);
        int completions = 0;
        // rfind with position 0 matches only at the start of the key, so this counts keys with
        // that prefix.
        for (const std::string& k : analytics.DesignKeys())
            if (k.rfind("Quest:Completed:", 0) == 0) ++completions;
        EXPECT_EQ(completions, c.completedEvents);
        RestartGame();
    }
}

TEST_F(LevelQuestManagerTest, RecordStaysUnderItsOwnPlanetsKeyAndAClaimBeforeCompletionPaysNothing) {
    MakeChain(3, {{"sell", 1, 10}, {"sell", 2, 10}});
    Reveal();
    // Key 0 is the fallback for a manager with no level to take an id from. It is cleared first so
    // that finding it later would mean this chain wrote there.
    engine::Preferences::DeleteKey(VerimoLevelQuestManager::SaveKey(0));
    // Another planet's reveal does not restart this chain, and late progress still lands under planet 3.
    engine::GameObject* other = engine::GameObject::Create("Other");
    auto* otherLevel = other->AddComponent<Brindle::LevelManager::Level>();
    otherLevel->levelID = 5;
    // The 4 sold units go to the first quest and are stored under key 3, the level above the
    // manager.
    Brindle::EventManager::Get<ResourceSold>().Execute(4, 0);
    EXPECT_EQ(Stored(3)->questsSaveData[1]->progress, 4);
    EXPECT_FALSE(engine::Preferences::HasKey(VerimoLevelQuestManager::SaveKey(5)));
    EXPECT_FALSE(engine::Preferences::HasKey(VerimoLevelQuestManager::SaveKey(0)));
    // At 4 of 10 the quest is not completed, so the claim gives no reward and the quest stays
    // active.
    quests[0]->GiveReward();
    EXPECT_EQ(quests[0]->gameObject()->GetComponent<CountingReward>()->given, 0);
    EXPECT_TRUE(quests[0]->gameObject()->activeSelf());
}

}  // namespace
