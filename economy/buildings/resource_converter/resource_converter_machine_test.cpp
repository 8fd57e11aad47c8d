/*
 * Exercises a resource converter end to end: iron fed by a standing player, timed conversion into
 * wood, the pile of products, the tumbling pieces, the speed boost, saving and analytics. The
 * fixture builds one converter from real components, and each test then loads a record, raises
 * area events by hand and advances simulated time. A converter with a savable object converts
 * nothing until Load has run, so tests call MakeConverter, Load and Enter in that order. Most
 * checks compare the resource store, the machine's counters and the stored record.
 */
#include "economy/buildings/resource_converter/resource_converter_machine.h"

#include <gtest/gtest.h>

#include <vector>

#include "economy/buildings/resource_converter/converted_resource_controller.h"
#include "economy/buildings/resource_converter/resource_conversion_controller.h"
#include "economy/buildings/resource_converter/resource_converter_machine_sifting_controller.h"
#include "economy/buildings/resource_converter/resource_converter_machine_speed_power_up_controller.h"
#include "economy/transfer/single_resource_transfers.h"
#include "economy/testing/economy_fixture.h"
#include "economy/transfer/resource_gather_movement.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/savable/object_save_data.h"
#include "framework/savable/savable_object.h"
#include "services/testing/tessera_recorder.h"

namespace {

using economytest::CollectorParts;

class ResourceConverterMachineTest : public economytest::EconomyTest {
protected:
    ResourceConverterMachineTest() {
        MakeSaveStore();
        MakeResourceStore();
        MakePools();
    }

    // A converter of Iron into Wood, `min` Iron per plank, one plank per `period` seconds.
    void MakeConverter(int min, float period, bool savable = true) {
        // The converter object is created inactive and switched on at the end, so its components
        // wake with their references and settings already assigned.
        area = engine::GameObject::Create("GatherArea")->AddComponent<InteractionArea>();
        engine::GameObject* go = engine::GameObject::Create("Converter", nullptr, false);
        // Without this component there is no record to wait for, and the machine starts working by
        // itself.
        if (savable) this->savable = go->AddComponent<SavableObject>();
        pileArea = engine::GameObject::Create("PileArea")->AddComponent<InteractionArea>();
        stock = go->AddComponent<SingleResourceCollectionController>();
        stock->collectionArea = pileArea;
        pile = go->AddComponent<ConvertedResourceController>();
        pile->collectionController = stock;
        speedUp = go->AddComponent<ResourceConverterMachineSpeedPowerUpController>();
        // The default duration is 0, which would end an accepted boost on its first frame.
        speedUp->duration = 60.0f;
        sifting = go->AddComponent<ResourceConverterMachineSiftingController>();
        sifting->converterMachineResourceAmountToCreate = 4;
        piecePrefab = engine::GameObject::Create("PieceTemplate", nullptr, false);
        auto* piece = piecePrefab->AddComponent<ConverterMachineResource>();
        // Both looks start inactive, so a look found active later was switched on by the piece
        // itself.
        ironLook = engine::GameObject::Create("IronLook", piecePrefab->transform(), false);
        woodLook = engine::GameObject::Create("WoodLook", piecePrefab->transform(), false);
        piece->resourceObjectEntries = {{ResourceType::Iron, ironLook}, {ResourceType::Wood, woodLook}};
        sifting->converterMachineResourcePrefab = piecePrefab;
        machine = go->AddComponent<ResourceConverterMachine>();
        machine->fromResourceType = ResourceType::Iron;
        machine->toResourceType = ResourceType::Wood;
        machine->minAmountNeededForConversion = min;
        machine->conversionFrequency = period;
        input = go->AddComponent<ResourceConversionController>();
        input->interactionAreaForResourceGather = area;
        input->resourceGatherMovement = go->AddComponent<StraightResourceGatherMovement>();
        go->SetActive(true);
        // These listeners attach after activation, so converted and started count what happens
        // during play.
        machine->ResourceConverted.Connect([this](int n) { converted.push_back(n); });
        input->ProductionStarted.Connect([this] { ++started; });
    }

