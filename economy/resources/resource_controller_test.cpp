/*
 * Checks the resource store against a real save store and a HUD row that records its calls as
 * text. Most tests set up a saved record or an interface first, then create the store, because its
 * Awake reads both, and then compare amounts, HUD calls and the stored record. Changes made
 * directly in a test body fall between frames and are written at once; the tests on deferred
 * writing make theirs from a component's update during Step.
 */
#include "economy/resources/resource_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeindex>
#include <utility>

#include "economy/bags/resource_bag.h"
#include "economy/testing/economy_fixture.h"
#include "engine/storage/preferences.h"
#include "engine/testing/engine_fixture.h"
#include "framework/save/o_serializer.h"

namespace {

using economytest::EconomyTest;
using economytest::RecordingCurrencyRow;
using engine::Preferences;

// Adds ways to plant a record before the store wakes and to read back what was saved, either as a
// record or as raw text.
class ResourceControllerTest : public EconomyTest {
protected:
    // Creates the save store alone. Each test makes the resource store itself, after planting
    // whatever its Awake should find.
    void SetUp() override { MakeSaveStore(); }

    // What a fresh read of the save store gives back.
    ResourceControllerSaveData Stored() {
        auto r = saveStore->LoadSaveData<ResourceControllerSaveData>(ResourceController::kSaveId);
        EXPECT_TRUE(r) << "no ResourceData stored";
        return r ? *r.value() : ResourceControllerSaveData{};
    }
    // Call it before MakeResourceStore, since the record is read once, in Awake.
    void Store(std::map<ResourceType, ResourceSaveData> dict) {
        ResourceControllerSaveData record;
        record.ResourceTypesAndAmounts = std::move(dict);
        saveStore->SaveData(ResourceController::kSaveId, record);
    }
    // The raw text lets tests compare two saves exactly; the fallback stands for a key that is not
    // there.
    std::string StoredText() { return Preferences::GetString(ResourceController::kSaveId, "<none>"); }
};

TEST_F(ResourceControllerTest, FirstStartTakesTheStartingAmountsShowsWhatIsHeldAndSaves) {
    // The interface comes before the store, or the HUD calls made during Awake would not be
    // recorded.
    RecordingCurrencyRow* hud = MakeInterface();
    MakeResourceStore({{ResourceType::Money, 50}, {ResourceType::Iron, 0}});

    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Money), 50);
    EXPECT_TRUE(resources->IsDiscovered(ResourceType::Money));
    EXPECT_FALSE(resources->IsDiscovered(ResourceType::Iron));
    // Iron starts at 0, so it gets neither a Show nor a Text call. The order of the calls is part
    // of what is checked: hide, reveal, set the text, then a single sort.
    EXPECT_EQ(hud->calls, (std::vector<std::string>{"Hide", "Show(Money,first)", "Text(Money,50)", "Sort"}));
    const auto stored = Stored().ResourceTypesAndAmounts;
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored.at(ResourceType::Money).amount, 50);
    EXPECT_TRUE(stored.at(ResourceType::Money).isDiscovered);
    // Iron is hidden on the HUD but still belongs in the record.
    EXPECT_EQ(stored.at(ResourceType::Iron).amount, 0);
}

