/*
 * Runs real pads against the store, bag and save fixtures and checks payment speed, layout,
 * unlocking and loading. MakePad wires a complete pad, Enter and Leave raise the trigger's events
 * directly, and stepping the fixture drives Update and the tweens. The fixture collects the
 * payments and unlock signals of each pad it makes, so a test that measures a single tick clears
 * the list first.
 */
#include "world/unlock/unlock_area.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/testing/economy_fixture.h"
#include "engine/serialization/object_graph.h"
#include "framework/events/shared_interfaces.h"
#include "framework/savable/savable_object.h"
#include "services/testing/tessera_recorder.h"
#include "world/unlock/resize_unlock_area.h"
#include "world/unlock/unlock_area_resource_point.h"

namespace unlocktest {

// Something a pad opens, writing down how it was told to.
class RecordingUnlockable : public engine::Component, public IUnlockable {
public:
    // One entry per Unlock call, so the length shows how often it opened and the value whether it
    // was animated.
    std::vector<bool> calls;
    static void Describe(engine::Settings<RecordingUnlockable>&) {}
    void Unlock(bool withAnim) override { calls.push_back(withAnim); }
};

}  // namespace unlocktest

ENGINE_REGISTER_COMPONENT(unlocktest::RecordingUnlockable);

namespace {

using economytest::CollectorParts;
using economytest::EconomyTest;
using unlocktest::RecordingUnlockable;

class UnlockAreaTest : public EconomyTest {
protected:
    void SetUp() override {
        MakeSaveStore();
        MakeResourceStore();
        MakePools();
    }

    // The pointers are views into objects made by MakePad and must not be used after the pad is
    // destroyed.
    struct Pad {
        UnlockArea* area = nullptr;
        InteractionArea* trigger = nullptr;
        std::vector<Misc::UnlockAreaResourcePoint*> markers;
        std::vector<engine::Text*> labels;
        engine::BoxCollider* box = nullptr;
        RecordingUnlockable* opened = nullptr;
        SavableObject* savable = nullptr;
    };

    // The default frequency of 0 pays on every frame, since the gather timer can never be below
    // it.
    Pad MakePad(std::vector<AreaRequirement> costs, int markerCount = 3, float frequency = 0.0f,
                float delay = 0.5f) {
        Pad pad;
        // The pad starts inactive so that its components and fields are in place before
        // activation. Awake looks up the resizer and savable, and OnEnable subscribes to the
        // trigger, so wiring them later would miss both.
        engine::GameObject* go = engine::GameObject::Create("Pad", nullptr, false);
        engine::GameObject* trigger = engine::GameObject::Create("PadTrigger", go->transform());
        pad.trigger = trigger->AddComponent<InteractionArea>();
        pad.box = trigger->AddComponent<engine::BoxCollider>();
        pad.box->SetIsTrigger(true);
        engine::GameObject* plate = engine::GameObject::Create("Plate", go->transform());
        // Created inactive, so a test can tell that the unlock switched it on.
        engine::GameObject* sell = engine::GameObject::Create("SellBuilding", nullptr, false);
        pad.opened = sell->AddComponent<RecordingUnlockable>();
        pad.savable = go->AddComponent<SavableObject>();
        auto* resize = go->AddComponent<ResizeUnlockArea>();
        resize->boxCollider = pad.box;
        // With a z start of 2 and an increase of 1, the expected depth is simply 2 plus the number
        // of open costs.
        resize->colliderStart = {2, 1, 2};
        resize->colliderIncrease = {0, 0, 1};
        resize->background = plate->transform();
        resize->backgroundStart = {2, 0.1f, 2};
        resize->backgroundIncrease = {0, 0, 1};
        pad.area = go->AddComponent<UnlockArea>();
        for (int i = 0; i < markerCount; ++i) {
            // Each marker gets its own holder because a punch scales the marker's parent; directly
            // under the pad, it would scale the whole pad.
            engine::GameObject* holder = engine::GameObject::Create("MarkerHolder", go->transform());
            engine::GameObject* m = engine::GameObject::Create("Marker", holder->transform());
            engine::GameObject* label = engine::GameObject::Create("Label", m->transform());
            auto* point = m->AddComponent<Misc::UnlockAreaResourcePoint>();
            pad.labels.push_back(label->AddComponent<engine::Text>());
            point->remainingAmountText = pad.labels.back();
            pad.markers.push_back(point);
            pad.area->resourcePoints.emplace_back(point);
        }
        pad.area->areaRequirements = std::move(costs);
        pad.area->offsetBetweenArea = 2.0f;
        pad.area->resourceGatherFrequency = frequency;
        pad.area->interactionArea = pad.trigger;
        pad.area->unlockableObjects.emplace_back(sell);
        pad.area->areaId = UnlockAreaId::ResourceSellBuildingUnlockArea;
        pad.area->delayBeforeUnlock = delay;
        go->SetActive(true);
        pad.area->ResourceGathered.Connect([this](int n, int left) { gathered.emplace_back(n, left); });
        pad.area->Unlocked.Connect([this] { ++unlockedRaised; });
        return pad;
    }

