/*
 * Runs TutorialManager against fake steps and chains and checks which ids it records, in what
 * order the events around a completion arrive, and what is read back after a restart. A test first
 * makes the manager, then builds steps or a chain, and drives them by calling ActivateTutorial and
 * CompleteTutorial itself. The fakes write to one shared journal, so the order of activations and
 * the end of a chain can be compared as a list. RestartManager replaces the manager on the same
 * preferences, which separates what was stored from what was only held in memory.
 */
#include "progression/tutorials/tutorial_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/storage/preferences.h"
#include "progression/testing/progression_fixture.h"
#include "progression/tutorials/tutorial.h"
#include "services/testing/tessera_recorder.h"

namespace {

using Ids = std::vector<TutorialID>;

// Shared by the fakes: what ran, in order.
std::vector<std::string>& Journal() {
    // A single list for the whole process, built on first use. It outlives each test, so the
    // fixture has to empty it.
    static std::vector<std::string> journal;
    return journal;
}

// A step with no goal of its own: activating it only leaves a trace and reports the start, so it
// is completed only when a test calls CompleteTutorial.
class FakeStep : public Tutorial {
public:
    std::string name;
    int activations = 0;
    void ActivateTutorial() override {
        ++activations;
        Journal().push_back("activate " + name);
        // The override has to raise this itself. The started list and the active steps that the
        // tests look at depend on it.
        RaiseTutorialStarted();
    }
};

// A chain that journals its own start and end. At the end it also notes whether its id was already
// in the completed list, which turns the order of ending and recording into a string a test can
// compare.
class FakeChain : public TutorialChain {
public:
    void ActivateTutorialChain() override { Journal().push_back("chain activate"); }
    void EndTutorialChain() override {
        // Read at the moment the chain ends. Instance() is used without a null check, so a chain
        // may end only while a manager is alive.
        const bool recorded = TutorialManager::Instance()->IsTutorialCompleted(tutorialChainId);
        Journal().push_back(recorded ? "chain end after record" : "chain end");
    }
};

class TutorialManagerTest : public progression::testing::ProgressionTest {
protected:
    // Cleared on both sides of a test, so neither entries left by an earlier test nor those of
    // this one can reach another test's comparison.
    TutorialManagerTest() { Journal().clear(); }
    ~TutorialManagerTest() override { Journal().clear(); }

    TutorialManager* MakeManager() {
        // Kept in the fixture because RestartManager must hand this object to Restart.
        _managerObject = engine::GameObject::Create("Tutorials");
        return _managerObject->AddComponent<TutorialManager>();
    }
    FakeStep* MakeStep(const std::string& name, TutorialID id, bool inChain, engine::Transform* parent = nullptr) {
        // Created inactive and switched on only after the fields are set, so that whatever the
        // step does on waking already sees its id and its chain flag.
        engine::GameObject* go = engine::GameObject::Create(name, parent, false);
        auto* step = go->AddComponent<FakeStep>();
        step->name = name;
        step->tutorialID = id;
        step->isTutorialChainTutorial = inChain;
        go->SetActive(true);
        return step;
    }
    // Builds the chain object inactive, hangs its steps below it and fills the list before
    // switching it on, so the chain wakes with all its steps in place. The steps are also handed
    // back through the steps argument, in list order.
    FakeChain* MakeChain(TutorialID id, const std::vector<std::string>& names, std::vector<FakeStep*>& steps) {
        engine::GameObject* go = engine::GameObject::Create("Chain", nullptr, false);
        auto* chain = go->AddComponent<FakeChain>();
        chain->tutorialChainId = id;
        for (const std::string& n : names) {
            // Every chain step gets the same id, one that differs from the chain ids used here. If
            // a step recorded itself, this id would show up in the completed list.
            steps.push_back(MakeStep(n, TutorialID::BreakResourceProviders, true, go->transform()));
            chain->tutorials.emplace_back(steps.back());
        }
        go->SetActive(true);
        return chain;
    }
    // The game closes and opens again on the same preferences.
    TutorialManager* RestartManager() {
        // The old manager pointer must not be used after this; callers assign the returned one
        // over it.
        Restart({_managerObject});
        return MakeManager();
    }

