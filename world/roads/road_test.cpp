/*
 * Checks the road's speed boost and the suit zone's warning by calling the trigger handlers
 * directly, without moving anything through physics. The fixture builds zones and the warning text
 * on top of the shared player rig. Simulated time matters in the zone tests, because a zone looks
 * up its upgrade two seconds after it starts.
 */
#include "world/roads/road.h"

#include <gtest/gtest.h>

#include "actors/player/testing/player_rig.h"
#include "engine/physics/collider.h"
#include "interface/widgets/warning_text.h"
#include "progression/upgrades/upgrade.h"

namespace {

Upgrade SuitUpgrade() {
    Upgrade u;
    u.upgradeType = UpgradeType::PlayerMovementRangeOutsideDome;
    u.targetId = UpgradeTargetId::Player;
    u.upgradeValues = {0.0f, 14.0f, 16.0f, 18.0f};
    return u;
}

class RoadTest : public player_testing::PlayerTest {
protected:
    // The object is created inactive and switched on after its text is assigned, so the widget
    // does not start up without it.
    WarningText* AttachWarning() {
        engine::GameObject* go = engine::GameObject::Create("Warning", nullptr, false);
        auto* warning = go->AddComponent<WarningText>();
        warning->warningText = go->AddComponent<engine::Text>();
        go->SetActive(true);
        movement->stretchPowerWarningText = warning;
        return warning;
    }
    // levelNeed is set before activation, and activation also starts the zone's lookup delay.
    SuitLevelWarningTrigger* MakeZone(int levelNeed) {
        engine::GameObject* go = engine::GameObject::Create("Suit Zone", nullptr, false);
        auto* zone = go->AddComponent<SuitLevelWarningTrigger>();
        zone->levelNeed = levelNeed;
        go->SetActive(true);
        return zone;
    }
};

TEST_F(RoadTest, ThePlayerRunsFasterOnlyWhileOnTheRoad) {
    MakePlayer();
    auto* go = engine::GameObject::Create("Road");
    auto* road = go->AddComponent<Road>();
    // The crate has a collider but no movement controller, so neither its entry nor its exit may
    // change the player's boost.
    auto* stranger = engine::GameObject::Create("Crate")->AddComponent<engine::SphereCollider>();
    road->OnTriggerEnter(stranger);
    EXPECT_FALSE(movement->isRoadSpeedBoosterActive());
    road->OnTriggerEnter(collider);
    EXPECT_TRUE(movement->isRoadSpeedBoosterActive());
    road->OnTriggerExit(stranger);
    EXPECT_TRUE(movement->isRoadSpeedBoosterActive());
    road->OnTriggerExit(collider);
    EXPECT_FALSE(movement->isRoadSpeedBoosterActive());
}

TEST_F(RoadTest, TheSuitZoneWarnsOnlyAWeakerSuitAndOnlyOnceItKnowsTheSuit) {
    struct Case {
        const char* name;
        // 1.5 falls short of the two-second lookup delay and 2.5 is past it.
        float waitBeforeEntering;
        int upgradesApplied;  // the suit starts at level 1
        bool warns;
    };
    const Case table[] = {
        {"entering in the first two seconds", 1.5f, 0, false},
        {"one level below the need", 2.5f, 0, true},
        {"at the level needed", 2.5f, 1, false},
        {"above the level needed", 2.5f, 2, false},
    };
    MakeUpgrades({SuitUpgrade()});
    MakePlayer();
    WarningText* warning = AttachWarning();
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        auto suit = upgrades->GetUpgradeByUpgradeType(UpgradeType::PlayerMovementRangeOutsideDome, UpgradeTargetId::Player);
        // The suit keeps its level from row to row, so the rows must ask for rising levels: the
        // third lifts it from 1 to 2, the fourth from 2 to 3.
        ASSERT_TRUE(suit);
        while (suit->GetCurrentLevel() < 1 + c.upgradesApplied) ApplyUpgrade(UpgradeType::PlayerMovementRangeOutsideDome);
        // Clears the warning left by an earlier row, which would otherwise pass for a new one.
        warning->warningText->SetText("");
        SuitLevelWarningTrigger* zone = MakeZone(2);
        RunSeconds(c.waitBeforeEntering);
        zone->OnTriggerEnter(collider);
        EXPECT_EQ(warning->warningText->text(), c.warns ? "YOU NEED LV. 2 SUIT!" : "");
        engine::Destroy(zone->gameObject());
        Step();
    }
}

TEST_F(RoadTest, WithoutTheSuitUpgradeTheZoneStaysSilent) {
    MakeUpgrades({});
    MakePlayer();
    WarningText* warning = AttachWarning();
    SuitLevelWarningTrigger* zone = MakeZone(5);
    // Waiting past the lookup delay makes the silence come from the missing upgrade and not from
    // entering too early.
    RunSeconds(2.5f);
    zone->OnTriggerEnter(collider);
    EXPECT_EQ(warning->warningText->text(), "");
}

}  // namespace