    // With zero frames to wait, loading is complete when this returns, and tests can check the
    // loaded state on the next line. The default is an empty record, as on a first start.
    void Load(std::shared_ptr<ObjectSaveData> record = std::make_shared<ObjectSaveData>()) {
        record->numOfFramesWaitingBeforeLoad = 0;
        savable->Load(record);
    }

    // Gives the same iron to the store and to the player's bag, since each chunk is paid from
    // both, then raises the entry event directly instead of moving the player into the area.
    CollectorParts Enter(int iron) {
        player = MakeCollector("Player", {0, 0, 0}, 100);
        resources->IncreaseResourceAmount(ResourceType::Iron, iron);
        player.bag->ChangeCurrentAmount(ResourceType::Iron, iron);
        area->InteractionAreaUserEnteredArea.Raise(player.object);
        return player;
    }

    int Iron() const { return resources->GetResourceAmount(ResourceType::Iron); }
    // Reads the machine's entry in the savable object, which lets tests tell what has been saved
    // from what the live counters say.
    std::optional<ResourceConverterSaveData> Stored() const {
        return savable->GetObjectSaveData()->GetValueByKey<ResourceConverterSaveData>(ResourceConverterMachine::kSaveKey);
    }

public:
    // Public because the test bodies are derived classes: C++ does not let them form a pointer to
    // a protected member through the base class name.
    void OnProduce(ResourceType from, ResourceType to, int n) {
        EXPECT_EQ(from, ResourceType::Iron);
        EXPECT_EQ(to, ResourceType::Wood);
        chunks.push_back(n);
    }

