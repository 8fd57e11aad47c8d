// How a chosen level comes into the game: a copy of its template, or its scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/scene_manager.h"
#include "engine/core/game_object.h"
#include "engine/testing/content_fixture.h"
#include "framework/levels/level_manager_base.h"
#include "framework/testing/level_fixture.h"

namespace {

using Brindle::LevelManager::Level;
using Brindle::LevelManager::LevelManagerBase;
using engine::GameObject;
using engine::LogLevel;
using engine::Quaternion;
using engine::Vector3;

// The levels here come from templates the fixture makes, and delays are driven by RunSeconds and
// Step rather than by waiting.
class LevelOpening : public Brindle::testing::LevelTest {
protected:
    // Levels 1 to 3, level 1 open.
    LevelManagerBase* OpenFirst() {
        LevelManagerBase* m = MakeLevelManager({1, 2, 3});
        // Nothing is open yet, so level 1 appears within this call; the one second delay applies
        // only when a level is replaced.
        m->CheckLevelChangesAndChangeLevel(true);
        return m;
    }
};

TEST_F(LevelOpening, TheLevelIsACopyOfItsTemplateAtTheOrigin) {
    // Made before the manager, so that the level opened below is copied from this template, with
    // its child and its turn.
    Level* levelTemplate = LevelTemplate(1, [](GameObject& root) {
        GameObject::Create("Ground", root.transform());
        root.transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    });
    LevelManagerBase* m = OpenFirst();

    Level* level = m->CurrentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_NE(level, levelTemplate);
    EXPECT_EQ(level->LevelID(), 1);
    EXPECT_TRUE(level->gameObject()->activeInHierarchy());
    EXPECT_EQ(level->transform()->position(), Vector3::zero());
    // The template is turned 90 degrees about Y and stands at (5, 0, 5), so zero and identity show
    // that opening resets the copy's place instead of taking over the template's.
    EXPECT_EQ(level->transform()->rotation(), Quaternion::identity());
    ASSERT_EQ(level->transform()->childCount(), 1);
    EXPECT_EQ(level->transform()->GetChild(0)->gameObject()->name(), "Ground");
    EXPECT_EQ(levelTemplate->transform()->position(), Vector3(5, 0, 5)) << "the template stays as it was";
}

TEST_F(LevelOpening, AReplacingLevelIsCreatedOneSecondAfterTheOldOneGoes) {
    LevelManagerBase* m = OpenFirst();
    // A Ref turns false once its object is destroyed, so it can still be tested after the change;
    // a plain pointer would dangle.
    const engine::Ref<Level> old = m->CurrentLevel();

    m->ChangeToLevel(2);
    EXPECT_FALSE(old) << "the open level goes at once";
    EXPECT_EQ(m->CurrentLevel(), nullptr);
    EXPECT_TRUE(m->IsLevelCreationPending());
    // 0.95 seconds stay just short of the delay, and the four steps that follow carry the time
    // past it. Together they pin the creation to about one second.
    RunSeconds(0.95f);
    EXPECT_TRUE(OpenLevelIds().empty());
    Step(4);
    EXPECT_EQ(OpenLevelIds(), std::vector<int>{2});
    ASSERT_NE(m->CurrentLevel(), nullptr);
    EXPECT_EQ(m->CurrentLevel()->LevelID(), 2);
    EXPECT_FALSE(m->IsLevelCreationPending());
}

TEST_F(LevelOpening, TwoOpeningsWithinTheDelayMakeOneLevelTheNewer) {
    LevelManagerBase* m = OpenFirst();
    m->ChangeToLevel(2);
    RunSeconds(0.5f);
    // The second request comes at 0.5 seconds, so the first would be due at 1.0 and this one at
    // 1.5. The checks fall at 1.1, when nothing may be open, and at 1.6, when only level 3 may be.
    m->ChangeToLevel(3);

    RunSeconds(0.6f);  // past the first request's second
    EXPECT_TRUE(OpenLevelIds().empty()) << "the newer request waits its own second";
    RunSeconds(0.5f);
    EXPECT_EQ(OpenLevelIds(), std::vector<int>{3});
    // A first request that was merely postponed would show up here as a second open level.
    RunSeconds(2.0f);
    EXPECT_EQ(OpenLevelIds(), std::vector<int>{3});
    ASSERT_NE(m->CurrentLevel(), nullptr);
    EXPECT_EQ(m->CurrentLevel()->LevelID(), 3);
}

TEST_F(LevelOpening, ALevelWithoutTemplateCancelsTheWaitingOne) {
    LevelManagerBase* m = OpenFirst();
    m->ChangeToLevel(2);
    log.Clear();
    // Level 1 is already gone and level 2 is still waiting. The failed request drops the waiting
    // one too, which leaves no level open at all.
    m->ChangeToLevel(9);

    EXPECT_TRUE(log.Contains(LogLevel::Error, "Level Prefab Not Found!"));
    EXPECT_FALSE(m->IsLevelCreationPending());
    RunSeconds(2.0f);
    EXPECT_TRUE(OpenLevelIds().empty()) << "level 2 is not the current level any more";
    // The current id follows the request even though no level could be made for it.
    EXPECT_EQ(m->CurrentLevelID(), 9);
}

TEST_F(LevelOpening, ALevelWithoutTemplateLeavesTheOpenLevel) {
    LevelManagerBase* m = OpenFirst();
    log.Clear();
    // Nothing is waiting this time, so the failure must not cost the player the open level 1: it
    // may be removed only once a template for the new level is known to exist.
    m->ChangeToLevel(9);

    EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{"Level Prefab Not Found!"});
    // Longer than the creation delay, so a removal or creation put off until later would be
    // noticed.
    RunSeconds(1.5f);
    EXPECT_EQ(OpenLevelIds(), std::vector<int>{1});
    ASSERT_NE(m->CurrentLevel(), nullptr);
    EXPECT_EQ(m->CurrentLevel()->LevelID(), 1);
}

