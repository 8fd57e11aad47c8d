/*
 * Drives the controller through bus events, stepped time and the save store, and also checks the
 * mount rules, duration comparison, description text and the flying item. The fixture sets up a
 * catalogue of templates; MakeController then starts a controller and steps until its record has
 * loaded. A journal on the bus notes activations and expiries in one sequence, so tests can check
 * their order as well as their number. Several tests delete the stored key before an action, so
 * that a record found afterwards proves that the action wrote it.
 */
#include "progression/powerups/power_ups_controller.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/time.h"
#include "engine/storage/preferences.h"
#include "framework/pool/pool_manager.h"
#include "progression/powerups/power_up_mounts.h"
#include "progression/powerups/power_up_visual_item.h"
#include "progression/powerups/power_ups_data_manager.h"
#include "progression/testing/progression_fixture.h"

namespace {

using progression::testing::BusSpy;

// Ids heard on PowerUpActivated and PowerUpExpired, in one journal.
struct PowerUpJournal {
    PowerUpJournal() {
        Brindle::EventManager::Get<PowerUpActivated>().AddListener(this, &PowerUpJournal::Activated);
        Brindle::EventManager::Get<PowerUpExpired>().AddListener(this, &PowerUpJournal::Expired);
    }
    // The bus must not go on calling a journal that no longer exists.
    ~PowerUpJournal() {
        Brindle::EventManager::Get<PowerUpActivated>().RemoveListener(this, &PowerUpJournal::Activated);
        Brindle::EventManager::Get<PowerUpExpired>().RemoveListener(this, &PowerUpJournal::Expired);
    }
    // Turned into text during the event, while the power-up can still be read. The sign tells the
    // two events apart, as in "+LaserPower" and "-LaserPower".
    void Activated(engine::Ref<PowerUp> p) { lines.push_back("+" + std::string(engine::EnumName(p->GetPowerUpID()))); }
    void Expired(engine::Ref<PowerUp> p) { lines.push_back("-" + std::string(engine::EnumName(p->GetPowerUpID()))); }
    std::vector<std::string> lines;
};

struct CatalogueRow {
    PowerUpID id;
    float duration;
};

class PowerUpsControllerTest : public progression::testing::ProgressionTest {
protected:
    // IncreaseResourceBagCapacity75 gets 0 and so serves as the one-shot.
    // IncreaseBagCapacityChangeBag is left out on purpose, as the id with no record.
    PowerUpsControllerTest() {
        MakeCatalogue({{PowerUpID::UnlimitedBagCapacity, 60},
                       {PowerUpID::LaserPower, 30},
                       {PowerUpID::MountDino1, 60},
                       {PowerUpID::IncreaseResourceBagCapacity75, 0},
                       {PowerUpID::GoldenPickaxe, 45},
                       {PowerUpID::HoverBoard, 60}});
    }
    // The time scale outlives a test, so it is put back here even when a test that changed it
    // stops early.
    ~PowerUpsControllerTest() override { engine::Time::SetTimeScale(1.0f); }

