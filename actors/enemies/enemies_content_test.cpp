/*
 * Loads the real nest and alien templates and plays them together: the nest spawns an alien, which
 * approaches the player, bites, is killed and leaves its drops. SetUp selects the content source
 * before any template is loaded.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "actors/enemies/testing/enemy_rig.h"
#include "engine/content/content_library.h"
#include "engine/content/content_root.h"
#include "framework/events/game_events.h"
#include "engine/testing/source_content.h"

namespace {

namespace fs = std::filesystem;
using Brindle::PoolManager::Pools;
using enemy_testing::EffectLog;

class EnemiesContentTest : public enemy_testing::EnemyTest {
protected:
    void SetUp() override {
        engine::testing::UseSourceContent();
    }
    engine::GameObject* Template(const std::string& path) {
        // A missing template is reported with its path but null is still returned, since the fatal
        // ASSERT macros work only in functions returning void.
        engine::GameObject* t = engine::ContentLibrary::Current().LoadTemplate(path);
        EXPECT_NE(t, nullptr) << path;
        return t;
    }
};

TEST_F(EnemiesContentTest, TheNestLetsOutAliensThatChaseBiteAndDropMoney) {
    MakeWorld({}, {0, 0, 12}, {{Pools::Types::Enemy_Alien, Template("templates/actors/enemies/alien.json")}});
    engine::GameObject* nestObject =
        engine::Instantiate(Template("templates/actors/enemies/enemy_nest.json"), area->transform());
    nestObject->SetActive(true);
    auto* nest = nestObject->GetComponent<EnemyNest>();
    ASSERT_NE(nest, nullptr);
    // The nest names no area of its own: it serves the one it stands in.
    EXPECT_EQ(nest->domeArea.get(), area);

    ASSERT_TRUE(StepUntil([&] { return !nest->SpawnedEnemies().empty(); }, 25.0f));
    Enemy* alien = nest->SpawnedEnemies()[0].get();
    EXPECT_EQ(alien->EnemyPoolType(), Pools::Types::Enemy_Alien);

    // Walk up to the player and bite.
    player->transform()->SetPosition(alien->transform()->position() + engine::Vector3(0, 0, 5));
    ASSERT_TRUE(StepUntil([&] { return StateOf(alien) == "Attack"; }, 10.0f));
    // The bite takes effect on the animation event, which is raised by hand here rather than
    // waited for.
    Relay(alien)->AnimationEvent("Attack");
    EXPECT_FLOAT_EQ(health->Health(), 90.0f);

    // Must exist before the hit, because the kill is announced inside the GetDamage call.
    player_testing::BusRecorder<EnemyKilled, Pools::Types> kills;
    // One hit beyond the alien's health, so death, drops and removal from the nest can be checked
    // without another step.
    Health(alien)->GetDamage(1000.0f, player, {0, 0, 1}, alien->transform()->position());
    EXPECT_EQ(kills.count(), 1u);
    EXPECT_EQ(EffectLog::Count("pickup"), 3);
    EXPECT_EQ(EffectLog::Count("death"), 1);
    EXPECT_TRUE(nest->SpawnedEnemies().empty());
}

}  // namespace