TEST_F(LevelOpening, OnlyTheFirstLiveManagerIsTheInstance) {
    LevelManagerBase* first = MakeLevelManager({1});
    // Made while the first manager is alive, so it never becomes the instance, not even after the
    // first is destroyed.
    LevelManagerBase* second = MakeLevelManager({1});
    EXPECT_EQ(LevelManagerBase::Instance(), first);
    engine::Destroy(first->gameObject());
    EXPECT_EQ(LevelManagerBase::Instance(), nullptr) << "a later manager does not take over on its own";
    (void)second;
}

// ---- levels from content ----

class LevelContent : public engine::testing::ContentTest {};

// Runs the whole path from files: the build list names the scene, the scene's manager names the
// template, and the template holds the level component.
TEST_F(LevelContent, TemplatesNamedInASceneOpenAsCopies) {
    // A scene's place in this list is its build index, so LoadScene(0) loads game.json.
    WriteContent("build.json", R"({"scenes": ["scenes/game.json"]})");
    WriteContent("templates/planet_2.json", R"({"root": {"name": "Planet 2", "components": [
        {"type": "Brindle::LevelManager::Level", "settings": {"levelID": 2}}]}})");
    WriteContent("scenes/game.json", R"({"objects": [{"name": "Levels", "components": [
        {"type": "Brindle::LevelManager::LevelManagerBase", "settings": {
          "levelOrder": [{"LevelID": 2, "LevelName": "Kepler"}],
          "levelPrefabs": [{"template": "templates/planet_2.json"}]}}]}]})");
    ASSERT_TRUE(engine::SceneManager::LoadScene(0)) << engine::SceneManager::lastError()->ToString();
    LevelManagerBase* m = LevelManagerBase::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->LevelOrderText(), "2_Kepler") << "the wake writes the order text";

    m->CheckLevelChangesAndChangeLevel(true);
    ASSERT_NE(m->CurrentLevel(), nullptr);
    EXPECT_EQ(m->CurrentLevel()->LevelID(), 2);
    // The "(Clone)" suffix tells the copy from the template, which is named just "Planet 2".
    EXPECT_EQ(m->CurrentLevel()->gameObject()->name(), "Planet 2(Clone)");
}

TEST_F(LevelContent, SceneModeLoadsTheLevelsSceneAndKeepsTheManager) {
    // In scene mode the level id serves as the build index: level 1 is the second entry,
    // level_1.json, and index 0 is left to the start scene.
    WriteContent("build.json", R"({"scenes": ["scenes/start.json", "scenes/level_1.json"]})");
    WriteContent("scenes/start.json", R"({"objects": [{"name": "Levels", "components": [
        {"type": "Brindle::LevelManager::LevelManagerBase", "settings": {
          "useWithScenes": true, "levelOrder": [{"LevelID": 1}]}}]}]})");
    WriteContent("scenes/level_1.json", R"({"objects": [{"name": "Level One"}]})");
    ASSERT_TRUE(engine::SceneManager::LoadScene(0));
    LevelManagerBase* m = LevelManagerBase::Instance();
    ASSERT_NE(m, nullptr);

    m->CheckLevelChangesAndChangeLevel(true);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 1);
    EXPECT_NE(GameObject::Find("Level One"), nullptr);
    EXPECT_EQ(LevelManagerBase::Instance(), m) << "the manager outlives the scene it came with";

    log.Clear();
    // The build list has only the indices 0 and 1, so id 5 has no scene. The change logs an error
    // and the active scene stays loaded.
    m->ChangeToLevel(5);
    EXPECT_EQ(log.Messages(LogLevel::Error),
              std::vector<std::string>{"Current Level Is Not In The Build Settings! LevelID => 5"});
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 1);
}

}  // namespace