TEST_F(ResourceControllerTest, ALoadedRecordIsKeptAddedToAndPrunedWithoutWriting) {
    // Covers both directions of a changed list: Artifact4 is saved but no longer listed, and Iron,
    // listed below, is not in the record.
    Store({{ResourceType::Money, {7, true}}, {ResourceType::Artifact4, {3, true}}});
    const std::string before = StoredText();
    RecordingCurrencyRow* hud = MakeInterface();
    MakeResourceStore({{ResourceType::Money, 50}, {ResourceType::Iron, 4}});

    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Money), 7) << "a record is never replaced by starting amounts";
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Iron), 4);
    EXPECT_TRUE(resources->IsDiscovered(ResourceType::Iron)) << "a held amount above 0 is discovered when shown";
    EXPECT_FALSE(resources->IsHeld(ResourceType::Artifact4));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Removed => Artifact4"));
    // Money was saved as discovered, so its slot comes back as already known. Iron is new with 4
    // held, so UpdateUI reveals it as a first discovery.
    EXPECT_EQ(hud->calls, (std::vector<std::string>{"Hide", "Show(Money,again)", "Text(Money,7)", "Show(Iron,first)",
                                                    "Text(Iron,4)", "Sort"}));
    EXPECT_EQ(StoredText(), before) << "loading writes nothing";

    // Any change writes the whole record, so one Money pickup is enough to save the pruning and
    // the added Iron too.
    resources->IncreaseResourceAmount(ResourceType::Money, 1);
    const auto stored = Stored().ResourceTypesAndAmounts;
    EXPECT_EQ(stored.count(ResourceType::Artifact4), 0u) << "the shortened record goes out with the next change";
    EXPECT_EQ(stored.at(ResourceType::Iron).amount, 4);
}

TEST_F(ResourceControllerTest, WithoutAnInterfaceManagerAmountsLoadAndFlagsStayAsSaved) {
    // Both types have amounts but are saved as undiscovered. With an interface present, UpdateUI
    // would flag them while the store loads.
    Store({{ResourceType::Money, {7, false}}, {ResourceType::Iron, {5, false}}});
    MakeResourceStore({{ResourceType::Money, 50}, {ResourceType::Iron, 0}});

    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Money), 7);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Iron), 5);
    EXPECT_FALSE(resources->IsDiscovered(ResourceType::Iron));
    // An increase also goes through UpdateUI, which returns early here and leaves the flag unset.
    resources->IncreaseResourceAmount(ResourceType::Iron, 1);
    EXPECT_FALSE(resources->IsDiscovered(ResourceType::Iron));
}

// No frame is running in this test body, so the record can be read back straight after each call.
TEST_F(ResourceControllerTest, ChangesClampRaiseTheAskedAmountAndAreSavedAtOnce) {
    MakeResourceStore();
    std::vector<std::pair<ResourceType, int>> decreased;
    engine::Connection c = resources->ResourceAmountDecreased.Connect(
        [&](ResourceType t, int n) { decreased.emplace_back(t, n); });

    EXPECT_EQ(resources->IncreaseResourceAmount(ResourceType::Iron, 3), 3);
    EXPECT_EQ(Stored().ResourceTypesAndAmounts.at(ResourceType::Iron).amount, 3);
    // Only 3 are held, so the store stops at 0 while the listener below still hears 5.
    EXPECT_EQ(resources->DecreaseResourceAmount(ResourceType::Iron, 5), 0);
    EXPECT_EQ(decreased, (std::vector<std::pair<ResourceType, int>>{{ResourceType::Iron, 5}}));
    EXPECT_EQ(Stored().ResourceTypesAndAmounts.at(ResourceType::Iron).amount, 0);
    // The listener refers to a local vector, so it must be gone before the test body ends.
    resources->ResourceAmountDecreased.Disconnect(c);
}