    std::vector<int> chunks;

protected:
    InteractionArea* area = nullptr;
    InteractionArea* pileArea = nullptr;
    SingleResourceCollectionController* stock = nullptr;
    ResourceConverterMachineSpeedPowerUpController* speedUp = nullptr;
    ResourceConverterMachineSiftingController* sifting = nullptr;
    engine::GameObject* piecePrefab = nullptr;
    engine::GameObject* ironLook = nullptr;
    engine::GameObject* woodLook = nullptr;
    SavableObject* savable = nullptr;
    ConvertedResourceController* pile = nullptr;
    ResourceConverterMachine* machine = nullptr;
    ResourceConversionController* input = nullptr;
    CollectorParts player;
    std::vector<int> converted;
    int started = 0;
};

// Checks the chunk size by itself first, then its effect on a player who keeps standing in the
// area.
TEST_F(ResourceConverterMachineTest, ChunksGrowWithStandingTimeAndAreNeverPartial) {
    struct Case {
        float standing;
        int expected;
    };
    // With a minimum of 10, standing up to and including 2 s gives 10, up to and including 5 s
    // gives 20, and anything longer gives 30. The values at 2.01 and 5.01 pin down which side each
    // limit belongs to, and 60 shows that the growth stops at three times the minimum.
    for (const Case& c : std::vector<Case>{{0.0f, 10}, {2.0f, 10}, {2.01f, 20}, {5.0f, 20}, {5.01f, 30}, {60.0f, 30}})
        EXPECT_EQ(ResourceConversionController::ChunkSize(10, c.standing), c.expected) << "after " << c.standing << " s";

    // A period of 100 s keeps conversion out of the way, so the waiting count shows exactly what
    // was fed.
    MakeConverter(10, 100.0f);
    Load();
    Enter(25);
    // Long enough for the delay before feeding and one chunk, but not for a second: 25 - 10 leaves
    // 15.
    RunSeconds(0.25f + 0.12f);
    EXPECT_EQ(Iron(), 15) << "the first chunk after the delay is the minimum";
    EXPECT_EQ(player.bag->GetResourceAmount(ResourceType::Iron), 15) << "the bag pays with the store";
    EXPECT_EQ(machine->ResourceAmountToBeConverting(), 10);
    EXPECT_EQ(started, 1);
    RunSeconds(1.0f);
    EXPECT_EQ(Iron(), 5) << "15 is more than the minimum, so the next chunk goes too; 5 is not";
    EXPECT_EQ(machine->ResourceAmountToBeConverting(), 20);

    // 25 units after more than 5 s of standing: a chunk of 30 is refused whole.
    resources->IncreaseResourceAmount(ResourceType::Iron, 20);
    // The store and the bag are topped up together, from 5 to 25, so neither alone limits the next
    // chunk.
    player.bag->ChangeCurrentAmount(ResourceType::Iron, 20);
    RunSeconds(5.0f);
    EXPECT_EQ(Iron(), 25 - 20) << "one chunk of 20 while standing up to 5 s, nothing after";
}

// The store must hold more than the minimum, not just as much. 10 against a minimum of 10 feeds
// nothing, while the 11 used in the test of the tumbling pieces feeds a chunk of 10.
TEST_F(ResourceConverterMachineTest, ExactlyTheMinimumInTheStoreIsNeverTaken) {
    MakeConverter(10, 1.0f);
    Load();
    Enter(10);
    RunSeconds(8.0f);
    EXPECT_EQ(Iron(), 10);
    EXPECT_EQ(machine->ResourceAmountToBeConverting(), 0);
    EXPECT_EQ(started, 0) << "the store check comes before the production report";
}

TEST_F(ResourceConverterMachineTest, MovingRestartsTheDelayAndTheStandingTime) {
    MakeConverter(10, 100.0f);
    Load();
    // 2000 is far more than the chunks can use up here, so the store never limits the result.
    // Standing for 3 s passes the 2 s limit, so the next chunk would be 20 if the standing time
    // were not reset.
    Enter(2000);
    RunSeconds(3.0f);
    // Taken as a snapshot, because the checks below are about differences and not about how many
    // chunks went before.
    const int afterStanding = Iron();
    player.user->moving = true;
    RunSeconds(1.0f);
    EXPECT_EQ(Iron(), afterStanding) << "nothing is taken while moving";
    player.user->moving = false;
    // The first 0.2 s end inside the delay; the next 0.2 s pass it and leave room for one chunk.
    RunSeconds(0.2f);
    EXPECT_EQ(Iron(), afterStanding) << "the delay runs again";
    RunSeconds(0.2f);
    EXPECT_EQ(afterStanding - Iron(), 10) << "the first chunk after standing again is the minimum";
}

TEST_F(ResourceConverterMachineTest, OnePeriodMakesOneProductAndSaves) {
    MakeConverter(2, 0.05f);
    Load();
    machine->IncreaseResourceAmountToBeConverting(4);
    // Two frames of 0.02 s add up to 0.04, short of the 0.05 period; the third reaches 0.06 and
    // turns 2 of the 4 waiting units into one product.
    Step(2, 0.02f);
    EXPECT_TRUE(converted.empty());
    Step(1, 0.02f);
    EXPECT_EQ(converted, std::vector<int>({1}));
    EXPECT_EQ(machine->ResourceAmountToBeConverting(), 2);
    EXPECT_EQ(machine->ResourceAmountConverted(), 1);
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->resourceAmountToBeConverting, 2);
    EXPECT_EQ(Stored()->resourceAmountConverted, 1);
    EXPECT_TRUE(Stored()->isFirstTimeConverterProduce);

    machine->IncreaseResourceAmountToBeConverting(4);
    // 2 left plus 4 new makes 6 waiting. The 0.1 s frame covers two periods but uses up 2 units,
    // leaving 4.
    Step(1, 0.1f);
    EXPECT_EQ(converted.size(), 2u) << "a frame twice the period converts one unit only";
    EXPECT_EQ(machine->ResourceAmountToBeConverting(), 4);
    // The remaining 4 units make two more products, which brings the total to 4 and the waiting
    // count to 0.
    RunSeconds(1.0f);
    EXPECT_EQ(converted.size(), 4u);
    RunSeconds(1.0f);
    EXPECT_EQ(converted.size(), 4u) << "below the minimum nothing converts";
    // All four products are taken away, so the stored count has to fall to 0.
    machine->DecreaseConvertedResource(4);
    EXPECT_EQ(Stored()->resourceAmountConverted, 0) << "collection from the pile is saved";
}

