/*
 * Covers the two controllers around the stored game record. The version check is tried first as a
 * plain rule over a table of versions, then through waking in a scene, then with a store that
 * cannot open. The record tests change values through the controller and read them back through
 * the save store, so they prove what was written and not just what is in memory.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/platform.h"
#include "engine/testing/log_capture.h"
#include "engine/storage/preferences.h"
#include "framework/save/save_manager.h"
#include "world/records/game_save_check_controller.h"
#include "world/records/game_save_data_controller.h"
#include "world/testing/world_fixture.h"

namespace {

using engine::Preferences;

class GameSaveCheckControllerTest : public world::testing::WorldTest {};

struct VersionCase {
    const char* name;
    std::optional<std::string> stored;  // nothing: no "appVersion" preference
    std::string current;
    std::vector<std::string> listed;
    bool wiped;
};

TEST_F(GameSaveCheckControllerTest, TheStoredVersionDecidesWhetherRecordsAreKept) {
    // The stored version is compared with the current one first, and only if they differ is it
    // looked up in the list. So stored 1.2.0 survives although 1.2.0 is listed, while stored 1.0.0
    // is wiped on the way to 1.2.0. Stored 1.0 does not match the listed 1.0.0.
    const std::vector<VersionCase> cases = {
        {"fresh install", std::nullopt, "1.2.0", {}, true},
        {"same build", "1.2.0", "1.2.0", {"1.0.0"}, false},
        {"update from an unlisted version", "1.1.0", "1.2.0", {"1.0.0"}, false},
        {"update from a listed version", "1.0.0", "1.2.0", {"1.0.0"}, true},
        // A build that lists its own version cleared once, when it was installed over the old one.
        {"a listed build started again", "1.2.0", "1.2.0", {"1.2.0"}, false},
        {"listing compares whole texts", "1.0", "1.2.0", {"1.0.0"}, false},
        {"downgrade to an older build", "1.3.0", "1.2.0", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row starts from an empty store, so the version left by the row before cannot
        // decide this one.
        Preferences::DeleteAll();
        // A marker in place of a real record; it disappears only if the rule clears the
        // preferences.
        Preferences::SetString("GameSaveData", "kept?");
        if (c.stored) Preferences::SetString(GameSaveCheckController::kAppVersionKey, *c.stored);
        const bool cleared = GameSaveCheckController::CheckAppVersion(c.current, c.listed);
        EXPECT_EQ(cleared, c.wiped);
        EXPECT_EQ(Preferences::HasKey("GameSaveData"), !c.wiped);
        // Holds for every row, since a wipe removes the version key too and the rule has to write
        // it again afterwards.
        EXPECT_EQ(Preferences::GetString(GameSaveCheckController::kAppVersionKey), c.current);
    }
}

TEST_F(GameSaveCheckControllerTest, TheCheckRunsWhenItWakesBeforeTheRecordsAreRead) {
    engine::Platform::SetVersion("2.0.0");
    Preferences::SetString(GameSaveCheckController::kAppVersionKey, "1.0.0");
    Preferences::SetString("GameSaveData", "old");
    // Inactive at first, so the version list is filled in before SetActive wakes the component and
    // runs the check.
    auto* go = engine::GameObject::Create("Version Check", nullptr, false);
    go->AddComponent<GameSaveCheckController>()->appVersionsForClearSaveData = {"1.0.0"};
    go->SetActive(true);
    EXPECT_FALSE(Preferences::HasKey("GameSaveData"));
    EXPECT_EQ(Preferences::GetString(GameSaveCheckController::kAppVersionKey), "2.0.0");
    // Wakes ahead of the save store, so a store in the same scene never sees the old records.
    EXPECT_LT(GameSaveCheckController::kExecutionOrder, Brindle::SaveManager::SaveManager::kExecutionOrder);
}

TEST(GameSaveCheckControllerNoStore, AStoreThatCannotOpenIsReportedAndTheGameGoesOn) {
    // The engine is made by hand here, without the fixture, so that the preferences have nowhere
    // to be stored.
    engine::Engine e;  // no data folder
    engine::testing::LogCapture log;
    auto* go = engine::GameObject::Create("Version Check", nullptr, false);
    go->AddComponent<GameSaveCheckController>();
    // Awake catches the preferences error and logs it; if it escaped, activating the object would
    // throw.
    EXPECT_NO_THROW(go->SetActive(true));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The stored version could not be checked"));
}

class GameSaveDataControllerTest : public world::testing::WorldTest {
protected:
    // The record as a new controller would read it from the store.
    GameSaveData Stored() {
        auto loaded = Brindle::SaveManager::SaveManager::Instance()->LoadSaveData<GameSaveData>("GameSaveData");
        return loaded ? *loaded : GameSaveData{};
    }
};

TEST_F(GameSaveDataControllerTest, EverySetterWritesTheRecordAtOnce) {
    MakeSaveStore();
    GameSaveDataController* records = MakeGameRecords();
    EXPECT_FALSE(Preferences::HasKey("GameSaveData"));  // defaults are not written until a change

    records->SetApplicationFirstEnterTime();
    EXPECT_EQ(Stored().applicationFirstEnterTime, clock.Now());
    records->IncreaseTotalPlayTime(12.5f);
    records->IncreaseTotalPlayTime(0.5f);
    EXPECT_FLOAT_EQ(Stored().totalPlayTime, 13.0f);
    records->AddPtEventToSavedPtEvents(PTEvent::PT600Sec);
    records->AddPtEventToSavedPtEvents(PTEvent::PT600Sec);
    // The same event added twice is stored twice, because the setter appends without looking for
    // it.
    EXPECT_EQ(Stored().sentPtEvents, (std::vector<PTEvent>{PTEvent::PT600Sec, PTEvent::PT600Sec}));
    EXPECT_TRUE(records->IsPtEventSent(PTEvent::PT600Sec));
    EXPECT_FALSE(records->IsPtEventSent(PTEvent::PT180Sec));
    records->SetHapticActive(false);
    EXPECT_FALSE(Stored().isHapticActive);
    records->SetPlanetSelectionPanelFirstTimeOpened();
    EXPECT_TRUE(Stored().isPlanetSelectionPanelFirstTimeOpened);
    records->SetRateUsShown();
    EXPECT_TRUE(Stored().rateUsShown);
    records->IncreaseCollectedBagCapacityPowerUpAmount();
    EXPECT_EQ(Stored().collectedBagCapacityOffer, 1);
    // Compares whole records, which also covers the fields that have no check of their own above.
    EXPECT_EQ(Stored(), records->gameSaveData());
}

TEST_F(GameSaveDataControllerTest, ARecordReadsBackWithUnsetDatesStillUnset) {
    MakeSaveStore();
    GameSaveDataController* records = MakeGameRecords();
    records->IncreaseTotalPlayTime(3.0f);
    // The first controller must be gone before another is made. Otherwise the new one would find
    // the instance taken and destroy itself without loading.
    engine::Destroy(records->gameObject());
    Step();

    GameSaveDataController* again = MakeGameRecords();
    EXPECT_FLOAT_EQ(again->GetPlaytimeInSeconds(), 3.0f);
    // Only the play time was set, so both dates must come back as zero and not as some real
    // moment.
    EXPECT_TRUE(again->GetApplicationFirstEnterTime().isZero());
    EXPECT_TRUE(again->GetApplicationLastExitTime().isZero());
    EXPECT_TRUE(again->IsHapticActive());
}

TEST_F(GameSaveDataControllerTest, LosingFocusStampsTheExitTime) {
    MakeSaveStore();
    GameSaveDataController* records = MakeGameRecords();
    // Moves the clock on, so the stamp cannot be confused with the time at which the controller
    // was made.
    clock.Advance(90.0);
    engine().SetApplicationFocus(false);
    EXPECT_EQ(Stored().applicationLastExitTime, clock.Now());
    EXPECT_EQ(records->GetApplicationLastExitTime(), clock.Now());
}

TEST_F(GameSaveDataControllerTest, ASecondControllerRemovesItself) {
    MakeSaveStore();
    GameSaveDataController* first = MakeGameRecords();
    // Held as a Ref because the object is about to be destroyed: a Ref can be tested afterwards, a
    // plain pointer could not.
    engine::Ref<GameSaveDataController> second = MakeGameRecords();
    Step();
    EXPECT_EQ(GameSaveDataController::Instance(), first);
    EXPECT_FALSE(second);
}

}  // namespace
