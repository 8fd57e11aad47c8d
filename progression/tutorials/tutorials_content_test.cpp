/*
 * Loads the game scene from the source content, opens planet 1 and checks that its tutorial
 * objects are wired as the code expects. One test looks at a fresh game, where the orientation
 * chain hides most of the planet and holds back saving. The other looks at a player past the
 * orientation, where the chain is gone, the world is whole and saving works. Both go through
 * OpenPlanetOne, so they differ only in the progress set up before the scene loads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/buildings/pump_machine/pump_machine_building.h"
#include "economy/providers/continuous_resource_provider.h"
#include "engine/content/content_library.h"
#include "engine/content/scene_manager.h"
#include "engine/storage/preferences.h"
#include "framework/save/save_manager.h"
#include "progression/tutorials/orientation_tutorials.h"
#include "progression/tutorials/standalone_tutorials.h"
#include "progression/tutorials/tutorial_manager.h"
#include "world/flow/level_manager.h"
#include "world/planet/planet.h"
#include "world/planet/planet_tutorial_controller.h"
#include "world/testing/world_fixture.h"
#include "world/unlock/unlock_area.h"
#include "world/unlock/unlock_areas_controller.h"
#include "engine/testing/source_content.h"

namespace {

// A key used only for the probe, so asking whether the store writes leaves the game's own records
// alone.
constexpr const char* kProbeKey = "TutorialsContentProbe";

// The game scene as shipped, opening planet 1.
class TutorialsContentTest : public world::testing::WorldTest {
protected:
    // Chosen in the constructor, so it is in force before a test loads the scene.
    TutorialsContentTest() { engine::testing::UseSourceContent(); }

    // Loads the scene, waits for one completed level transition within the time limit and lets the
    // planet settle for half a second more. A failed expectation here does not stop the test, and
    // the result may be null, so callers assert on it before going on.
    Planet* OpenPlanetOne() {
        EXPECT_TRUE(engine::SceneManager::LoadScene(2));
        world::testing::TransitionJournal journal;
        EXPECT_TRUE(StepUntil([&] { return journal.Count("LevelTransitionCompleted") == 1; }, 6.0f));
        RunSeconds(0.5f);
        return LevelManager::Instance()->CurrentPlanet();
    }
    // Whether the store writes now: a probe record written and looked for in the preferences.
    static bool StoreWrites() {
        // The store does not report a refused write, so the key's presence is the evidence. Ask
        // once per test: the record is not removed, and a later call would find it again.
        auto* store = Brindle::SaveManager::SaveManager::Instance();
        if (!store) return false;
        store->SaveData(kProbeKey, std::make_shared<TutorialIdList>(TutorialIdList{{TutorialID::BreakTree}}));
        return engine::Preferences::HasKey(kProbeKey);
    }
    template <class T>
    static T* Find(Planet* planet) {
        // The argument true includes inactive children. Much of a fresh planet is switched off,
        // and a search of active objects alone could miss what the test needs to inspect.
        return planet->gameObject()->GetComponentInChildren<T>(true);
    }
};

// The order of the four chain steps is part of the content: collect oxygen, deliver it to the
// pump, unlock the sell building, unlock the upgrade building. Each must carry the chain flag, or
// it would record its own id beside the chain's.
TEST_F(TutorialsContentTest, AFreshGameOpensPlanetOneStrippedUnsavedAndPointingAtTheOxygen) {
    Planet* planet = OpenPlanetOne();
    ASSERT_NE(planet, nullptr);

    auto* chain = Find<OrientationTutorialChain>(planet);
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->tutorials.size(), 4u);
    EXPECT_NE(dynamic_cast<CollectOxygensTutorial*>(chain->tutorials[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<GiveOxygensToPumpMachineTutorial*>(chain->tutorials[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<UnlockResourceSellBuildingTutorial*>(chain->tutorials[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<UnlockUpgradeBuildingTutorial*>(chain->tutorials[3].get()), nullptr);
    for (const auto& step : chain->tutorials) {
        ASSERT_TRUE(step);
        EXPECT_TRUE(step->isTutorialChainTutorial) << step->gameObject()->name() << " would record an id of its own";
    }

    // The planet is stripped to the first step and nothing is written until the sell pad is paid.
    EXPECT_NEAR(planet->OxygensHolder()->transform()->position().y, 1000.0f, 1e-3f);
    EXPECT_FALSE(planet->ResourceProvidersHolder()->activeSelf());
    EXPECT_FALSE(planet->TreesHolder()->activeSelf());
    auto* pads = Find<UnlockAreasController>(planet);
    ASSERT_NE(pads, nullptr);
    // The areas are checked for activity in the hierarchy, so a pad hidden through an inactive
    // parent counts as hidden too.
    for (const auto& entry : pads->unlockAreaEntries) {
        ASSERT_TRUE(entry.UnlockArea);
        EXPECT_FALSE(entry.UnlockArea->activeInHierarchy()) << entry.UnlockArea->name();
    }
    EXPECT_FALSE(StoreWrites());

    auto* oxygen = static_cast<CollectOxygensTutorial*>(chain->tutorials[0].get());
    ASSERT_TRUE(oxygen->oxygenProvider);
    EXPECT_TRUE(oxygen->oxygenProvider->gameObject()->activeInHierarchy());
    ASSERT_TRUE(oxygen->tutorialArrow);
    EXPECT_TRUE(oxygen->tutorialArrow->activeSelf());
    // Five seconds without input: the count must stay 0, which shows that the provider does not
    // start within the player's reach.
    RunSeconds(5.0f);
    EXPECT_EQ(oxygen->CollectedOxygenCount(), 0) << "the player has to walk to the oxygen";

    // The deposit and dome steps both work on the first area's pump.
    auto* lookup = planet->GetPlanetTutorialController();
    ASSERT_NE(lookup, nullptr);
    for (TutorialID id : {TutorialID::BreakResourceProviders, TutorialID::IncreaseDomeSize}) {
        const auto* buildings = lookup->GetBuildingsByTutorialId(id);
        ASSERT_NE(buildings, nullptr) << engine::EnumName(id);
        ASSERT_FALSE(buildings->empty());
        // Only the first listed building is checked, so its position in the list matters.
        EXPECT_NE(dynamic_cast<PumpMachineBuilding*>(buildings->front().get()), nullptr);
    }
    auto* tree = Find<BreakTreeTutorial>(planet);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->tutorialID, TutorialID::BreakTree) << "any other id sets off another step";
    // The streamed text is evaluated only when the comparison fails, so front() is called only
    // when there is at least one error to show.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Messages(engine::LogLevel::Error).front();
}

// The counterpart of the fresh game: the same holders must be back at height 0 and active, and the
// same probe must now be written.
TEST_F(TutorialsContentTest, AReturningPlayerFindsTheWorldWholeAndSaving) {
    // Has to come before the scene loads, because the planet takes its shape from the stored
    // progress while it opens.
    StartPastTheOrientation();
    Planet* planet = OpenPlanetOne();
    ASSERT_NE(planet, nullptr);
    EXPECT_EQ(Find<OrientationTutorialChain>(planet), nullptr);
    EXPECT_NEAR(planet->OxygensHolder()->transform()->position().y, 0.0f, 1e-3f);
    EXPECT_TRUE(planet->ResourceProvidersHolder()->activeSelf());
    EXPECT_TRUE(planet->TreesHolder()->activeSelf());
    EXPECT_TRUE(StoreWrites());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Messages(engine::LogLevel::Error).front();
}

}  // namespace