    void Enter(Pad& pad) {
        // The player is made on first use and then shared, so Give and Enter may come in either
        // order.
        if (!player.object) player = MakeCollector("Player", {0, 0, 0}, 500);
        pad.trigger->InteractionAreaUserEnteredArea.Raise(player.object);
    }
    void Leave(Pad& pad) { pad.trigger->InteractionAreaUserExitedArea.Raise(player.object); }
    void Give(ResourceType type, int n) {
        if (!player.object) player = MakeCollector("Player", {0, 0, 0}, 500);
        // Store and bag are raised together because a payment lowers both for types kept in the
        // bag.
        resources->IncreaseResourceAmount(type, n);
        if (resources->IsStoredInResourceBag(type)) player.bag->ChangeCurrentAmount(type, n);
    }
    std::shared_ptr<ObjectSaveData> RecordOf(const Pad& pad) { return pad.savable->GetObjectSaveData(); }

    CollectorParts player;
    std::vector<std::pair<int, int>> gathered;
    int unlockedRaised = 0;
};

TEST_F(UnlockAreaTest, EachTickPaysMoreTheLongerTheCollectorStays) {
    // Paying every frame: the amount of the frame after `standing` seconds.
    const std::pair<float, int> table[] = {{0.4f, 1}, {0.9f, 2}, {1.5f, 3}, {2.5f, 5}, {4.0f, 8}};
    // Each time falls inside a ramp band, away from its upper bound, so the extra frame that is
    // measured cannot slip into the next band. For example, 0.9 seconds plus one frame is still
    // below 1.0.
    for (auto [standing, expected] : table) {
        Pad pad = MakePad({{ResourceType::Money, 100000, false}});
        // Stock and price are both far above what is paid here, so only the ramp limits the
        // amount.
        Give(ResourceType::Money, 100000);
        Enter(pad);
        RunSeconds(standing);
        // Drops the payments made while standing, leaving just the next frame's.
        gathered.clear();
        Step();
        ASSERT_EQ(gathered.size(), 1u) << "after " << standing << " s";
        EXPECT_EQ(gathered[0].first, expected) << "after " << standing << " s";
        // Leaving starts the ramp over.
        Leave(pad);
        // Update has to run once without a collector to zero the timers; entering again straight
        // away would continue the old ramp.
        Step();
        Enter(pad);
        gathered.clear();
        Step();
        ASSERT_EQ(gathered.size(), 1u);
        EXPECT_EQ(gathered[0].first, 1) << "coming back after " << standing << " s";
        Leave(pad);
        engine::Destroy(pad.area->gameObject());
        Step();
    }
}

TEST_F(UnlockAreaTest, NothingOwnedKeepsTheTimersStill) {
    Pad pad = MakePad({{ResourceType::Iron, 10, false}}, 1, 0.1f);
    Enter(pad);
    RunSeconds(1.0f);
    EXPECT_TRUE(gathered.empty());
    // The collector has stood here for a second, yet the ramp has not begun because no iron is
    // held.
    EXPECT_EQ(pad.area->Timer(), 0.0f);
    Give(ResourceType::Iron, 10);
    // Had the first second counted, the ramp would be past 1.0 by now and the last payment could
    // be 3 instead of 1.
    RunSeconds(0.3f);
    ASSERT_FALSE(gathered.empty());
    // The ramp counts only the time with something to pay.
    EXPECT_EQ(gathered.back().first, 1);
}

TEST_F(UnlockAreaTest, OnlyTheOwnedCostIsPaidAndTheMarkerRowClosesUp) {
    Pad pad = MakePad({{ResourceType::Wood, 5, false}, {ResourceType::Iron, 3, false}, {ResourceType::Oxygen, 4, false}},
                      3, 0.1f);
    Step();
    // Long enough for the 0.2 second marker slide and the 0.1 second plate tween to finish.
    RunSeconds(0.3f);
    // With an offset of 2 and three open costs, the row starts at -2 * (3 - 1) / 2 = -2.
    EXPECT_NEAR(pad.markers[0]->transform()->localPosition().z, -2.0f, 1e-4f);
    EXPECT_NEAR(pad.markers[1]->transform()->localPosition().z, 0.0f, 1e-4f);
    EXPECT_NEAR(pad.markers[2]->transform()->localPosition().z, 2.0f, 1e-4f);
    EXPECT_NEAR(pad.box->size().z, 2.0f + 3.0f, 1e-4f);
    EXPECT_EQ(pad.labels[1]->text(), "3");

    // Only iron is given, so the loop in Update skips wood and oxygen and their prices must not
    // move.
    Give(ResourceType::Iron, 50);
    Enter(pad);
    ASSERT_TRUE(StepUntil([&] { return pad.area->areaRequirements[1].isCompleted; }, 3.0f));
    RunSeconds(0.3f);
    // Three of the 50 units are paid, and the count falls equally in the store and in the bag.
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Iron), 47);
    EXPECT_EQ(player.bag->GetResourceAmount(ResourceType::Iron), 47);
    EXPECT_EQ(pad.area->areaRequirements[0].price, 5);
    EXPECT_EQ(pad.area->areaRequirements[2].price, 4);
    EXPECT_FALSE(pad.area->IsUnlocked());
    // Two markers remain, centred on the pad; the paid one is hidden.
    EXPECT_TRUE(pad.markers[0]->gameObject()->activeSelf());
    EXPECT_FALSE(pad.markers[1]->gameObject()->activeSelf());
    EXPECT_TRUE(pad.markers[2]->gameObject()->activeSelf());
    // Two open costs start at -2 * (2 - 1) / 2 = -1, so the middle gap closes.
    EXPECT_NEAR(pad.markers[0]->transform()->localPosition().z, -1.0f, 1e-4f);
    EXPECT_NEAR(pad.markers[2]->transform()->localPosition().z, 1.0f, 1e-4f);
    EXPECT_NEAR(pad.box->size().z, 2.0f + 2.0f, 1e-4f);
    // The plate reaches its scale through a tween, hence the wider tolerance than for the trigger,
    // which is set at once.
    EXPECT_NEAR(pad.box->transform()->parent()->Find("Plate")->localScale().z, 4.0f, 1e-3f);
}