    void MakeCatalogue(const std::vector<CatalogueRow>& rows) {
        if (!_templates) _templates = engine::GameObject::Create("Templates", nullptr, false);
        engine::GameObject* go = engine::GameObject::Create("Catalogue", nullptr, false);
        catalogue = go->AddComponent<PowerUpsDataManager>();
        for (const CatalogueRow& row : rows) {
            // Kept like loaded templates: active themselves, under an inactive holder.
            engine::GameObject* t = engine::GameObject::Create(std::string(engine::EnumName(row.id)), _templates->transform());
            t->AddComponent<PowerUp>()->powerUpID = row.id;
            PowerUpIDPowerUpDataEntry entry;
            entry.powerUpID = row.id;
            entry.powerUpData->duration = row.duration;
            entry.powerUpData->powerUpPrefab = t;
            catalogue->powerUpIDInfoEntries.push_back(entry);
        }
        // Switched on last, with the rows in place. On an active object the component would wake
        // as it was added, before it had any rows.
        go->SetActive(true);
    }
    // A controller whose record has loaded (0.1 s after it starts).
    PowerUpsController* MakeController() {
        engine::GameObject* go = engine::GameObject::Create("PowerUps");
        controller = go->AddComponent<PowerUpsController>();
        // Tests need the record, since before it loads a save does nothing and an activated id is
        // refused. The 0.5 s limit leaves room beyond the 0.1 s delay.
        EXPECT_TRUE(StepUntil([this] { return controller->IsSaveDataLoaded(); }, 0.5f));
        return controller;
    }
    // Leaves controller null, so a test has to make another one before it uses Remaining or
    // PowerUpObjects.
    void Restart() {
        Step();
        ProgressionTest::Restart({controller->gameObject()});
        controller = nullptr;
    }
    static void Grant(PowerUpID id, float duration) {
        Brindle::EventManager::Get<PowerUpCollected>().Execute(id, duration);
    }
    // Null when the key has been deleted and nothing has written it since.
    std::shared_ptr<PowerUpsSaveData> Stored() {
        return Store()->LoadSaveData<PowerUpsSaveData>("PowerUpsSaveData").value();
    }
    // A missing record and an empty list both give an empty result; a test that must tell them
    // apart asks Stored().
    std::vector<PowerUpID> StoredIds() {
        std::vector<PowerUpID> out;
        if (auto s = Stored())
            for (const auto& e : s->PowerUpSaveData) out.push_back(e->powerUpID);
        return out;
    }
    // -1 marks an id that is not running, as the grant table expects for a one-shot and for an id
    // without a record.
    float Remaining(PowerUpID id) const {
        const PowerUp* p = controller->GetActivePowerUp(id);
        return p ? p->RemainingDuration() : -1.0f;
    }
    // Power-ups are made as children of the controller, so this also finds objects that the
    // controller's list no longer shows.
    int PowerUpObjects() const { return controller->transform()->childCount(); }

    PowerUpsDataManager* catalogue = nullptr;
    PowerUpsController* controller = nullptr;
    // Lives as long as the fixture and so hears every controller a test makes; tests clear its
    // lines where earlier events would get in the way.
    PowerUpJournal journal;

private:
    engine::GameObject* _templates = nullptr;
};

TEST_F(PowerUpsControllerTest, GrantsStartExtendOrRestartAPowerUp) {
    struct Row {
        const char* what;
        PowerUpID id;
        float first, second;  // the second grant after 20 s; < 0 for none
        float remaining;      // left just after the grants
        std::vector<std::string> heard;
        bool active;
    };
    // The rows with a second grant still expect a single "+" line, as a running power-up is
    // changed without an event. In the extending row MountDino1 has 40 s left after 20, and 30
    // more make 70.
    const Row rows[] = {
        {"new", PowerUpID::LaserPower, 30, -1, 30, {"+LaserPower"}, true},
        {"0 takes the catalogue's", PowerUpID::GoldenPickaxe, 0, -1, 45, {"+GoldenPickaxe"}, true},
        {"own length again restarts", PowerUpID::UnlimitedBagCapacity, 60, 60, 60, {"+UnlimitedBagCapacity"}, true},
        {"another length extends", PowerUpID::MountDino1, 60, 30, 70, {"+MountDino1"}, true},
        {"a one-shot", PowerUpID::IncreaseResourceBagCapacity75, 0, -1, -1, {"+IncreaseResourceBagCapacity75"}, false},
        {"no catalogue record", PowerUpID::IncreaseBagCapacityChangeBag, 10, -1, -1, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        MakeController();
        journal.lines.clear();
        Grant(row.id, row.first);
        if (row.second >= 0) {
            RunSeconds(20.0f);
            Grant(row.id, row.second);
        }
        EXPECT_EQ(journal.lines, row.heard);
        EXPECT_EQ(controller->IsPowerUpActive(row.id), row.active);
        EXPECT_EQ(controller->IsAnyPowerUpActive(), row.active);
        EXPECT_NEAR(Remaining(row.id), row.remaining, 0.05f);
        // One frame passes before the children are counted, giving a destroyed one-shot time to
        // leave its parent.
        Step();
        EXPECT_EQ(PowerUpObjects(), row.active ? 1 : 0) << "a one-shot leaves nothing behind";
        // Called by hand, because a grant does not write the running list itself.
        controller->SaveActivePowerUps();
        EXPECT_EQ(StoredIds(), row.active ? std::vector<PowerUpID>{row.id} : std::vector<PowerUpID>{});
        Restart();
        // The record lives in the preferences, so without this the next row's controller would
        // load this row's power-up.
        engine::Preferences::DeleteAll();
    }
}

TEST_F(PowerUpsControllerTest, AnExtendedPowerUpRunsItsWholeTimeThenExpiresOnce) {
    MakeController();
    Grant(PowerUpID::MountDino1, 60);
    RunSeconds(20.0f);
    Grant(PowerUpID::MountDino1, 30);
    // 20 + 69.8 = 89.8 s, just short of the 90; the 0.4 s that follow cross it.
    RunSeconds(69.8f);
    EXPECT_TRUE(controller->IsPowerUpActive(PowerUpID::MountDino1)) << "90 s in all";
    RunSeconds(0.4f);
    EXPECT_FALSE(controller->IsPowerUpActive(PowerUpID::MountDino1));
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"+MountDino1", "-MountDino1"}));
    EXPECT_TRUE(StoredIds().empty()) << "the expiry saved";
}

