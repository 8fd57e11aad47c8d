/*
 * Checks how pads are switched and looked up by group, and when a road piece appears. The
 * controller tests build pads named after their numeric ids, so a string of active names shows
 * which ones a call reached. The road tests build pads, growables and a road listing them, then
 * trigger the conditions in different orders. There the road's local scale is the observed result:
 * zero while it waits, one once it has appeared.
 */
#include "world/unlock/unlock_areas_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/engine_fixture.h"
#include "world/dome/dome.h"
#include "world/growables/grow_behaviour.h"
#include "world/growables/growable_object.h"
#include "world/unlock/appear_condition_checker.h"
#include "world/unlock/unlock_area.h"

namespace {

using Id = UnlockAreaId;

class UnlockAreasControllerTest : public engine::testing::EngineTest {
protected:
    // Pads of ids 1, 2, 3, 4, 8 in that order, each an empty object named after its id.
    UnlockAreasController* MakeController(std::vector<Id> ids) {
        auto* go = engine::GameObject::Create("UnlockAreas");
        auto* controller = go->AddComponent<UnlockAreasController>();
        for (Id id : ids) {
            auto* pad = engine::GameObject::Create(std::to_string(static_cast<int>(id)), go->transform());
            controller->unlockAreaEntries.push_back({id, pad});
        }
        return controller;
    }
    // Reads each pad's own flag, so the parent's state plays no part. Every name is followed by a
    // space, which is why the expected strings end in one.
    static std::string Active(UnlockAreasController* c) {
        std::string out;
        for (const auto& e : c->unlockAreaEntries)
            if (e.UnlockArea->activeSelf()) out += e.UnlockArea->name() + " ";
        return out;
    }
};

TEST_F(UnlockAreasControllerTest, AGroupReachesEveryPadHoldingAllItsBits) {
    struct Case {
        Id id;
        const char* shown;
    };
    // Id 3 combines bits 1 and 2. Asking for 2 therefore reaches 2 and 3, while asking for 3
    // reaches only 3, since 1 and 2 each lack a bit.
    const Case table[] = {
        {Id::ResourceSellBuildingUnlockArea, "2 3 "},
        {Id::DnaBuildingUnlockArea, "3 "},
        {Id::UpgradeBuildingUnlockArea, "1 3 "},
        {Id::RoadUnlockArea, "8 "},
        {Id::None, "1 2 3 4 8 "},
    };
    UnlockAreasController* c = MakeController({Id::UpgradeBuildingUnlockArea, Id::ResourceSellBuildingUnlockArea,
                                                Id::DnaBuildingUnlockArea, Id::CitizenHouseUnlockArea,
                                                Id::RoadUnlockArea});
    for (const Case& k : table) {
        // Clears what the previous row switched on, so the result belongs to this row's id alone.
        c->ActivateAllUnlockAreas(false);
        EXPECT_EQ(Active(c), "");
        c->ActivateUnlockAreas(k.id, true);
        EXPECT_EQ(Active(c), k.shown) << static_cast<int>(k.id);
    }
    // Switching off uses the same match: from all five, group 2 removes 2 and 3 and leaves 1, 4
    // and 8.
    c->ActivateAllUnlockAreas(true);
    c->ActivateUnlockAreas(Id::ResourceSellBuildingUnlockArea, false);
    EXPECT_EQ(Active(c), "1 4 8 ");
}

TEST_F(UnlockAreasControllerTest, LookupIsByTheExactIdFirstInOrder) {
    // Id 3 is filed twice, at indexes 2 and 3, so the lookup has to pick the earlier one.
    UnlockAreasController* c = MakeController(
        {Id::UpgradeBuildingUnlockArea, Id::ResourceSellBuildingUnlockArea, Id::DnaBuildingUnlockArea,
         Id::DnaBuildingUnlockArea});
    EXPECT_EQ(c->GetUnlockAreaById(Id::DnaBuildingUnlockArea), c->unlockAreaEntries[2].UnlockArea.get());
    EXPECT_EQ(c->GetUnlockAreaById(Id::UpgradeBuildingUnlockArea), c->unlockAreaEntries[0].UnlockArea.get());
    EXPECT_EQ(c->GetUnlockAreaById(Id::RoadUnlockArea), nullptr);
    // None reaches every pad when switching, but a lookup needs an entry filed under None itself,
    // and there is none.
    EXPECT_EQ(c->GetUnlockAreaById(Id::None), nullptr);
}

class RoadAppearConditionCheckerTest : public engine::testing::EngineTest {
protected:
    UnlockArea* MakePad() {
        // Kept inactive until the requirements are filled in, so activation finds the pad fully
        // set up.
        auto* go = engine::GameObject::Create("Pad", nullptr, false);
        auto* pad = go->AddComponent<UnlockArea>();
        pad->areaRequirements = {{ResourceType::Money, 1, true}};
        go->SetActive(true);
        return pad;
    }
    GrowableObject* MakeGrowable() {
        auto* go = engine::GameObject::Create("Tree", nullptr, false);
        // One unit from the origin, well within the size of 20 that GrowAll gives the dome.
        go->transform()->SetPosition({1, 0, 0});
        auto* scale = go->AddComponent<GrowWithScale>();
        auto* g = go->AddComponent<GrowableObject>();
        g->growBehaviour = scale;
        go->SetActive(true);
        return g;
    }
    engine::Transform* MakeRoad(std::vector<UnlockArea*> pads, std::vector<GrowableObject*> growables) {
        auto* go = engine::GameObject::Create("RoadPiece", nullptr, false);
        // Starts at full scale, so a zero read after activation shows that the components hid the
        // road.
        go->transform()->SetLocalScale({1, 1, 1});
        auto* checker = go->AddComponent<RoadAppearConditionChecker>();
        // Both lists must be filled before the object is activated below.
        for (auto* p : pads) checker->unlockAreas.emplace_back(p);
        for (auto* g : growables) checker->growableObjects.emplace_back(g);
        go->AddComponent<AppearableObject>();
        go->SetActive(true);
        return go->transform();
    }
    // Tests that use this run a second before expecting the road at full scale.
    static void Open(UnlockArea* pad) { pad->CheckUnlocked(); }
    void GrowAll() {
        auto* dome = engine::GameObject::Create("Dome")->AddComponent<Dome>();
        dome->ChangeDomeSize(20.0f);
    }
};

TEST_F(RoadAppearConditionCheckerTest, PopsInOnTheLastPadWhateverTheOrder) {
    // Each pass builds its own pads and road, so the second order starts with nothing unlocked.
    for (bool firstThenSecond : {true, false}) {
        UnlockArea* a = MakePad();
        UnlockArea* b = MakePad();
        engine::Transform* road = MakeRoad({a, b}, {});
        EXPECT_EQ(road->localScale(), engine::Vector3::zero());
        UnlockArea* first = firstThenSecond ? a : b;
        UnlockArea* second = firstThenSecond ? b : a;
        Open(first);
        RunSeconds(1.0f);
        // One pad of two is not enough, even after time for an appearance has passed.
        EXPECT_EQ(road->localScale(), engine::Vector3::zero());
        Open(second);
        RunSeconds(1.0f);
        EXPECT_EQ(road->localScale(), engine::Vector3::one());
    }
}

TEST_F(RoadAppearConditionCheckerTest, WaitsForTheGrowablesAsWellInEitherOrder) {
    {
        UnlockArea* pad = MakePad();
        GrowableObject* tree = MakeGrowable();
        engine::Transform* road = MakeRoad({pad}, {tree});
        Open(pad);
        RunSeconds(1.0f);
        EXPECT_EQ(road->localScale(), engine::Vector3::zero());
        GrowAll();
        // Read straight after the dome grows, with no time run in between.
        EXPECT_EQ(road->localScale(), engine::Vector3::one());
        // The first road and tree are removed, and a step is run, before the reverse order is
        // tried with new ones.
        engine::Destroy(road->gameObject());
        engine::Destroy(tree->gameObject());
        Step();
    }
    {
        UnlockArea* pad = MakePad();
        GrowableObject* tree = MakeGrowable();
        engine::Transform* road = MakeRoad({pad}, {tree});
        GrowAll();
        // The growables alone do not suffice; the pad is still locked.
        EXPECT_EQ(road->localScale(), engine::Vector3::zero());
        Open(pad);
        RunSeconds(1.0f);
        EXPECT_EQ(road->localScale(), engine::Vector3::one());
    }
}

TEST_F(RoadAppearConditionCheckerTest, APadLoadedAsUnlockedMeetsTheConditionAgain) {
    UnlockArea* pad = MakePad();
    engine::Transform* road = MakeRoad({pad}, {});
    auto record = std::make_shared<ObjectSaveData>();
    record->SetGenericValue(UnlockArea::kIsUnlockedKey, true);
    // Loading replaces the unlock call here, and full scale is expected at once, without running
    // any time.
    pad->OnLoading(record);
    EXPECT_EQ(road->localScale(), engine::Vector3::one());
}

TEST_F(RoadAppearConditionCheckerTest, EmptyListsNeverPopIn) {
    engine::Transform* road = MakeRoad({}, {});
    // This pad is not in the road's list. Neither its unlocking nor the dome's growth may make a
    // road with nothing to wait for appear.
    UnlockArea* unrelated = MakePad();
    Open(unrelated);
    GrowAll();
    RunSeconds(1.0f);
    EXPECT_EQ(road->localScale(), engine::Vector3::zero());
}

}  // namespace
