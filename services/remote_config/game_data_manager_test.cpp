/*
 * Wakes data managers against a fake analytics vendor and checks which scene values survive, which
 * are replaced and what is logged. Further tests show that the values are read at wake and not
 * again, that a second manager gives way to the first, and that group "B" changes the bag-capacity
 * table exactly once. The last test covers the number parser under a locale that writes decimals
 * with a comma. Cases that share a test destroy their manager before the next one, because only
 * one can hold the shared slot.
 */
#include "services/remote_config/game_data_manager.h"

#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/testing/comma_locale.h"
#include "engine/testing/engine_fixture.h"
#include "progression/upgrades/game_upgrades_manager.h"
#include "services/remote_config/remote_number.h"
#include "services/testing/fake_vendors.h"

namespace {

using engine::LogLevel;
using ::testing::ElementsAreArray;

class GameDataManagerTest : public engine::testing::EngineTest {
protected:
    // A manager whose scene values are set before it wakes.
    GameDataManager* Make(const std::function<void(GameDataManager&)>& scene = {}) {
        // Created inactive so that adding the component does not wake it. The remote values are
        // applied in Awake, so the scene values must be in place before SetActive(true).
        engine::GameObject* go = engine::GameObject::Create("GameData", nullptr, false);
        auto* m = go->AddComponent<GameDataManager>();
        if (scene) scene(*m);
        go->SetActive(true);
        return m;
    }
    vendor::testing::FakeVendors vendors;
};

// The values a case expects to read back from the manager after it has woken.
struct Settings {
    float idleInterGap;
    std::string camSettings;
    bool regen;
    std::string levelGroup;
    std::string bagGroup;
};

// Apart from the camera setting, these differ from the class defaults (7 against 0, false against
// true, "L" and "G" against "A"), so a kept scene value cannot be mistaken for a default.
void SceneValues(GameDataManager& m) {
    m.idleInterGap = 7.0f;
    m.camSettings = "A";
    m.canResourceRewardedOffersRegen = false;
    m.levelGroup = "L";
    m.bagCapacityGroup = "G";
}

TEST_F(GameDataManagerTest, RemoteValuesReplaceTheSceneValuesOnceWhenTheConfigurationIsReady) {
    struct Case {
        const char* name;
        bool ready;
        std::map<std::string, std::string> remote;
        Settings expected;
        std::vector<std::string> lines;
    };
    // The expected lines are the Info messages in the order the manager reads its keys. The
    // regeneration switch logs only when it is turned off, which is why the cases that force it on
    // expect no line for it.
    const Case cases[] = {
        {"not ready: the scene holds", false, {{"camsetting", "B"}, {"rwOfferRegen", "true"}}, {7, "A", false, "L", "G"}, {}},
        {"ready, nothing set: only the offer regeneration is forced on", true, {}, {7, "A", true, "L", "G"}, {}},
        {"every key",
         true,
         {{"idleintergap", "2.5"}, {"camsetting", "C"}, {"rwOfferRegen", "false"}, {"lvlGroup", "X"}, {"bagCapacityGroup", "b"}},
         {2.5f, "C", false, "X", "b"},
         {"Idle Inter Gap From Remote => 2.5", "Camera Setting From Remote => C", "Can Rw Offers Regen From Remote => false",
          "Level Group From Remote => X", "Bag Capacity Group From Remote => b"}},
        {"the regeneration switch is case-sensitive", true, {{"rwOfferRegen", "False"}}, {7, "A", true, "L", "G"}, {}},
        {"empty texts change nothing", true,
         {{"idleintergap", ""}, {"camsetting", ""}, {"lvlGroup", ""}, {"bagCapacityGroup", ""}}, {7, "A", true, "L", "G"}, {}},
        {"a gap that is not a number is 0", true, {{"idleintergap", "abc"}}, {0, "A", true, "L", "G"},
         {"Idle Inter Gap From Remote => 0"}},
        {"a lower-case camera setting is stored as it came", true, {{"camsetting", "b"}}, {7, "b", true, "L", "G"},
         {"Camera Setting From Remote => b"}},
    };
    for (const Case& c : cases) {
        vendors.analytics.remoteConfigsReady = c.ready;
        vendors.analytics.remoteConfigs = c.remote;
        // The log is shared by the cases, so it is emptied before the manager wakes and writes its
        // lines.
        log.Clear();
        GameDataManager* m = Make(SceneValues);
        EXPECT_EQ(GameDataManager::Instance(), m) << c.name;
        EXPECT_EQ(m->IdleInterGap(), c.expected.idleInterGap) << c.name;
        EXPECT_EQ(m->CamSettings(), c.expected.camSettings) << c.name;
        EXPECT_EQ(m->CanResourceRwOffersRegen(), c.expected.regen) << c.name;
        EXPECT_EQ(m->LevelGroup(), c.expected.levelGroup) << c.name;
        EXPECT_EQ(m->bagCapacityGroup, c.expected.bagGroup) << c.name;
        EXPECT_THAT(log.Messages(LogLevel::Info), ElementsAreArray(c.lines)) << c.name;
        engine::Destroy(m->gameObject());
        // Lets the destruction take effect and free the slot; otherwise the next case's manager
        // would find a live one and destroy itself without reading anything.
        Step();
    }
}

TEST_F(GameDataManagerTest, AGapThatIsNotANumberIsReportedWithItsText) {
    vendors.analytics.remoteConfigsReady = true;
    // A decimal comma is not accepted: parsing stops after the 1, and the leftover ",5" makes the
    // whole text invalid.
    vendors.analytics.remoteConfigs = {{"idleintergap", "1,5"}};
    Make();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "idleintergap is not a number: \"1,5\""));
}