TEST_F(PowerUpsControllerTest, APowerUpExpiresOnTheFrameItsTimerReachesItsDuration) {
    MakeController();
    // 0.25 and 0.0625 are exact in binary, so no rounding blurs the limit. Three frames give
    // 0.1875 and the fourth gives 0.25, which must already count as expired.
    Grant(PowerUpID::LaserPower, 0.25f);
    const float dt = 0.0625f;  // four frames make exactly 0.25
    Step(3, dt);
    EXPECT_TRUE(controller->IsPowerUpActive(PowerUpID::LaserPower));
    Step(1, dt);
    EXPECT_FALSE(controller->IsPowerUpActive(PowerUpID::LaserPower));
    EXPECT_EQ(journal.lines.back(), "-LaserPower");
}

TEST_F(PowerUpsControllerTest, TimeRunsOnTheScaledClock) {
    MakeController();
    Grant(PowerUpID::LaserPower, 30);
    engine::Time::SetTimeScale(0.5f);
    // Ten seconds at half speed advance the timer by 5, leaving 25 of 30.
    RunSeconds(10.0f);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_NEAR(Remaining(PowerUpID::LaserPower), 25.0f, 0.1f);
}

TEST_F(PowerUpsControllerTest, ExpireAllEndsTheLatestFirstAndSavesAnEmptyList) {
    MakeController();
    Grant(PowerUpID::UnlimitedBagCapacity, 60);
    Grant(PowerUpID::LaserPower, 30);
    Grant(PowerUpID::HoverBoard, 60);
    // Saved while three run, so the empty list read later shows that the record was overwritten
    // and not simply left unfilled.
    controller->SaveActivePowerUps();
    ASSERT_EQ(StoredIds().size(), 3u);
    journal.lines.clear();

    controller->ExpireAllActivePowerUps();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"-HoverBoard", "-LaserPower", "-UnlimitedBagCapacity"}));
    EXPECT_FALSE(controller->IsAnyPowerUpActive());
    EXPECT_TRUE(StoredIds().empty());
    // Two more frames give a second expiry the chance to show up in the journal.
    Step(2);
    EXPECT_EQ(PowerUpObjects(), 0);
    EXPECT_EQ(journal.lines.size(), 3u) << "nothing expires twice";

    // With the key gone, a record found below can come from nothing but the second
    // ExpireAllActivePowerUps.
    engine::Preferences::DeleteKey("PowerUpsSaveData");
    controller->ExpireAllActivePowerUps();
    EXPECT_TRUE(Stored()) << "with none running it still writes the record";
}