TEST_F(UnlockAreaTest, TheLastUnitOpensTheObjectsAfterTheDelayWithOneEvent) {
    services::testing::TesseraRecorder analytics;
    Pad pad = MakePad({{ResourceType::Money, 3, false}}, 1, 0.1f, 0.5f);
    std::vector<int> storeAtRaise;
    // A second listener beside the one from MakePad samples the store at the moment of each
    // payment.
    pad.area->ResourceGathered.Connect(
        [&](int, int) { storeAtRaise.push_back(resources->GetResourceAmount(ResourceType::Money)); });
    Enter(pad);
    ASSERT_TRUE(StepUntil([&] { return pad.area->IsUnlocked(); }, 3.0f));
    ASSERT_FALSE(gathered.empty());
    EXPECT_EQ(gathered.back().second, 0);
    int paid = 0;
    for (auto [n, left] : gathered) paid += n;
    EXPECT_EQ(paid, 3);
    // The player starts with 50 money, so paying the full price of 3 leaves 47.
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Money), 47);
    // Listeners hear each payment before the store drops.
    ASSERT_EQ(storeAtRaise.size(), gathered.size());
    EXPECT_EQ(storeAtRaise[0], 50);
    // The record already says unlocked while the objects are still closed.
    EXPECT_EQ(RecordOf(pad)->GetValueByKey<bool>(UnlockArea::kIsUnlockedKey), std::optional<bool>(true));

    // Not yet open: the delay runs.
    EXPECT_TRUE(pad.opened->calls.empty());
    EXPECT_EQ(unlockedRaised, 0);
    // Checks at 0.4 and then about 0.6 seconds bracket the configured delay of 0.5.
    RunSeconds(0.4f);
    EXPECT_TRUE(pad.opened->calls.empty());
    RunSeconds(0.2f);
    EXPECT_EQ(pad.opened->calls, std::vector<bool>{true});
    EXPECT_EQ(unlockedRaised, 1);
    EXPECT_TRUE(pad.opened->gameObject()->activeSelf());
    EXPECT_FALSE(pad.area->gameObject()->activeSelf());
    int unlockEvents = 0;
    // Searching backwards from position 0 can match only at the start of the key, so whatever
    // follows the area name is ignored.
    for (const std::string& key : analytics.DesignKeys())
        if (key.rfind("UnlockableUnlocked:ResourceSellBuildingUnlockArea", 0) == 0) ++unlockEvents;
    EXPECT_EQ(unlockEvents, 1);
    // A further second shows that the delayed call does not fire twice.
    RunSeconds(1.0f);
    EXPECT_EQ(pad.opened->calls.size(), 1u);
}