TEST_F(ResourceConverterMachineTest, NothingConvertsUntilTheRecordLoadsAndEarlyInputIsKept) {
    MakeConverter(1, 0.5f);
    // Fed before Load, so these 3 units must neither convert early nor be overwritten by the
    // record.
    machine->IncreaseResourceAmountToBeConverting(3);
    RunSeconds(2.0f);
    EXPECT_TRUE(converted.empty()) << "loading";

    auto record = std::make_shared<ObjectSaveData>();
    // The first two values are 5 units waiting and 2 products already made.
    record->SetGenericValue(ResourceConverterMachine::kSaveKey, ResourceConverterSaveData{5, 2, 0.0f, true, false});
    std::vector<int> loadedWaiting;
    // Connected before Load because the event is raised during it. The record it hands out already
    // holds the merged count, 5 + 3 = 8.
    machine->SaveDataLoadingCompleted.Connect(
        [&](ResourceConverterSaveData r) { loadedWaiting.push_back(r.resourceAmountToBeConverting); });
    Load(record);
    EXPECT_EQ(machine->ResourceAmountToBeConverting(), 8) << "input fed while loading is added to the saved count";
    EXPECT_EQ(pile->ConvertedAmount(), 2);
    EXPECT_EQ(loadedWaiting, std::vector<int>({8}));
    EXPECT_EQ(Stored()->resourceAmountToBeConverting, 8) << "and stored at once";
    // 0.6 s holds one period of 0.5 s, so exactly one unit converts.
    RunSeconds(0.6f);
    EXPECT_EQ(converted.size(), 1u);
}

// A negative count, a value of another type under the same key and an empty record must each end
// as a working, empty converter. Loading has to complete in all three cases, since conversion
// waits for it.
TEST_F(ResourceConverterMachineTest, RecordsLoadClampedOrAreIgnoredWhenForeign) {
    struct Case {
        const char* name;
        std::shared_ptr<ObjectSaveData> record;
        int waiting;
        int converted;
    };
    auto negative = std::make_shared<ObjectSaveData>();
    negative->SetGenericValue(ResourceConverterMachine::kSaveKey, ResourceConverterSaveData{-4, -1, 0.0f, false, false});
    auto foreign = std::make_shared<ObjectSaveData>();
    // A plain int stored under the machine's key, which cannot be read as a converter record.
    foreign->SetGenericValue(ResourceConverterMachine::kSaveKey, 17);
    for (const Case& c : std::vector<Case>{{"negative", negative, 0, 0},
                                           {"foreign", foreign, 0, 0},
                                           {"missing", std::make_shared<ObjectSaveData>(), 0, 0}}) {
        MakeConverter(1, 1.0f);
        Load(c.record);
        EXPECT_EQ(machine->ResourceAmountToBeConverting(), c.waiting) << c.name;
        EXPECT_EQ(pile->ConvertedAmount(), c.converted) << c.name;
        EXPECT_TRUE(pile->IsInitialized()) << c.name;
        EXPECT_TRUE(machine->IsLoadingCompleted()) << c.name;
        // The old converter is destroyed and a frame is stepped before the next case builds its
        // own, so the cases do not overlap.
        engine::Destroy(machine->gameObject());
        Step();
    }
}

// Load is not called here: the pile must be initialized and conversion must run from activation
// alone.
TEST_F(ResourceConverterMachineTest, WithoutASavableObjectItWorksAtOnce) {
    MakeConverter(1, 0.5f, false);
    EXPECT_TRUE(pile->IsInitialized());
    EXPECT_FALSE(pile->IsResourcePileActive()) << "an empty pile is hidden";
    machine->IncreaseResourceAmountToBeConverting(1);
    RunSeconds(0.6f);
    EXPECT_EQ(converted.size(), 1u);
}