TEST_F(PowerUpsControllerTest, RunningPowerUpsComeBackAfterARestartWithTheTimeTheyHadLeft) {
    MakeController();
    Grant(PowerUpID::UnlimitedBagCapacity, 60);
    Grant(PowerUpID::LaserPower, 30);
    Grant(PowerUpID::GoldenPickaxe, 45);
    RunSeconds(10.0f);
    // Stretch the numbers to the cases a restart must keep apart.
    controller->GetActivePowerUp(PowerUpID::UnlimitedBagCapacity)->ResetTimer();
    RunSeconds(50.0f);  // pickaxe: 60 of 45 is past; laser expired at 30
    // Losing focus saves at once, without waiting for the 30 s timer.
    controller->OnApplicationFocus(false);
    const auto stored = Stored();
    ASSERT_TRUE(stored);
    Restart();

    // The stored record, edited as an older game might have left it: a pickaxe past its time, an id the
    // catalogue no longer knows, and a running time of 0 that falls back to the catalogue.
    stored->PowerUpSaveData.clear();
    // The last argument is the time already run, not the time left: 60 and 50 leave 10, while 45
    // and 45 leave nothing.
    auto entry = [](PowerUpID id, float duration, float timer) {
        auto e = std::make_shared<PowerUpSaveData>();
        e->powerUpID = id;
        e->duration = duration;
        e->timerValue = timer;
        return e;
    };
    stored->PowerUpSaveData = {entry(PowerUpID::UnlimitedBagCapacity, 60, 50),
                               entry(PowerUpID::GoldenPickaxe, 45, 45),
                               entry(PowerUpID::IncreaseBagCapacityChangeBag, 60, 1),
                               entry(PowerUpID::HoverBoard, 0, 20)};
    // Written while there is no controller, so nothing can overwrite the edited record before it
    // is loaded.
    Store()->SaveData("PowerUpsSaveData", stored);
    journal.lines.clear();

    // Built without MakeController, which would step past the very delay that is checked here.
    engine::GameObject* go = engine::GameObject::Create("PowerUps");
    controller = go->AddComponent<PowerUpsController>();
    EXPECT_FALSE(controller->IsPowerUpActive(PowerUpID::UnlimitedBagCapacity)) << "the record waits 0.1 s";
    RunSeconds(0.05f);
    EXPECT_TRUE(journal.lines.empty());
    ASSERT_TRUE(StepUntil([this] { return controller->IsSaveDataLoaded(); }, 0.2f));
    // The stored order is kept. The spent pickaxe is announced like the others, and the unknown id
    // leaves no line.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"+UnlimitedBagCapacity", "+GoldenPickaxe", "+HoverBoard"}));
    // The tolerance is far smaller than a frame, so a timer that had run on after the load would
    // fail here.
    EXPECT_NEAR(Remaining(PowerUpID::UnlimitedBagCapacity), 10.0f, 1e-4f);
    EXPECT_NEAR(Remaining(PowerUpID::HoverBoard), 40.0f, 1e-4f) << "the catalogue's 60";
    Step();
    EXPECT_EQ(journal.lines.back(), "-GoldenPickaxe") << "a spent power-up expires on its first frame";
    // The pickaxe's expiry made this save, which rebuilt the list from what still runs.
    EXPECT_EQ(StoredIds(), (std::vector<PowerUpID>{PowerUpID::UnlimitedBagCapacity, PowerUpID::HoverBoard}))
        << "the unknown id is gone at the next save";
    RunSeconds(10.1f);
    EXPECT_FALSE(controller->IsPowerUpActive(PowerUpID::UnlimitedBagCapacity));
}