TEST_F(UnlockAreaTest, APadHiddenDuringItsDelayStillOpens) {
    Pad pad = MakePad({{ResourceType::Money, 1, false}}, 1, 0.1f, 0.5f);
    Enter(pad);
    ASSERT_TRUE(StepUntil([&] { return pad.area->IsUnlocked(); }, 3.0f));
    // Hiding the pad after the flag is set but before the delay ends leaves only the delayed call
    // to open it.
    pad.area->gameObject()->SetActive(false);
    RunSeconds(0.6f);
    EXPECT_EQ(pad.opened->calls, std::vector<bool>{true});
}

TEST_F(UnlockAreaTest, ProgressSavedMidPaymentComesBackThroughTheStoredRecord) {
    Pad pad = MakePad({{ResourceType::Money, 20, false}, {ResourceType::Iron, 2, false}}, 2, 0.1f);
    Give(ResourceType::Iron, 2);
    Enter(pad);
    // Both costs are paid in the same ticks, so when the two units of iron are gone, some money
    // has been paid as well.
    ASSERT_TRUE(StepUntil([&] { return pad.area->areaRequirements[1].isCompleted; }, 3.0f));
    Leave(pad);
    const int moneyLeft = pad.area->areaRequirements[0].price;
    ASSERT_GT(moneyLeft, 0);
    ASSERT_LT(moneyLeft, 20);

    // The record as the save file keeps it.
    auto bytes = engine::ObjectGraph::Write(*RecordOf(pad));
    ASSERT_TRUE(bytes.ok());
    auto restored = engine::ObjectGraph::Read<ObjectSaveData>(bytes.value());
    ASSERT_TRUE(restored.ok());

    // A new run whose configured prices differ: the stored list counts whole.
    Pad again = MakePad({{ResourceType::Money, 99, false}, {ResourceType::Iron, 99, false}, {ResourceType::Wood, 7, false}},
                        3, 0.1f);
    // The three configured costs give way to the two stored ones, so the third marker has no cost
    // and must hide.
    again.area->OnLoading(restored.value());
    ASSERT_EQ(again.area->areaRequirements.size(), 2u);
    EXPECT_EQ(again.area->areaRequirements[0].price, moneyLeft);
    EXPECT_TRUE(again.area->areaRequirements[1].isCompleted);
    EXPECT_FALSE(again.area->IsUnlocked());
    RunSeconds(0.3f);
    EXPECT_TRUE(again.markers[0]->gameObject()->activeSelf());
    EXPECT_FALSE(again.markers[1]->gameObject()->activeSelf());
    EXPECT_FALSE(again.markers[2]->gameObject()->activeSelf());
    EXPECT_EQ(again.labels[0]->text(), std::to_string(moneyLeft));
    // A single open cost sits at the centre, since -2 * (1 - 1) / 2 is 0.
    EXPECT_NEAR(again.markers[0]->transform()->localPosition().z, 0.0f, 1e-4f);
}