    engine::GameObject* _managerObject = nullptr;
};

// Three steps separate the two conditions for removal: a completed id without the chain flag goes,
// the same id with the flag stays, and an id that was not completed stays.
TEST_F(TutorialManagerTest, StandaloneStepWithACompletedIdGoesAtStartAndAChainStepStays) {
    TutorialManager* manager = MakeManager();
    manager->AddTutorialToCompletedTutorials(TutorialID::IncreaseDomeSize);
    FakeStep* standalone = MakeStep("dome", TutorialID::IncreaseDomeSize, false);
    FakeStep* inChain = MakeStep("dome in chain", TutorialID::IncreaseDomeSize, true);
    FakeStep* other = MakeStep("spaceship", TutorialID::RepairSpaceship, false);
    // Taken before stepping, because a Ref turns false once its object is destroyed, while the raw
    // pointers could not be asked.
    engine::Ref<FakeStep> a(standalone), b(inChain), c(other);
    Step(2);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    EXPECT_TRUE(c);
}

// Follows a chain through its whole life: completing "one" activates "two", completing "two"
// activates "three", and completing "three" ends the chain, records its id and removes it.
TEST_F(TutorialManagerTest, ChainOfThreeAdvancesInOrderEndsBeforeItIsRecordedAndGoes) {
    TutorialManager* manager = MakeManager();
    services::testing::TesseraRecorder analytics;
    std::vector<FakeStep*> steps;
    engine::Ref<FakeChain> chain(MakeChain(TutorialID::Orientation, {"one", "two", "three"}, steps));
    Step();
    // The chain starts no step itself.
    EXPECT_TRUE(Journal().empty());

    steps[0]->CompleteTutorial();
    steps[1]->CompleteTutorial();
    EXPECT_EQ(chain->LastTutorialIndex(), 2);
    EXPECT_FALSE(manager->IsTutorialCompleted(TutorialID::Orientation));
    steps[2]->CompleteTutorial();
    // There is no "activate one", since the test completes the first step without activating it.
    // The last entry is "chain end" and not "chain end after record", which proves that the end
    // runs before the id is stored.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"activate two", "activate three", "chain end"}));
    // Chain steps record nothing of their own; the chain records its id once.
    EXPECT_EQ(manager->CompletedTutorialIds(), Ids{TutorialID::Orientation});
    const std::vector<std::string> keys = analytics.DesignKeys();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "Tutorial:TutorialCompleted:Orientation"), 1);
    Step();
    EXPECT_FALSE(chain);

    // Across a restart the chain is gone at start and activates nothing.
    manager = RestartManager();
    std::vector<FakeStep*> again;
    engine::Ref<FakeChain> second(MakeChain(TutorialID::Orientation, {"one", "two"}, again));
    Step(2);
    EXPECT_FALSE(second);
    // The restart does not clear the journal. The three entries of the first run are still there,
    // so a size of 3 means the second chain added none.
    EXPECT_EQ(Journal().size(), 3u);
    EXPECT_EQ(manager->CompletedTutorialIds(), Ids{TutorialID::Orientation});
}

// Completing the same step twice is not filtered: each call records the id, raises the bus event
// and then raises the step's own event. Two calls therefore give four probe entries and two equal
// ids.
TEST_F(TutorialManagerTest, StandaloneCompletionOrderAndDuplicates) {
    TutorialManager* manager = MakeManager();
    FakeStep* step = MakeStep("bag", TutorialID::BreakResourceProviders, false);
    std::vector<std::string> order;
    // The bus end comes after the record and before the step's own event.
    struct EndProbe {
        std::vector<std::string>* order;
        void On(engine::Ref<Tutorial>) {
            order->push_back(TutorialManager::Instance()->IsTutorialCompleted(TutorialID::BreakResourceProviders)
                                 ? "ended, recorded"
                                 : "ended, not recorded");
        }
        void Own(engine::Ref<Tutorial>) { order->push_back("own"); }
    } probe{&order};
    Brindle::EventManager::Get<TutorialEnded>().AddListener(&probe, &EndProbe::On);
    step->TutorialCompleted.Add(&probe, &EndProbe::Own);
    step->CompleteTutorial();
    step->CompleteTutorial();
    // The probe is a local, so both listeners are taken off before it goes out of scope.
    Brindle::EventManager::Get<TutorialEnded>().RemoveListener(&probe, &EndProbe::On);
    step->TutorialCompleted.Remove(&probe, &EndProbe::Own);
    EXPECT_EQ(order, (std::vector<std::string>{"ended, recorded", "own", "ended, recorded", "own"}));
    EXPECT_EQ(manager->CompletedTutorialIds(), (Ids{TutorialID::BreakResourceProviders, TutorialID::BreakResourceProviders}));
    // The repeated id has to survive storing and loading as well, so the list is not reduced to
    // unique ids on either side.
    manager = RestartManager();
    EXPECT_EQ(manager->CompletedTutorialIds(), (Ids{TutorialID::BreakResourceProviders, TutorialID::BreakResourceProviders}));
}