TEST_F(PowerUpsControllerTest, SavesEveryThirtySecondsWhileAnythingRuns) {
    MakeController();
    Grant(PowerUpID::UnlimitedBagCapacity, 60);
    // Removes anything written so far, so the first record to appear must come from the timer.
    engine::Preferences::DeleteKey("PowerUpsSaveData");
    RunSeconds(29.5f);
    EXPECT_FALSE(Stored());
    RunSeconds(1.0f);
    ASSERT_TRUE(Stored());
    // The saved timer reads about 30 although 30.5 s have run, which places the save at the
    // interval and not at the moment of reading.
    EXPECT_NEAR(Stored()->PowerUpSaveData.at(0)->timerValue, 30.0f, 0.05f);
}

TEST_F(PowerUpsControllerTest, ActivatedIdsAreKeptOnceEachAndSaved) {
    // Built by hand so that the first id arrives before the record has loaded.
    engine::GameObject* go = engine::GameObject::Create("PowerUps");
    controller = go->AddComponent<PowerUpsController>();
    controller->AddActivatedPowerUpId(PowerUpID::LaserPower);
    EXPECT_FALSE(controller->IsPowerUpActivated(PowerUpID::LaserPower)) << "before the record: not recorded";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "PowerUpsController => LaserPower granted before"));
    ASSERT_TRUE(StepUntil([this] { return controller->IsSaveDataLoaded(); }, 0.5f));

    controller->AddActivatedPowerUpId(PowerUpID::HoverBoard);
    // The earlier refusal left no trace, so LaserPower is accepted now as a new id, after
    // HoverBoard.
    controller->AddActivatedPowerUpId(PowerUpID::LaserPower);
    engine::Preferences::DeleteKey("PowerUpsSaveData");
    controller->AddActivatedPowerUpId(PowerUpID::HoverBoard);
    EXPECT_FALSE(Stored()) << "a known id writes nothing";
    controller->AddActivatedPowerUpId(PowerUpID::MountDino1);
    ASSERT_TRUE(Stored());
    // The repeated HoverBoard was neither added nor moved. The ids from before the deletion are
    // back because the controller writes its whole record from memory.
    EXPECT_EQ(Stored()->ActivatedPowerUpIds,
              (std::vector<PowerUpID>{PowerUpID::HoverBoard, PowerUpID::LaserPower, PowerUpID::MountDino1}));
    EXPECT_TRUE(controller->IsPowerUpActivated(PowerUpID::MountDino1));
    EXPECT_FALSE(controller->IsPowerUpActivated(PowerUpID::GoldenPickaxe));

    Restart();
    MakeController();
    // This controller was not told of LaserPower, so the answer comes from the store.
    EXPECT_TRUE(controller->IsPowerUpActivated(PowerUpID::LaserPower));
}