TEST_F(UnlockAreaTest, APadLoadedAsUnlockedOpensAtOnceWithoutAnimationOrEvent) {
    services::testing::TesseraRecorder analytics;
    Pad pad = MakePad({{ResourceType::Money, 5, false}}, 1, 0.1f);
    auto record = std::make_shared<ObjectSaveData>();
    record->SetGenericValue(UnlockArea::kIsUnlockedKey, true);
    record->SetGenericValue(UnlockArea::kResourceSpentKey,
                            std::vector<AreaRequirement>{{ResourceType::Money, 0, true}});
    // OnLoading opens the pad within the call, so the checks below need no step in between.
    pad.area->OnLoading(record);
    // The pad's own Unlocked event is raised on loading too; what must stay silent is analytics,
    // checked below.
    EXPECT_EQ(unlockedRaised, 1);
    EXPECT_EQ(pad.opened->calls, std::vector<bool>{false});
    EXPECT_FALSE(pad.area->gameObject()->activeSelf());
    EXPECT_FALSE(pad.trigger->gameObject()->activeSelf());
    RunSeconds(1.0f);
    EXPECT_TRUE(analytics.DesignKeys().empty());
    // Opening from a record charges nothing, so the starting 50 is intact.
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Money), 50);
}

TEST_F(UnlockAreaTest, AnyCollectorLeavingClearsTheOneStanding) {
    Pad pad = MakePad({{ResourceType::Money, 40, false}}, 1, 0.1f);
    Enter(pad);
    CollectorParts other = MakeCollector("Worker", {3, 0, 0}, 10, InteractionAreaUserType::Worker);
    // The worker never entered this pad, yet its exit clears the player, because the handler does
    // not compare the two.
    pad.trigger->InteractionAreaUserExitedArea.Raise(other.object);
    // Half a second spans several gather intervals, so a collector still registered would have
    // paid by now.
    RunSeconds(0.5f);
    EXPECT_TRUE(gathered.empty());
}

TEST_F(UnlockAreaTest, AStoredRecordOfTheWrongKindKeepsTheConfiguredCosts) {
    Pad pad = MakePad({{ResourceType::Money, 5, false}}, 1, 0.1f);
    auto record = std::make_shared<ObjectSaveData>();
    // A string under this key cannot be read as a cost list, so OnLoading logs an error and leaves
    // the configured costs alone.
    record->SetGenericValue(UnlockArea::kResourceSpentKey, std::string("garbage"));
    pad.area->OnLoading(record);
    ASSERT_EQ(pad.area->areaRequirements.size(), 1u);
    EXPECT_EQ(pad.area->areaRequirements[0].price, 5);
}

}  // namespace