// Makes the same changes twice from the same start, once between frames and once inside a frame,
// and expects the same stored text from both.
TEST_F(ResourceControllerTest, ManyChangesInOneFrameAreWrittenOnceAtItsEndAsTheSameRecord) {
    struct Change {
        ResourceType type;
        // The sign picks the method: -7 becomes a decrease of 7.
        int amount;  // below 0: a decrease
    };
    struct Case {
        const char* what;
        std::vector<Change> changes;
    };
    const std::vector<Change> twentyPickups(20, Change{ResourceType::Iron, 1});
    // In the mixed case Iron goes up by 2 and then down by 5, so it ends at 0 and not at -3. Its
    // two changes have others between them, which shows that the order is kept.
    const std::vector<Case> cases = {
        {"one pickup", {{ResourceType::Wood, 1}}},
        {"twenty pickups", twentyPickups},
        {"mixed, with a clamp at zero", {{ResourceType::Iron, 2}, {ResourceType::Money, -7}, {ResourceType::Iron, -5},
                                         {ResourceType::Oxygen, 3}, {ResourceType::Wood, 4}}},
    };
    const auto apply = [&](const std::vector<Change>& changes) {
        for (const Change& c : changes)
            if (c.amount >= 0) resources->IncreaseResourceAmount(c.type, c.amount);
            else resources->DecreaseResourceAmount(c.type, -c.amount);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The plain way: the changes between frames, each written at once.
        engine::Engine::Current().DestroyAll();
        // Both runs need empty preferences: a record left behind would be loaded in place of the
        // starting amounts, and the two texts could no longer be compared.
        Preferences::DeleteAll();
        Step();
        MakeSaveStore();
        MakeResourceStore();
        apply(c.changes);
        const std::string immediate = StoredText();

        engine::Engine::Current().DestroyAll();
        Preferences::DeleteAll();
        Step();
        MakeSaveStore();
        MakeResourceStore();
        // The first start has already saved a record, so this is the text that must stay unchanged
        // while the frame runs.
        const std::string start = StoredText();
        // If the changes left the text as it was, the checks below could not tell an early write
        // from none.
        ASSERT_NE(start, immediate);
        std::string inFrame;
        // No amount in the store can be -1 here, so the value shows whether the work ran at all.
        int loadedIron = -1;
        // The work runs during Step, inside a frame, which is what makes the store queue its
        // writes.
        resources->gameObject()->AddComponent<engine::testing::RunInUpdate>()->work = [&] {
            apply(c.changes);
            inFrame = StoredText();
            // Loading while a write is still queued must give the current amount, although the
            // stored text is still the old one.
            loadedIron = Stored().ResourceTypesAndAmounts.at(ResourceType::Iron).amount;
        };
        Step();
        EXPECT_EQ(inFrame, start) << "nothing is written before the frame ends";
        EXPECT_EQ(loadedIron, resources->GetResourceAmount(ResourceType::Iron)) << "a load reads what the store holds";
        EXPECT_EQ(StoredText(), immediate) << "the same stored bytes as writes after every change";
        EXPECT_FALSE(Brindle::SaveManager::SaveManager::HasPendingWrites());
    }
}

