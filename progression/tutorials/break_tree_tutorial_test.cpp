/*
 * Tests the tutorial step that shows a hidden tree and ends once the tree is broken. The fixture
 * supplies stores, pools and a tutorial manager, and counts the TutorialEnded events. Each test
 * builds a step, raises the level transition through Reveal and lets time pass around the
 * one-second delay. The cases cover the normal run, a step without a tree and a step already
 * recorded as completed.
 */
#include <gtest/gtest.h>

#include "economy/providers/breakable_resource_provider.h"
#include "economy/providers/resource_provider_behaviours.h"
#include "economy/resources/resource_type.h"
#include "economy/testing/economy_fixture.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "progression/tutorials/standalone_tutorials.h"
#include "progression/tutorials/tutorial_manager.h"
#include "world/planet/planet.h"

namespace {

// The tree step on a store with pickups, so the tree really breaks and drops its wood.
class BreakTreeTutorialTest : public economytest::EconomyTest {
protected:
    BreakTreeTutorialTest() {
        MakeSaveStore();
        MakeResourceStore();
        MakePools(24);
        tutorials = engine::GameObject::Create("Tutorials")->AddComponent<TutorialManager>();
        Brindle::EventManager::Get<TutorialEnded>().AddListener(this, &BreakTreeTutorialTest::OnEnded);
    }
    ~BreakTreeTutorialTest() override {
        Brindle::EventManager::Get<TutorialEnded>().RemoveListener(this, &BreakTreeTutorialTest::OnEnded);
    }
    void OnEnded(engine::Ref<Tutorial>) { ++ended; }

    // A hidden tree, as the planet keeps it until the step shows it.
    BreakableResourceProvider* MakeHiddenTree() {
        // Created inactive, so the tree is set up fully before it wakes, and it becomes active
        // only when the step shows it.
        engine::GameObject* go = engine::GameObject::Create("Tutorial Tree", nullptr, false);
        go->AddComponent<engine::BoxCollider>();
        auto* spawn = go->AddComponent<ExplodeWithTweenResourceProviderSB>();
        auto* tree = go->AddComponent<BreakableResourceProvider>();
        // A strength of 30 against the 1000 damage dealt in the test means that a single hit
        // breaks the tree.
        tree->strength = 30.0f;
        tree->resourceAmount = 3;
        // With no regeneration time the broken tree is expected to be destroyed and not to grow
        // back, which the first test checks.
        tree->regenDuration = 0.0f;
        tree->resourceType = ResourceType::Wood;
        tree->spawnBehaviour = spawn;
        return tree;
    }
    BreakTreeTutorial* MakeStep(BreakableResourceProvider* tree) {
        arrow = engine::GameObject::Create("Arrow");
        // The arrow is switched off first, so finding it active later proves that the step did it.
        arrow->SetActive(false);
        // The step's object is active from the start, so its fields must be set here, before the
        // next engine step runs its start-up code.
        auto* step = engine::GameObject::Create("Tree Step")->AddComponent<BreakTreeTutorial>();
        step->tutorialID = TutorialID::BreakTree;
        step->tutorialTree = tree;
        step->tutorialArrow = arrow;
        step->startDelay = 1.0f;
        return step;
    }
    void Reveal(int levelId) {
        // Every call creates another planet with the given id; the tutorial sees it only through
        // the event raised below.
        auto* planet = engine::GameObject::Create("Planet")->AddComponent<Planet>();
        planet->SetLevelID(levelId);
        Brindle::EventManager::Get<LevelTransitionCompleted>().Execute(engine::Ref<Planet>(planet));
    }

    TutorialManager* tutorials = nullptr;
    engine::GameObject* arrow = nullptr;
    int ended = 0;
};

TEST_F(BreakTreeTutorialTest, ItsPlanetShowsTheTreeAfterTheDelayAndBreakingItEndsTheStepOnce) {
    BreakableResourceProvider* tree = MakeHiddenTree();
    engine::Ref<engine::GameObject> treeObject(tree->gameObject());
    MakeStep(tree);

    Reveal(2);
    // The wait is longer than the one-second delay, so a hidden tree here means the planet was
    // ignored and not that the delay is still running.
    RunSeconds(1.5f);
    EXPECT_FALSE(treeObject->activeSelf()) << "another planet leaves the tree alone";
    EXPECT_FALSE(arrow->activeSelf());

    Reveal(1);
    RunSeconds(0.5f);
    EXPECT_FALSE(treeObject->activeSelf()) << "the step waits for its delay";
    // Together with the half second before, 1.1 seconds have now passed, just beyond the delay.
    RunSeconds(0.6f);
    EXPECT_TRUE(treeObject->activeSelf());
    EXPECT_TRUE(arrow->activeSelf());
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(tree->Health(), tree->strength) << "the tree is shown whole";
    EXPECT_EQ(ended, 0);

    tree->GetDamage(1000.0f, nullptr, {0, 0, 1}, {0, 1, 0});
    Step();
    // The reference was taken while the tree existed and reads as false once the object is
    // destroyed.
    EXPECT_FALSE(treeObject) << "the broken tree goes for good";
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(tutorials->CompletedTutorialIds(), std::vector<TutorialID>{TutorialID::BreakTree});
    // The normal run logs no error, in contrast to the one error expected when the tree is not
    // set.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(BreakTreeTutorialTest, WithoutATreeTheStepEndsAfterItsDelayAndSaysSo) {
    MakeStep(nullptr);
    Reveal(1);
    RunSeconds(0.5f);
    EXPECT_EQ(ended, 0);
    RunSeconds(0.6f);
    // The step must end even without a tree, or the tutorial could never be finished; the delay
    // still applies.
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(tutorials->IsTutorialCompleted(TutorialID::BreakTree));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(BreakTreeTutorialTest, ARecordedStepRemovesItselfAndNeverShowsTheTree) {
    // The completion is recorded before the step exists, so the step finds it when it starts.
    tutorials->AddTutorialToCompletedTutorials(TutorialID::BreakTree);
    BreakableResourceProvider* tree = MakeHiddenTree();
    engine::Ref<engine::GameObject> treeObject(tree->gameObject());
    engine::Ref<BreakTreeTutorial> step(MakeStep(tree));
    Step();
    // The step must already be gone before its planet is revealed, which makes the checks below
    // show that no leftover listener reacts.
    EXPECT_FALSE(step);
    Reveal(1);
    RunSeconds(1.5f);
    EXPECT_FALSE(treeObject->activeSelf());
    EXPECT_EQ(ended, 0);
}

}  // namespace