// Starts are recorded once per id, while activity is tracked per step. Three activations of two
// steps sharing an id give one analytics event and one started id, yet ending one step leaves the
// other active.
TEST_F(TutorialManagerTest, TwoStepsWithOneIdStartOnceAndActiveStepsDieWithTheirPlanet) {
    TutorialManager* manager = MakeManager();
    services::testing::TesseraRecorder analytics;
    engine::GameObject* planet = engine::GameObject::Create("Planet");
    FakeStep* a = MakeStep("a", TutorialID::IncreaseDomeSize, true, planet->transform());
    FakeStep* b = MakeStep("b", TutorialID::IncreaseDomeSize, true, planet->transform());
    a->ActivateTutorial();
    b->ActivateTutorial();
    a->ActivateTutorial();
    const std::vector<std::string> keys = analytics.DesignKeys();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "Tutorial:TutorialStarted:IncreaseDomeSize"), 1);
    EXPECT_EQ(manager->StartedTutorialIds(), Ids{TutorialID::IncreaseDomeSize});
    EXPECT_TRUE(manager->IsAnyTutorialActive());
    // Step b is still running, so the manager stays active although a step with the same id has
    // ended.
    a->CompleteTutorial();
    EXPECT_TRUE(manager->IsAnyTutorialActive());
    // Step b is never completed. It leaves the active steps only because it is destroyed as a
    // child of the planet, which is checked after a further step.
    engine::Destroy(planet);
    Step();
    EXPECT_FALSE(manager->IsAnyTutorialActive());
    manager = RestartManager();
    EXPECT_EQ(manager->StartedTutorialIds(), Ids{TutorialID::IncreaseDomeSize});
    // Step a was completed, but as a chain step it records no id of its own.
    EXPECT_TRUE(manager->CompletedTutorialIds().empty());
}

// Refused writes lose nothing in memory: the lists keep growing while saving is off, and a save
// writes them whole, not just the newest id.
TEST_F(TutorialManagerTest, WithSavingOffWritesAreDroppedAndTheFirstWriteAfterStoresBothListsWhole) {
    TutorialManager* manager = MakeManager();
    Store()->SetCanSave(false);
    FakeStep* step = MakeStep("bag", TutorialID::BreakResourceProviders, false);
    step->ActivateTutorial();
    step->CompleteTutorial();
    EXPECT_FALSE(engine::Preferences::HasKey(TutorialManager::kCompletedTutorialsKey));
    EXPECT_FALSE(engine::Preferences::HasKey(TutorialManager::kStartedTutorialsKey));
    EXPECT_TRUE(manager->IsTutorialCompleted(TutorialID::BreakResourceProviders));

    Store()->SetCanSave(true);
    // This call adds only the dome id, but its save also stores the earlier completed id and the
    // started list, both of which were dropped before.
    manager->AddTutorialToCompletedTutorials(TutorialID::IncreaseDomeSize);
    manager = RestartManager();
    EXPECT_EQ(manager->CompletedTutorialIds(), (Ids{TutorialID::BreakResourceProviders, TutorialID::IncreaseDomeSize}));
    EXPECT_EQ(manager->StartedTutorialIds(), Ids{TutorialID::BreakResourceProviders});
}

}  // namespace
