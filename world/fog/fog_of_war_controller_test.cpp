/*
 * Checks which spots FogOfWarController clears, and on which frame, by stepping the engine and
 * reading the fog's alpha back at chosen ground points. The fixture wires a fog volume, a player
 * at the origin, a monolith and a sleeping nest to one controller. Each test then changes one of
 * these, steps, and probes on either side of an expected edge. Cleared fog persists, so the order
 * of moves, steps and probes decides what a reading proves.
 */
#include "world/fog/fog_of_war_controller.h"

#include <gtest/gtest.h>

#include "engine/testing/engine_fixture.h"
#include "world/dome/dome.h"

namespace {

constexpr uint8_t kFog = engine::FogOfWarVolume::kFogged;

class FogOfWarControllerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        auto* fogObject = engine::GameObject::Create("Fog");
        volume = fogObject->AddComponent<engine::FogOfWarVolume>();
        volume->area = {-100, -100, 200, 200};
        volume->resolution = {200, 200};
        playerT = engine::GameObject::Create("Player")->transform();
        // Created inactive so the volume and the groups are in place before activation lets the
        // component start.
        auto* go = engine::GameObject::Create("Planet", nullptr, false);
        fog = go->AddComponent<FogOfWarController>();
        fog->fogOfWarVolume = volume;
        // The nest stays inactive although its group is registered, so only its active state can
        // hold back its clearing.
        nestObject = engine::GameObject::Create("Nest", nullptr, false);
        nestObject->transform()->SetPosition({50, 0, 50});
        auto* monolith = engine::GameObject::Create("Monolith");
        monolith->transform()->SetPosition({-50, 0, 0});
        fog->staticFowEffectorGroups = {{FowEffectorGroupId::Monolith, 4.0f, {monolith->transform()}},
                                        {FowEffectorGroupId::EnemyNest, 6.0f, {nestObject->transform()}}};
        go->SetActive(true);
        fog->Initialize(playerT);
    }
    uint8_t At(float x, float z) const { return volume->AlphaAt({x, 0, z}); }

    engine::FogOfWarVolume* volume = nullptr;
    engine::Transform* playerT = nullptr;
    FogOfWarController* fog = nullptr;
    engine::GameObject* nestObject = nullptr;
};

TEST_F(FogOfWarControllerTest, ClearsAroundThePlayerAndThePointsOfInterest) {
    Step();
    // The player's default radius is 10, so 9.5 is inside and 10.6 outside; the monolith's 4 is
    // probed at 3.5 and 4.6.
    EXPECT_EQ(At(0, 9.5f), 0);
    EXPECT_EQ(At(0, 10.6f), kFog);
    EXPECT_EQ(At(-50, 3.5f), 0);
    EXPECT_EQ(At(-50, 4.6f), kFog);
    playerT->SetPosition({20, 0, 0});
    Step();
    EXPECT_EQ(At(25, 0), 0);
    // What was cleared stays clear.
    EXPECT_EQ(At(0, 9.5f), 0);
}

TEST_F(FogOfWarControllerTest, AnEmptyGroupListClearsNothingEvenAroundThePlayer) {
    // The player is still set here, so the fog at its feet shows that an empty list stops the
    // whole pass.
    fog->staticFowEffectorGroups.clear();
    RunSeconds(0.2f);
    EXPECT_EQ(At(0, 0), kFog);
}

TEST_F(FogOfWarControllerTest, WithoutAPlayerNothingClears) {
    fog->player = nullptr;
    RunSeconds(0.2f);
    // The probe sits on the monolith: a missing player holds back the fixed points too.
    EXPECT_EQ(At(-50, 0), kFog);
}

TEST_F(FogOfWarControllerTest, AnInactiveNestRevealsNothingUntilItIsActive) {
    RunSeconds(0.2f);
    EXPECT_EQ(At(50, 50), kFog);
    nestObject->SetActive(true);
    Step();
    EXPECT_EQ(At(50, 55.5f), 0);
    EXPECT_EQ(At(50, 56.6f), kFog);
}

TEST_F(FogOfWarControllerTest, ADomeClearsItsRadiusFromTheFrameItIsSet) {
    auto* domeObject = engine::GameObject::Create("Dome");
    domeObject->transform()->SetPosition({0, 0, -60});
    Dome* dome = domeObject->AddComponent<Dome>();
    // The size is a diameter: 10 gives radius 5, so the edge lies at z = -55 and the probe at
    // -52.5 is 7.5 from the centre.
    dome->ChangeDomeSize(10.0f);
    fog->domes = {dome};
    Step();
    EXPECT_EQ(At(0, -55.5f), 0);
    EXPECT_EQ(At(0, -52.5f), kFog);
    dome->IncreaseDomeSize(20.0f, 1.0f);
    RunSeconds(0.5f);
    // The radius moves only at the end of the growth.
    EXPECT_EQ(At(0, -52.5f), kFog);
    // By now 1.1 seconds have passed, the growth is over, and radius 10 takes in the probe at 7.5.
    RunSeconds(0.6f);
    EXPECT_EQ(At(0, -52.5f), 0);
    // An inactive dome clears nothing.
    domeObject->transform()->SetPosition({60, 0, -60});
    // The dome was first moved to ground that is still fogged; at its old place the probe would
    // read clear whatever the dome did.
    domeObject->SetActive(false);
    Step();
    EXPECT_EQ(At(60, -60), kFog);
}

TEST_F(FogOfWarControllerTest, AFlyingRocketLeavesAClearTrail) {
    auto* rocket = engine::GameObject::Create("Rocket")->transform();
    // At height 5 the probe 9.5 away on the ground is about 10.7 from the rocket in space, beyond
    // its radius of 10, so the clearing must ignore height.
    rocket->SetPosition({0, 5, 40});
    fog->SetPumpMachineRocket(rocket);
    Step();
    EXPECT_EQ(At(0, 49.5f), 0);
    rocket->SetPosition({0, 5, 70});
    Step();
    EXPECT_EQ(At(0, 79.5f), 0);
    fog->RemovePumpMachineRocket();
    rocket->SetPosition({0, 5, -90});
    Step();
    EXPECT_EQ(At(0, -90), kFog);
    EXPECT_EQ(At(0, 40), 0);
    EXPECT_EQ(At(0, 70), 0);
}

TEST_F(FogOfWarControllerTest, AResetCoversThePlanetAgainAndTheFirstFrameResets) {
    // Cleared by hand before the first frame, so finding fog here after one step shows that the
    // first frame resets.
    volume->ClearCircle({80, 0, 80}, 5.0f);
    Step();
    EXPECT_EQ(At(80, 80), kFog);
    Step();
    EXPECT_EQ(At(0, 0), 0);
    // The player moves away before the reset; left at the origin, it would clear that spot again
    // on the next frame.
    playerT->SetPosition({-80, 0, -80});
    fog->ResetFogOfWar();
    // Read without a step in between: the reset takes effect within the call.
    EXPECT_EQ(At(0, 0), kFog);
    Step();
    EXPECT_EQ(At(0, 0), kFog);
    EXPECT_EQ(At(-80, -80), 0);
}

}  // namespace