TEST_F(ResourceConverterMachineTest, LeavingReportsTheVisitOnceAndTheBusHearsEachChunk) {
    services::testing::TesseraRecorder analytics;
    auto& bus = Brindle::EventManager::Get<ConverterProduceButtonClicked>();
    // The bus outlives the test, so the listener is removed again below before the fixture goes
    // away.
    bus.AddListener(this, &ResourceConverterMachineTest::OnProduce);
    MakeConverter(5, 100.0f);
    machine->converterId = 3;
    Load();
    // 9 is more than the minimum of 5, so one chunk goes and 4 stay. That is too little for
    // another, which makes the second visit an empty one.
    Enter(9);
    RunSeconds(0.5f);
    area->InteractionAreaUserExitedArea.Raise(player.object);
    area->InteractionAreaUserEnteredArea.Raise(player.object);
    RunSeconds(0.5f);
    area->InteractionAreaUserExitedArea.Raise(player.object);
    bus.RemoveListener(this, &ResourceConverterMachineTest::OnProduce);

    EXPECT_EQ(chunks, std::vector<int>({5}));
    std::vector<std::string> converter;
    // Keeps the keys that begin with "Converter"; other design events may be recorded in the same
    // run and do not matter here.
    for (const auto& key : analytics.DesignKeys())
        if (key.rfind("Converter", 0) == 0) converter.push_back(key);
    EXPECT_EQ(converter, std::vector<std::string>({"ConverterFirstProduce:0:Wood_3", "Converter:0:Wood_3"}))
        << "the first input once, the visit that fed once, the empty visit never";
}

// Follows two products from conversion through flight and pile to the player, then checks what
// leaving the pile reports.
TEST_F(ResourceConverterMachineTest, EachProductFliesOntoThePileAndTheCollectionIsReportedOnLeaving) {
    services::testing::TesseraRecorder analytics;
    MakeConverter(1, 0.1f);
    Load();
    machine->IncreaseResourceAmountToBeConverting(2);
    // 0.15 s holds one period of 0.1 s: the first product exists, but the stock counts it when its
    // flight ends.
    RunSeconds(0.15f);
    EXPECT_EQ(converted.size(), 1u);
    EXPECT_EQ(stock->CurrentAmount(), 0) << "the unit is still in flight";
    // At 0.35 s the second product has been made, and starting its flight has put the first one on
    // the pile.
    RunSeconds(0.2f);
    EXPECT_EQ(stock->CurrentAmount(), 1) << "a new flight lands the previous one at once";
    EXPECT_TRUE(pile->IsResourcePileActive());
    RunSeconds(1.5f);
    EXPECT_EQ(stock->CurrentAmount(), 2);
    EXPECT_EQ(machine->ResourceAmountConverted(), 2);

    CollectorParts p = MakeCollector("Player", {0, 0, 0}, 20);
    pileArea->InteractionAreaUserEnteredArea.Raise(p.object);
    RunSeconds(0.5f);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Wood), 2);
    EXPECT_EQ(machine->ResourceAmountConverted(), 0);
    EXPECT_EQ(Stored()->resourceAmountConverted, 0) << "collection is saved";
    EXPECT_FALSE(pile->IsResourcePileActive()) << "an emptied pile hides";
    // Cleared after the wood has been collected, so the keys found below come from the exits and
    // not from the collection itself.
    analytics.Clear();
    pileArea->InteractionAreaUserExitedArea.Raise(p.object);
    // The second visit finds an empty pile and must add no key.
    pileArea->InteractionAreaUserEnteredArea.Raise(p.object);
    pileArea->InteractionAreaUserExitedArea.Raise(p.object);
    std::vector<std::string> converter;
    // Searches anywhere in the key, unlike the visit test above, because the funnel key has the
    // word in its middle.
    for (const auto& key : analytics.DesignKeys())
        if (key.find("Converter") != std::string::npos) converter.push_back(key);
    EXPECT_EQ(converter, std::vector<std::string>({"Funnel:Converter_Planet0_Wood_0_FirstCollection",
                                                   "Converter:0:Wood_0:ResourceCollected"}))
        << "the visit that took units once, the first time once, the empty visit never";
    EXPECT_TRUE(Stored()->isFirstTimeCollected);
}

