/*
 * Loads the planet templates from the source content and checks that each quest chain is complete
 * and wired. For each planet it finds the single quest manager, walks all quests below it and
 * checks what every quest needs, then what particular kinds need. Nothing is played; the test
 * reads only the loaded objects.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeindex>

#include "engine/content/content_library.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/source_content.h"
#include "progression/quests/give_resource_quest_reward.h"
#include "progression/quests/level_quest_manager.h"
#include "progression/quests/quest.h"
#include "progression/quests/quest_kinds.h"

namespace {

class QuestsContentTest : public engine::testing::EngineTest {
protected:
    // The content source is chosen in the constructor, so it is in place before the test body
    // loads its first template.
    QuestsContentTest() { engine::testing::UseSourceContent(); }
};

// Each planet's chain: ids unique (records are kept by id), every quest shown with a text and an
// icon and reachable, and the kinds that listen to one object given that object.
TEST_F(QuestsContentTest, EachPlanetsChainIsWiredToItsOwnObjects) {
    struct Row {
        const char* planet;
        size_t minimumKinds;
    };
    for (const Row& row : {Row{"templates/world/planet_1.json", 9}, Row{"templates/world/planet_2.json", 4}}) {
        SCOPED_TRACE(row.planet);
        engine::GameObject* root = engine::ContentLibrary::Current().LoadTemplate(row.planet);
        ASSERT_NE(root, nullptr);
        // The true argument includes inactive children, since quests that are put away would
        // otherwise escape the checks.
        const auto managers = root->GetComponentsInChildren<LevelQuestManager>(true);
        ASSERT_EQ(managers.size(), 1u) << "one chain per planet";
        const auto quests = managers.front()->GetComponentsInChildren<Quest>(true);
        ASSERT_FALSE(quests.empty());
        std::set<int> ids;
        std::set<std::type_index> kinds;
        for (const Quest* quest : quests) {
            SCOPED_TRACE(quest->gameObject()->name());
            // The insertion reports false when the id is already in the set, which is how a
            // duplicate shows up.
            EXPECT_TRUE(ids.insert(quest->QuestId()).second) << "a quest id stands twice";
            // Applied to the dereferenced pointer of a polymorphic class, typeid gives the
            // concrete quest type, so the set counts distinct kinds and not quests.
            kinds.insert(typeid(*quest));
            EXPECT_FALSE(quest->QuestDescription().empty());
            EXPECT_NE(quest->QuestIcon(), nullptr);
            // An amount of 0 would describe a quest that asks for no progress at all.
            EXPECT_GE(quest->AmountForCompletion(), 1);
            if (auto* q = dynamic_cast<const CompleteResourceGathererTaskQuest*>(quest)) {
                EXPECT_TRUE(q->resourceGatherController);
            }
            if (auto* q = dynamic_cast<const EnterDomeQuest*>(quest)) {
                EXPECT_TRUE(q->dome);
            }
            if (auto* q = dynamic_cast<const ApplyUpgradeQuest*>(quest)) {
                EXPECT_TRUE(q->upgradeBuilding);
            }
            if (auto* q = dynamic_cast<const CollectResourceFromWarehouseBoxQuest*>(quest)) {
                EXPECT_TRUE(q->warehouseBoxCollectController);
            }
            // A reward is optional; only one that is present has to give something.
            if (auto* reward = quest->gameObject()->GetComponent<GiveResourceQuestReward>()) {
                EXPECT_GT(reward->amount, 0);
            }
        }
        // The number is a lower bound, so content may add kinds freely but fails here if it drops
        // below it.
        EXPECT_GE(kinds.size(), row.minimumKinds);
    }
}

}  // namespace
