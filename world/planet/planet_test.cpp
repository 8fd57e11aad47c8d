/*
 * Tests visit timing, backdrop switching, the tutorial lookups and the planet catalogue on objects
 * set up in each test. The timing tests move the fixture's clock by hand and use Step to run
 * frames, so a visit begins with the first step after Visit and is booked once the planet is
 * destroyed. The catalogue tests fill an inactive object and then activate it, because Awake reads
 * the list only once.
 */
#include "world/planet/planet.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "economy/buildings/building.h"
#include "economy/providers/breakable_resource_provider.h"
#include "world/dome/dome.h"
#include "world/planet/planet_tutorial_controller.h"
#include "world/planet/planet_data_manager.h"
#include "world/planet/skybox_plane.h"
#include "world/records/planet_save_manager.h"
#include "world/testing/world_fixture.h"

namespace {

class PlanetTest : public world::testing::WorldTest {
protected:
    // Sets up the store, the game data, a level manager with planet 1 and the records. The records
    // must exist before a planet is disabled, since OnDisable drops the visit without them.
    PlanetSaveManager* Records() {
        MakeSaveStore();
        MakeGameData();
        MakePlanetLevelManager({1});
        PlanetSaveManager* records = MakePlanetRecords();
        Step(2);
        return records;
    }
    // A copy of planet `id` in the game, outside the level manager.
    Planet* Visit(int id) { return engine::Instantiate(PlanetTemplate(id), {0, 0, 0}, engine::Quaternion::identity()); }
};

TEST_F(PlanetTest, AVisitAddsItsWallClockSecondsToThePlanetRecord) {
    PlanetSaveManager* records = Records();
    const float before = records->GetTimeSpentInPlanetInSeconds(1);  // the level manager's own planet 1 is open
    struct Case {
        double seconds;
        float added;
    };
    for (const Case c : {Case{125.0, 125.0f}, Case{59.5, 59.5f}}) {
        // The record adds up over both passes, so each visit is measured from its own starting
        // value: 0 in the first pass and 125 in the second.
        const float start = records->GetTimeSpentInPlanetInSeconds(5);
        Planet* planet = Visit(5);
        Step();  // first frame: the visit begins
        // The clock moves with no frame in between, which shows that the time comes from the clock
        // and not from summed frame times.
        clock.Advance(c.seconds);
        EXPECT_NEAR(planet->GetTimeSpentInPlanetInSeconds(), c.added, 1e-3f);
        engine::Destroy(planet->gameObject());
        Step();
        EXPECT_NEAR(records->GetTimeSpentInPlanetInSeconds(5) - start, c.added, 1e-3f);
    }
    // Both visits together: 125 + 59.5 = 184.5.
    EXPECT_NEAR(records->GetTimeSpentInPlanetInSeconds(5), 184.5f, 1e-3f);
    // The seconds went to the visited planet's own id, although planet 1 was the open one all
    // along.
    EXPECT_FLOAT_EQ(records->GetTimeSpentInPlanetInSeconds(1), before);
}

TEST_F(PlanetTest, TimeInTheBackgroundCountsAndAPlanetGoneBeforeItsFirstFrameAddsNothing) {
    PlanetSaveManager* records = Records();
    Planet* early = Visit(6);
    // Destroyed before any step, so Start never ran and the stamp is still zero.
    engine::Destroy(early->gameObject());
    Step();
    EXPECT_FLOAT_EQ(records->GetTimeSpentInPlanetInSeconds(6), 0.0f);
    // OnDisable returns before it reaches the records, so there is no log line for an empty visit
    // either.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "Time Spent In Planet 6"));

    Planet* planet = Visit(6);
    Step();
    // Losing focus does not disable the planet, so the stamp stays and the 600 seconds count as
    // part of the visit.
    engine().SetApplicationFocus(false);
    clock.Advance(600.0);  // the game sat in the background
    engine().SetApplicationFocus(true);
    engine::Destroy(planet->gameObject());
    Step();
    EXPECT_NEAR(records->GetTimeSpentInPlanetInSeconds(6), 600.0f, 1e-3f);
}

TEST_F(PlanetTest, TheBackdropsSwitchWithTheZoom) {
    Planet* planet = Visit(1);
    // The state left by Awake, before anything has called ChangeSkybox.
    EXPECT_FALSE(planet->PlanetSkybox()->gameObject()->activeSelf());
    EXPECT_TRUE(planet->planetBigSkybox->activeSelf());
    planet->ChangeSkybox(true);
    EXPECT_TRUE(planet->PlanetSkybox()->gameObject()->activeSelf());
    EXPECT_FALSE(planet->planetBigSkybox->activeSelf());
    planet->ChangeSkybox(false);
    EXPECT_FALSE(planet->PlanetSkybox()->gameObject()->activeSelf());
    EXPECT_TRUE(planet->planetBigSkybox->activeSelf());
    // A copy names its own parts, not the template's.
    EXPECT_EQ(planet->MasterDome()->transform()->parent(), planet->transform());
}

TEST(PlanetTutorialControllerTest, LookupsTakeTheFirstEntryOfAnId) {
    // This test has no world fixture, so it makes its own engine before creating objects.
    engine::Engine engine;
    auto* a = engine::GameObject::Create("Sell")->AddComponent<Building>();
    auto* b = engine::GameObject::Create("Pump")->AddComponent<Building>();
    auto* rock = engine::GameObject::Create("Rock")->AddComponent<BreakableResourceProvider>();
    auto* lookups = engine::GameObject::Create("Tutorials")->AddComponent<PlanetTutorialController>();
    // Two entries share one id on purpose. The lookup must return the first list as it stands,
    // with only a in it, and not join the two.
    lookups->buildingsForTutorials = {{TutorialID::IncreaseDomeSize, {a}}, {TutorialID::IncreaseDomeSize, {b}}};
    lookups->breakableResourceProvidersForTutorials = {{TutorialID::BreakResourceProviders, {rock}}};

    const auto* buildings = lookups->GetBuildingsByTutorialId(TutorialID::IncreaseDomeSize);
    ASSERT_NE(buildings, nullptr);
    ASSERT_EQ(buildings->size(), 1u);
    EXPECT_EQ((*buildings)[0].get(), a);
    // An id without an entry gives null, not an empty list.
    EXPECT_EQ(lookups->GetBuildingsByTutorialId(TutorialID::RepairSpaceship), nullptr);
    ASSERT_NE(lookups->GetBreakableResourceProvidersByTutorialId(TutorialID::BreakResourceProviders), nullptr);
    // The two lists are searched separately: this id is present among the buildings but has no
    // providers.
    EXPECT_EQ(lookups->GetBreakableResourceProvidersByTutorialId(TutorialID::IncreaseDomeSize), nullptr);
}

class PlanetDataManagerTest : public world::testing::WorldTest {
protected:
    PlanetDataManager* Catalogue(const std::vector<int>& ids) {
        // Created inactive so that Awake waits for SetActive; otherwise it would read an empty
        // list.
        auto* go = engine::GameObject::Create("Planet Data", nullptr, false);
        auto* m = go->AddComponent<PlanetDataManager>();
        for (int id : ids) m->planetDataEntries.push_back({id, engine::AssetRef<PlanetDataEntry>(PlanetData(id))});
        go->SetActive(true);
        return m;
    }
};

TEST_F(PlanetDataManagerTest, LooksUpEntriesByPlanetId) {
    PlanetDataManager* m = Catalogue({1, 2});
    // Compares addresses, so the catalogue must hand back the very asset it was given and not a
    // copy.
    EXPECT_EQ(m->GetPlanetDataEntryByPlanetId(2), PlanetData(2).get());
    EXPECT_EQ(m->GetPlanetDataEntryByPlanetId(3), nullptr);
    EXPECT_EQ(PlanetDataManager::Instance(), m);
}

TEST_F(PlanetDataManagerTest, ADuplicateIdIsReportedAndStopsTheRegistration) {
    auto* go = engine::GameObject::Create("Planet Data", nullptr, false);
    auto* m = go->AddComponent<PlanetDataManager>();
    // A second asset under the same id lets the pointer check below tell which of the two was
    // kept.
    auto other = std::make_shared<PlanetDataEntry>();
    m->planetDataEntries = {{1, engine::AssetRef<PlanetDataEntry>(PlanetData(1))},
                            {1, engine::AssetRef<PlanetDataEntry>(other)},
                            {2, engine::AssetRef<PlanetDataEntry>(PlanetData(2))}};
    go->SetActive(true);
    EXPECT_EQ(m->GetPlanetDataEntryByPlanetId(1), PlanetData(1).get());
    // Id 2 is listed only once, but it comes after the duplicate, where registration has already
    // stopped.
    EXPECT_EQ(m->GetPlanetDataEntryByPlanetId(2), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "planet id 1 is listed twice"));
}

}  // namespace