TEST_F(PowerUpsControllerTest, OverlappingMountsDismountOnlyFromTheirOwnMount) {
    // The hover board runs out while the dino granted after it is ridden.
    MakeController();
    Grant(PowerUpID::HoverBoard, 10);
    RunSeconds(2.0f);
    Grant(PowerUpID::MountDino1, 60);
    // There is no player in this test; the variable holds the mount that the latest grant would
    // put one on.
    MountType ridden = MountOfPowerUp(PowerUpID::MountDino1);
    // 2 + 8.5 = 10.5 s takes the hover board past its 10, while the dino has about 51.5 of its 60
    // left.
    RunSeconds(8.5f);
    ASSERT_EQ(journal.lines, (std::vector<std::string>{"+HoverBoard", "+MountDino1", "-HoverBoard"}));
    EXPECT_FALSE(DismountsOnExpiry(PowerUpID::HoverBoard, ridden)) << "the dino stays";
    EXPECT_TRUE(DismountsOnExpiry(PowerUpID::MountDino1, ridden));

    struct Row {
        PowerUpID expired;
        MountType ridden;
        bool dismounts;
    };
    // LaserPower with None is the case where both sides are None, which must not count as a match.
    // GoldenPickaxe on Dino1 shows that an expiry without a mount leaves a ride alone.
    const Row rows[] = {
        {PowerUpID::HoverBoard, MountType::MotorBike, true},  {PowerUpID::HoverBoard, MountType::Dino1, false},
        {PowerUpID::MountDino1, MountType::Dino1, true},      {PowerUpID::MountDino1, MountType::MotorBike, false},
        {PowerUpID::MountDino1, MountType::None, false},      {PowerUpID::LaserPower, MountType::None, false},
        {PowerUpID::GoldenPickaxe, MountType::Dino1, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(DismountsOnExpiry(row.expired, row.ridden), row.dismounts)
            << engine::EnumName(row.expired) << " on " << engine::EnumName(row.ridden);
    EXPECT_EQ(MountOfPowerUp(PowerUpID::HoverBoard), MountType::MotorBike);
    EXPECT_EQ(MountOfPowerUp(PowerUpID::UnlimitedBagCapacity), MountType::None);
}

TEST_F(PowerUpsControllerTest, AMissingCatalogueOrTemplateOnlyLogs) {
    MakeController();
    // Entry 0 is UnlimitedBagCapacity, the first row the fixture passes to MakeCatalogue.
    catalogue->powerUpIDInfoEntries[0].powerUpData->powerUpPrefab = {};
    Grant(PowerUpID::UnlimitedBagCapacity, 60);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "PowerUpsController => the record of UnlimitedBagCapacity has no template"));
    engine::Destroy(catalogue->gameObject());
    // A frame passes so that the catalogue is gone before the next grant looks for it.
    Step();
    Grant(PowerUpID::LaserPower, 30);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "PowerUpsController => no power-up catalogue for LaserPower"));
    // In both cases creation failed before PowerUpActivated was raised.
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_FALSE(controller->IsAnyPowerUpActive());
}

TEST_F(PowerUpsControllerTest, OneControllerAndOneCatalogueServeAndADisabledControllerHearsNoGrant) {
    MakeController();
    engine::GameObject* second = engine::GameObject::Create("More PowerUps");
    second->AddComponent<PowerUpsController>();
    // On an active object the component wakes as it is added, so the rejection shows without a
    // step.
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_EQ(PowerUpsController::Instance(), controller);
    engine::GameObject* otherCatalogue = engine::GameObject::Create("More Catalogue");
    otherCatalogue->AddComponent<PowerUpsDataManager>();
    EXPECT_TRUE(otherCatalogue->IsDestroyed());
    EXPECT_EQ(PowerUpsDataManager::Instance(), catalogue);
    Step();

    // Disabling removes the listeners, and the grant missed meanwhile is not made up for when the
    // controller is enabled again.
    controller->SetEnabled(false);
    Grant(PowerUpID::LaserPower, 30);
    EXPECT_FALSE(controller->IsPowerUpActive(PowerUpID::LaserPower));
    controller->SetEnabled(true);
    Grant(PowerUpID::LaserPower, 30);
    EXPECT_TRUE(controller->IsPowerUpActive(PowerUpID::LaserPower));
    // A single line also shows that the rejected second controller did not answer the grant.
    EXPECT_EQ(journal.lines, std::vector<std::string>{"+LaserPower"}) << "heard once, not twice";
}

TEST(PowerUpDurations, CompareWithinAMillionthAndAFloorNearZero) {
    EXPECT_TRUE(PowerUpDurationsEqual(60.0f, 60.0f));
    EXPECT_TRUE(PowerUpDurationsEqual(60.0f, 60.000001f));
    // A millionth of 60 is 0.00006, well under this gap of 0.001, so such a grant would extend the
    // power-up rather than restart it.
    EXPECT_FALSE(PowerUpDurationsEqual(60.0f, 60.001f));
    EXPECT_FALSE(PowerUpDurationsEqual(30.0f, 60.0f));
    EXPECT_TRUE(PowerUpDurationsEqual(0.0f, 0.0f));
    // The floor near zero has to lie below 1e-30 for these two to differ.
    EXPECT_FALSE(PowerUpDurationsEqual(0.0f, 1e-30f));
}