TEST_F(ResourceConverterMachineTest, InputPiecesTumbleWhileInputWaitsAndHideAfterTheLastConversion) {
    MakeConverter(10, 2.0f);
    Load();
    // 11 feeds one chunk of 10 and leaves 1. Since one product needs all 10, the first conversion
    // also uses up the last input.
    Enter(11);
    RunSeconds(0.25f + 0.12f);
    ASSERT_EQ(machine->ResourceAmountToBeConverting(), 10);
    // Four pieces at 0.1 s each fit into this half second, and the 2 s period has not yet passed.
    RunSeconds(0.5f);
    ASSERT_EQ(sifting->Pieces().size(), 4u) << "one piece each 0.1 s";
    for (const auto& p : sifting->Pieces()) {
        EXPECT_TRUE(p->gameObject()->activeSelf());
        EXPECT_TRUE(p->transform()->Find("IronLook")->gameObject()->activeSelf()) << "shown as the input";
        EXPECT_FALSE(p->transform()->Find("WoodLook")->gameObject()->activeSelf());
    }
    // Carries the run past the 2 s period, so the single conversion takes place and the pieces
    // must hide.
    RunSeconds(2.0f);
    ASSERT_EQ(converted.size(), 1u);
    for (const auto& p : sifting->Pieces()) EXPECT_FALSE(p->gameObject()->activeSelf()) << "no input left";

    // 1 + 20 = 21 allows another chunk while the player is still standing there. The list must
    // still hold 4 pieces and not 8, which shows that they are reused.
    resources->IncreaseResourceAmount(ResourceType::Iron, 20);
    player.bag->ChangeCurrentAmount(ResourceType::Iron, 20);
    RunSeconds(0.2f);
    EXPECT_EQ(sifting->Pieces().size(), 4u) << "the same pieces come back";
    for (const auto& p : sifting->Pieces()) EXPECT_TRUE(p->gameObject()->activeSelf());
}

TEST_F(ResourceConverterMachineTest, TheSpeedUpTriplesTheRateForItsDurationAndSurvivesARestart) {
    MakeConverter(1, 0.9f);
    Load();
    // Called directly, which stands for a fully watched ad and leaves the button and the ad
    // manager out of the test.
    speedUp->OfferAccepted();
    EXPECT_TRUE(speedUp->SpeedUpActive());
    EXPECT_FLOAT_EQ(machine->CurrentConversionFrequency(), 0.3f);
    EXPECT_FLOAT_EQ(Stored()->remainingDurationForSpeedPowerUp, 60.0f) << "saved when accepted";
    machine->IncreaseResourceAmountToBeConverting(10);
    // Three boosted periods of 0.3 s fit into 0.95 s, and 10 waiting units are enough not to limit
    // them.
    RunSeconds(0.95f);
    EXPECT_EQ(converted.size(), 3u) << "three products in one base period";

    // Restart with 20 s left.
    auto record = std::make_shared<ObjectSaveData>(*savable->GetObjectSaveData());
    ResourceConverterSaveData r = *Stored();
    // Replaces the 59 s or so still left, so the second half can run to the end of the boost in
    // about 20 s of simulated time.
    r.remainingDurationForSpeedPowerUp = 20.0f;
    record->SetGenericValue(ResourceConverterMachine::kSaveKey, r);
    engine::Destroy(machine->gameObject());
    Step();
    // The list belongs to the fixture and still holds the first converter's products.
    converted.clear();
    MakeConverter(1, 0.9f);
    Load(record);
    EXPECT_TRUE(speedUp->SpeedUpActive());
    EXPECT_FLOAT_EQ(machine->CurrentConversionFrequency(), 0.3f);
    // Just past the 20 s left, so the boost has to end, the base period return and a zero be
    // stored.
    RunSeconds(20.1f);
    EXPECT_FALSE(speedUp->SpeedUpActive()) << "it ran out";
    EXPECT_FLOAT_EQ(machine->CurrentConversionFrequency(), 0.9f);
    EXPECT_FLOAT_EQ(Stored()->remainingDurationForSpeedPowerUp, 0.0f);
}

}  // namespace