// Each case makes a change inside a frame and then does something that could lose the queued
// write. The record must be on disk before the next statement of the same update.
TEST_F(ResourceControllerTest, AChangeIsWrittenAtOnceWhenTheStoreOrTheGameGoesInItsFrame) {
    struct Case {
        const char* what;
        std::function<void(ResourceController&, Brindle::SaveManager::SaveManager&)> then;
    };
    // The first case relies on ResourceController::OnDestroy, which writes the queued record. The
    // others depend on the save store doing so when it goes, when focus is lost or when saving is
    // switched off.
    const std::vector<Case> cases = {
        {"the resource store leaves", [](ResourceController& r, auto&) { engine::Destroy(r.gameObject()); }},
        {"the save store leaves", [](ResourceController&, auto& s) { engine::Destroy(s.gameObject()); }},
        {"focus loss", [](ResourceController&, auto&) { engine::Engine::Current().SetApplicationFocus(false); }},
        {"saving is switched off", [](ResourceController&, auto& s) { s.SetCanSave(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine::Current().DestroyAll();
        // Undoes the focus-loss case, so that the case after it starts with focus again.
        engine::Engine::Current().SetApplicationFocus(true);
        Preferences::DeleteAll();
        Step();
        MakeSaveStore();
        MakeResourceStore();
        int stored = -1;
        resources->gameObject()->AddComponent<engine::testing::RunInUpdate>()->work = [&] {
            resources->IncreaseResourceAmount(ResourceType::Wood, 6);
            // Runs in the same update as the increase, before the end-of-frame write could have
            // happened.
            c.then(*resources, *saveStore);
            // What a second connection sees: only what is flushed to disk.
            engine::PreferenceStore other(dataDir());
            Brindle::SaveManager::Utilities::OSerializer serializer;
            auto record = serializer.Deserialize(other.GetString(ResourceController::kSaveId, "<none>"),
                                                 std::type_index(typeid(ResourceControllerSaveData)));
            // Inside a lambda this ASSERT leaves only the lambda. The amount then stays at -1, and
            // the check after Step fails as well.
            ASSERT_TRUE(record && *record);
            stored = record->As<ResourceControllerSaveData>()->ResourceTypesAndAmounts.at(ResourceType::Wood).amount;
        };
        Step();
        EXPECT_EQ(stored, 6) << "on disk before the frame goes on";
    }
    engine::Engine::Current().SetApplicationFocus(true);
}

TEST_F(ResourceControllerTest, ATypeNotHeldChangesNothingAndWritesNothing) {
    RecordingCurrencyRow* hud = MakeInterface();
    MakeResourceStore();
    // Creating the store has already saved a record, so the key is removed to make any later write
    // visible.
    Preferences::DeleteKey(ResourceController::kSaveId);
    // Drops the calls made while loading, so that the list stays empty unless the changes below
    // reach the HUD.
    hud->calls.clear();

    EXPECT_EQ(resources->IncreaseResourceAmount(ResourceType::Chip, 4), 0);
    EXPECT_EQ(resources->DecreaseResourceAmount(ResourceType::Chip, 4), 0);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Chip), 0);
    EXPECT_FALSE(Preferences::HasKey(ResourceController::kSaveId));
    EXPECT_TRUE(hud->calls.empty());
    // Chip has no info row either, and asking for it gives null and not an empty entry.
    EXPECT_EQ(resources->GetResourceInfo(ResourceType::Chip), nullptr);
}

TEST_F(ResourceControllerTest, WithSavingSwitchedOffNothingIsStored) {
    MakeResourceStore();
    // Removes the record from the first start; after that, a key that is present could only come
    // from the increase.
    Preferences::DeleteKey(ResourceController::kSaveId);
    saveStore->SetCanSave(false);
    resources->IncreaseResourceAmount(ResourceType::Money, 5);
    EXPECT_FALSE(Preferences::HasKey(ResourceController::kSaveId));
    // Switching saving off affects storage alone: 50 and 5 more gives 55 in memory.
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Money), 55);
}

// Going back to 0 changes the text but hides nothing, because the discovered flag is not cleared.
TEST_F(ResourceControllerTest, ASlotOnceShownStaysShownAtZero) {
    RecordingCurrencyRow* hud = MakeInterface();
    MakeResourceStore();
    resources->IncreaseResourceAmount(ResourceType::Wood, 2);
    resources->DecreaseResourceAmount(ResourceType::Wood, 2);
    EXPECT_TRUE(resources->IsDiscovered(ResourceType::Wood));
    EXPECT_EQ(hud->calls.back(), "SortIfChanged(Wood)");
    // The text is the call before the last, since a decrease updates the slot first and then asks
    // for the sort.
    EXPECT_EQ(hud->calls[hud->calls.size() - 2], "Text(Wood,0)");
}

// A quarter of 10, 6 and 14 is 2.5, 1.5 and 3.5, which rounds to 2, 2 and 4. Rounding halves up
// would give 3 for Money, so that entry tells the two rules apart. Wood holds nothing and is still
// listed with 0.
TEST_F(ResourceControllerTest, RevivePenaltyRoundsHalvesToEvenAndListsEveryHeldType) {
    MakeResourceStore({{ResourceType::Money, 10}, {ResourceType::Oxygen, 6}, {ResourceType::Iron, 14},
                       {ResourceType::Wood, 0}});
    const auto losses = resources->LosePercentageOfAllResource();
    EXPECT_EQ(losses, (std::vector<ResourceTypeResourceAmountEntry>{
                          {ResourceType::Money, 2}, {ResourceType::Oxygen, 2}, {ResourceType::Iron, 4},
                          {ResourceType::Wood, 0}}));
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Money), 8);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Iron), 10);
    EXPECT_EQ(Stored().ResourceTypesAndAmounts.at(ResourceType::Iron).amount, 10);
}