TEST_F(GameDataManagerTest, TheValuesAreReadOnceAtWakeAndNeverAgain) {
    vendors.analytics.remoteConfigsReady = true;
    vendors.analytics.remoteConfigs = {{"camsetting", "B"}};
    GameDataManager* m = Make();
    vendors.analytics.remoteConfigs = {{"camsetting", "C"}};
    // Taken after the manager woke, so any later growth of the list would mean that it asked for a
    // key again.
    const size_t asked = vendors.analytics.remoteKeysAsked.size();
    Step(5);
    EXPECT_EQ(m->CamSettings(), "B");
    EXPECT_EQ(vendors.analytics.remoteKeysAsked.size(), asked);
}

TEST_F(GameDataManagerTest, ASecondManagerDestroysItselfAndKeepsTheFirstsValues) {
    vendors.analytics.remoteConfigsReady = true;
    vendors.analytics.remoteConfigs = {{"camsetting", "B"}};
    GameDataManager* first = Make();
    engine::Ref<engine::GameObject> second = engine::GameObject::Create("Second");
    second->AddComponent<GameDataManager>();
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(GameDataManager::Instance(), first);
    // Unlike the vibration manager, this one stays in its own scene and goes away with it.
    EXPECT_NE(first->gameObject()->scene(), engine().persistentScene());
}

// Builds a bag-capacity upgrade for the player that differs between uses only in its table. One
// serves as the registered upgrade, another as the replacement.
std::shared_ptr<Upgrade> BagUpgrade(std::vector<float> values) {
    auto u = std::make_shared<Upgrade>();
    u->upgradeType = UpgradeType::PlayerResourceBagCapacity;
    u->targetId = UpgradeTargetId::Player;
    u->upgradeValues = std::move(values);
    return u;
}

TEST_F(GameDataManagerTest, GroupBSwapsTheBagCapacityTableOnceOnTheFrameTheUpgradeManagerExists) {
    // "b" and "A" are the counter-cases: both are non-empty and get stored, but neither may touch
    // the table.
    for (const char* group : {"B", "b", "A"}) {
        SCOPED_TRACE(group);
        vendors.analytics.remoteConfigsReady = true;
        vendors.analytics.remoteConfigs = {{"bagCapacityGroup", group}};
        auto registered = BagUpgrade({10, 20});
        GameDataManager* data = Make([](GameDataManager& m) { m.bagCapacityUpgrade = engine::AssetRef<Upgrade>(BagUpgrade({15, 30})); });
        // Frames pass with no upgrades manager, so for group "B" the routine is left waiting.
        Step(3);
        engine::GameObject* go = engine::GameObject::Create("Upgrades", nullptr, false);
        auto* upgrades = go->AddComponent<GameUpgradesManager>();
        upgrades->allUpgrades = {engine::AssetRef<Upgrade>(registered)};
        go->SetActive(true);
        // The upgrades manager is awake now, but the waiting routine has not had its next frame,
        // so the table is still the old one.
        EXPECT_EQ(registered->upgradeValues, (std::vector<float>{10, 20}));
        Step();
        // For "B" the registered upgrade goes from {10, 20} to {15, 30}; the other groups keep
        // {10, 20}.
        const std::vector<float> expected = std::string(group) == "B" ? std::vector<float>{15, 30} : std::vector<float>{10, 20};
        EXPECT_EQ(registered->upgradeValues, expected);
        // A marker value: if the routine applied its table again during the next frames, {15, 30}
        // would replace it.
        registered->upgradeValues = {1};
        Step(3);
        EXPECT_EQ(registered->upgradeValues, (std::vector<float>{1}));  // once only
        // Both managers are removed so that the next group starts with no upgrades manager and a
        // free data-manager slot.
        engine::Destroy(go);
        engine::Destroy(data->gameObject());
        Step();
    }
}

TEST(RemoteNumber, ParsesDecimalTextWhateverTheProcessLocale) {
    // Puts a decimal-comma locale in force for the whole test. A parser that followed the locale
    // could take "1,5" as a number and stop at the point in "2.5".
    engine::testing::ScopedCommaLocale comma;
    ASSERT_TRUE(comma.active()) << comma.error();
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    // "2.5x" fails on its leftover text, "++1" on its second sign, and "nan" and "inf" because the
    // result must be finite.
    for (const Case& c : {Case{"2.5", 2.5f}, Case{" 0.5 ", 0.5f}, Case{"+3", 3.0f}, Case{"-1e2", -100.0f}, Case{"10", 10.0f},
                          Case{"1,5", std::nullopt}, Case{"abc", std::nullopt}, Case{"2.5x", std::nullopt},
                          Case{"", std::nullopt}, Case{"++1", std::nullopt}, Case{"nan", std::nullopt},
                          Case{"inf", std::nullopt}})
        EXPECT_EQ(ParseRemoteNumber(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(RemoteNumberText(0.25f), "0.25");
}

}  // namespace