TEST(PowerUpData, DescriptionsFillTheirPlaceholder) {
    struct Row {
        const char* text;
        float duration;
        int value;
        const char* expected;
    };
    // Whole numbers print without decimals and 7.5 keeps its own, and a repeated placeholder is
    // filled each time. With a duration of 60 the {value} text stays even though the value is 5;
    // with duration 0 it is filled, unless the value is 0 as well.
    const Row rows[] = {
        {"Lasts {duration}", 60, 0, "Lasts 60 SEC."},
        {"Lasts {duration}, {duration}", 7.5f, 3, "Lasts 7.5 SEC., 7.5 SEC."},
        {"+{value} capacity", 0, 5, "+5 capacity"},
        {"+{value} for {duration}", 60, 5, "+{value} for 60 SEC."},
        {"+{value}", 0, 0, "+{value}"},
        {"Permanent", -1, 0, "Permanent"},
    };
    for (const Row& row : rows) {
        PowerUpData data;
        data.description = row.text;
        data.duration = row.duration;
        data.value = row.value;
        EXPECT_EQ(data.GetDescription(), row.expected);
    }
}

// Uses the base fixture directly, as the item needs neither a controller nor a catalogue.
class PowerUpVisualItemTest : public progression::testing::ProgressionTest {};

TEST_F(PowerUpVisualItemTest, FliesIntoItsTargetAndBurstsIntoTheCollectParticle) {
    engine::GameObject* templates = engine::GameObject::Create("Templates", nullptr, false);
    engine::GameObject* particle = engine::GameObject::Create("Particle", templates->transform());
    engine::GameObject* pools = engine::GameObject::Create("Pools", nullptr, false);
    auto* poolManager = pools->AddComponent<Brindle::PoolManager::PoolManager>();
    Brindle::PoolManager::ObjectPool pool;
    pool.objectTemplate = particle;
    // With a single instance, taking it leaves no passive ones, which is what the count at the end
    // checks.
    pool.maximumInstances = 1;
    pool.poolType = Brindle::PoolManager::Pools::Types::PowerUpItemCollectParticle;
    poolManager->pools.push_back(pool);
    // Switched on once the pool is in the list, the same order as for the catalogue.
    pools->SetActive(true);

    engine::GameObject* target = engine::GameObject::Create("Player");
    target->transform()->SetPosition({0, 0, 6});
    engine::GameObject* go = engine::GameObject::Create("Item");
    auto* item = go->AddComponent<PowerUpVisualItem>();
    item->Initialize(target->transform());
    // Becomes false when the item is destroyed, which ends the loop below.
    engine::Ref<engine::GameObject> itemObject(go);
    const float dt = 1.0f / 60.0f;
    int frames = 0;
    // 120 frames are 2 s, far more than the flight needs, so an item that does not arrive fails
    // the test instead of hanging it.
    while (itemObject && frames < 120) {
        const engine::Vector3 before = go->transform()->position();
        Step(1, dt);
        ++frames;
        // On the frame of arrival the item is gone, so its position is not read. On the others a
        // step is at most 20 / 60, about a third of a unit.
        if (itemObject) {
            EXPECT_LE(engine::Vector3::Distance(before, go->transform()->position()), 20.0f * dt + 1e-4f);
        }
    }
    EXPECT_FALSE(itemObject);
    // From the origin to (0, 1, 6) is the square root of 37, about 6.08 units; at 20 a second that
    // takes about 0.3 s, or 18 frames.
    EXPECT_NEAR(frames, 6.08f * 60.0f / 20.0f, 2.0f) << "20 units a second to 1 above the target";
    const auto* particles = poolManager->GetObjectPool(Brindle::PoolManager::Pools::Types::PowerUpItemCollectParticle);
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->PassiveCount(), 0u) << "the particle was taken from its pool";

    engine::GameObject* lonely = engine::GameObject::Create("Lonely");
    lonely->AddComponent<PowerUpVisualItem>()->Initialize(nullptr);
    // Initialize destroys the object before it returns, so no frame has to pass.
    EXPECT_TRUE(lonely->IsDestroyed()) << "nothing to fly to";
}

}  // namespace