TEST_F(ResourceControllerTest, EntriesByTypesKeepTheGivenOrderAndSkipEmptyTypes) {
    MakeResourceStore({{ResourceType::Money, 10}, {ResourceType::Iron, 3}, {ResourceType::Wood, 0}});
    // Iron is asked for before Money although the store lists Money first, so the result shows
    // which order is followed. Wood is held at 0 and Chip is not held; both are left out.
    const auto entries = resources->GetResourceTypeAmountEntryByTypes(
        {ResourceType::Iron, ResourceType::Wood, ResourceType::Chip, ResourceType::Money});
    EXPECT_EQ(entries, (std::vector<ResourceTypeResourceAmountEntry>{{ResourceType::Iron, 3}, {ResourceType::Money, 10}}));
}

TEST_F(ResourceControllerTest, ACostIsHeldOnlyInFullAndPaysTheBagOnlyForBagSpaceTypes) {
    MakeResourceStore({{ResourceType::Money, 30}, {ResourceType::Iron, 6}, {ResourceType::Wood, 0}});
    // Against 30 Money and 6 Iron this cost is covered and leaves 10 and 2. The next check asks
    // for 7 Iron, one too many, and fails although the Money is there.
    const ResourceTypesAndAmounts cost{{{ResourceType::Money, 20}, {ResourceType::Iron, 4}}};
    EXPECT_TRUE(resources->HoldsAll(cost));
    EXPECT_FALSE(resources->HoldsAll(ResourceTypesAndAmounts{{{ResourceType::Money, 20}, {ResourceType::Iron, 7}}}));
    EXPECT_FALSE(resources->HoldsAll(ResourceTypesAndAmounts{{{ResourceType::Wood, 1}}}));
    EXPECT_TRUE(resources->HoldsAll(ResourceTypesAndAmounts{}));

    economytest::CollectorParts payer = MakeCollector("Payer", {0, 0, 0});
    // The bag is filled by hand because it keeps its own count; the 6 Iron in the store do not
    // appear in it by themselves.
    payer.bag->ChangeCurrentAmount(ResourceType::Iron, 6);
    resources->Pay(cost, payer.bag);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Money), 10);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Iron), 2);
    EXPECT_EQ(payer.bag->GetResourceAmount(ResourceType::Iron), 2);
    EXPECT_EQ(payer.bag->GetResourceAmount(ResourceType::Money), 0) << "money takes no bag space";

    // Takes the last 2 Iron from the store; the bag from the earlier payment keeps its 2.
    resources->Pay(ResourceTypesAndAmounts{{{ResourceType::Iron, 2}}}, nullptr);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Iron), 0);
    EXPECT_EQ(payer.bag->GetResourceAmount(ResourceType::Iron), 2) << "no payer given: only the store pays";
}

TEST_F(ResourceControllerTest, ASecondStoreRemovesItselfAndTheFirstStaysInCharge) {
    ResourceController* first = MakeResourceStore();
    // Created inactive so that its resources can be set before Awake runs; activating it below is
    // what wakes it.
    engine::GameObject* secondObject = engine::GameObject::Create("Second", nullptr, false);
    secondObject->AddComponent<ResourceController>()->resources = {{ResourceType::Money, 999}};
    secondObject->SetActive(true);
    EXPECT_EQ(ResourceController::Instance(), first);
    EXPECT_TRUE(secondObject->IsDestroyed());
    // The second store returns from Awake before it reads its list, so its 999 reaches neither the
    // first store nor the record.
    EXPECT_EQ(first->GetResourceAmount(ResourceType::Money), 50);
}

// The store stays usable after the error: the first row's amount is kept and the repeated row is
// not taken.
TEST_F(ResourceControllerTest, ADuplicateRowIsAConfigurationError) {
    MakeResourceStore({{ResourceType::Money, 1}, {ResourceType::Money, 2}});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ResourceController: resource Money listed twice"));
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Money), 1);
}

}  // namespace
