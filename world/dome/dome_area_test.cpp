/*
 * Runs a dome area with its dome, pump and deposits and checks how it opens, when the opening
 * callback comes, and which deposits it offers its citizens. MakeArea serves the opening tests;
 * Provider and CitizenArea build deposits and a populated area for the rest. The builders create
 * their root object inactive, set it up, and only then switch it on, so components wake with their
 * settings in place. Checks made with no Step or RunSeconds before them also prove that the change
 * happened inside the call itself.
 */
#include "world/dome/dome_area.h"

#include <gtest/gtest.h>

#include "economy/buildings/pump_machine/pump_machine_building.h"
#include "economy/providers/breakable_resource_provider.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "world/dome/dome.h"
#include "world/testing/world_fixture.h"

namespace {

class DomeAreaTest : public world::testing::WorldTest {
protected:
    // An area holding a dome of template size `size` and its pump; open at start or closed (inactive).
    DomeArea* MakeArea(bool activeAtStart, float size = 20.0f) {
        // Created inactive because an area marked to open at start opens as it wakes: the flag,
        // the dome and the pump must be there first.
        auto* root = engine::GameObject::Create("Area", nullptr, false);
        auto* area = root->AddComponent<DomeArea>();
        area->activeAtStart = activeAtStart;
        auto* domeObject = engine::GameObject::Create("Dome", root->transform());
        // The scale is the dome's diameter, so 24 here is read back as a radius of 12.
        domeObject->transform()->SetLocalScale({size, size, size});
        auto* renderer = domeObject->AddComponent<engine::MeshRenderer>();
        auto* dome = domeObject->AddComponent<Dome>();
        dome->domeRenderers = {renderer};
        auto* pump = engine::GameObject::Create("Pump", root->transform())->AddComponent<PumpMachineBuilding>();
        // The pump is what grows the dome when a closed area opens, so it has to be pointed at
        // this one.
        pump->dome = dome;
        // Open areas show; closed ones wait, inactive, for their rocket.
        root->SetActive(activeAtStart);
        return area;
    }
};

// No frame runs between MakeArea and the checks, so the sizing has to finish while the root is
// being activated.
TEST_F(DomeAreaTest, AnAreaOpenAtStartSizesItsDomeAtOnce) {
    DomeArea* area = MakeArea(true, 24.0f);
    ASSERT_NE(area->GetDome(), nullptr);
    EXPECT_TRUE(area->GetDome()->IsInitialized());
    EXPECT_FLOAT_EQ(area->GetDome()->DomeRadius(), 12.0f);
    EXPECT_TRUE(area->gameObject()->activeSelf());
}

TEST_F(DomeAreaTest, AClosedAreaFindsItsPartsWhileHiddenAndOpensWithAGrowth) {
    DomeArea* area = MakeArea(false, 24.0f);
    ASSERT_FALSE(area->gameObject()->activeSelf());
    // Asked for before Initialize, when the root is inactive and the area has not opened: the
    // search through the children must work on hidden objects too.
    ASSERT_NE(area->GetDome(), nullptr);
    EXPECT_FALSE(area->GetDome()->IsInitialized());

    area->Initialize(false);
    Dome* dome = area->GetDome();
    EXPECT_TRUE(area->gameObject()->activeSelf());
    EXPECT_TRUE(dome->GetComponent<engine::MeshRenderer>()->enabled());
    // Half of the default initializationDuration of 3 s, so the scale must lie strictly between
    // nothing and 24, and the dome does not count as sized yet.
    RunSeconds(1.5f);
    EXPECT_GT(dome->transform()->localScale().x, 0.0f);
    EXPECT_LT(dome->transform()->localScale().x, 24.0f);
    EXPECT_FALSE(dome->IsInitialized());
    // 3.1 s in total, just past the end of the growth.
    RunSeconds(1.6f);
    EXPECT_FLOAT_EQ(dome->transform()->localScale().x, 24.0f);
    EXPECT_FLOAT_EQ(dome->DomeRadius(), 12.0f);
}

TEST_F(DomeAreaTest, TheOpeningCallbackComesAfterTheDurationInRealTime) {
    DomeArea* area = MakeArea(false);
    int completed = 0;
    float at = -1.0f;
    // At a quarter speed, 3 real seconds are only 0.75 s of game time. A callback counted in game
    // time would need 12 real seconds and be missed by the checks below.
    engine::Time::SetTimeScale(0.25f);
    const float start = engine::Time::unscaledTime();
    area->Initialize(false, [&] {
        ++completed;
        at = engine::Time::unscaledTime() - start;
    });
    Step(170);  // 2.83 s of real time
    EXPECT_EQ(completed, 0);
    // 190 frames in total, about 3.17 s at 60 frames a second, which is past the 3 s mark.
    Step(20);
    // The time scale belongs to the engine and not to the area, so it is put back before the test
    // ends.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(at, 3.0f, 0.05f);
}

class DomeAreaProvidersTest : public DomeAreaTest {
protected:
    // A deposit at `x` along the area's axis, with its grind-spot finder.
    BreakableResourceProvider* Provider(float x) {
        auto* go = engine::GameObject::Create("Deposit", nullptr, false);
        go->transform()->SetPosition({x, 0, 0});
        auto* p = go->AddComponent<BreakableResourceProvider>();
        go->AddComponent<BreakableResourceProviderAIGrindPositionFinder>();
        go->SetActive(true);
        return p;
    }
    // An open area with citizens (or not) whose dome has radius 10, listing `providers`.
    DomeArea* CitizenArea(std::vector<BreakableResourceProvider*> providers, bool citizens = true) {
        auto* root = engine::GameObject::Create("Area", nullptr, false);
        auto* area = root->AddComponent<DomeArea>();
        area->activeAtStart = true;
        area->thereWillBeCitizens = citizens;
        // The order given here is the order in which the free deposits are expected back, so tests
        // can compare whole lists.
        for (auto* p : providers) area->resourceProviders.emplace_back(p);
        auto* domeObject = engine::GameObject::Create("Dome", root->transform());
        domeObject->transform()->SetLocalScale({20, 20, 20});
        auto* dome = domeObject->AddComponent<Dome>();
        engine::GameObject::Create("Pump", root->transform())->AddComponent<PumpMachineBuilding>()->dome = dome;
        root->SetActive(true);
        // Gives the area frames for its first count, which waits in a routine until the dome has a
        // size.
        Step(2);
        return area;
    }
    // Unwraps the references into plain pointers, keeping their order, so a list can be compared
    // with the deposits a test made.
    static std::vector<BreakableResourceProvider*> Available(DomeArea* area) {
        std::vector<BreakableResourceProvider*> out;
        for (const auto& p : area->AvailableResourceProviders()) out.push_back(p.get());
        return out;
    }
};

TEST_F(DomeAreaProvidersTest, OnlyDepositsWellInsideTheDomeAreFreeAndGrowthBringsMoreIn) {
    auto* near = Provider(5.0f);
    auto* edge = Provider(9.5f);  // within a unit of the wall
    auto* outside = Provider(14.0f);
    DomeArea* area = CitizenArea({near, edge, outside});
    // With radius 10 the limit is 9: the deposit at 5 passes, while 9.5 and 14 do not.
    EXPECT_EQ(Available(area), std::vector<BreakableResourceProvider*>{near});
    EXPECT_TRUE(area->IsThereAnyResourceProviderAvailable());
    EXPECT_EQ(area->GetRandomAvailableResourceProvider(), near);

    area->GetDome()->ChangeDomeSize(30.0f);  // radius 15: 14 is still within a unit of the wall
    EXPECT_EQ(Available(area), (std::vector<BreakableResourceProvider*>{near, edge}));
    // Radius 15.5 puts the limit at 14.5, so 14 is now in. The list is read with no frame in
    // between, so the recount must happen within the size change.
    area->GetDome()->ChangeDomeSize(31.0f);
    EXPECT_EQ(Available(area), (std::vector<BreakableResourceProvider*>{near, edge, outside}));
}

TEST_F(DomeAreaProvidersTest, ATakenDepositStaysTakenUntilEveryCitizenLetsGo) {
    auto* a = Provider(2.0f);
    auto* b = Provider(-3.0f);
    DomeArea* area = CitizenArea({a, b});
    area->AssignCitizenToResourceProvider(a);
    EXPECT_EQ(Available(area), std::vector<BreakableResourceProvider*>{b});
    // A second hold on the same deposit. The single release that follows leaves one hold, so the
    // deposit must stay off the list.
    area->AssignCitizenToResourceProvider(a);
    area->FreeCitizenFromResourceProvider(a);
    EXPECT_EQ(Available(area), std::vector<BreakableResourceProvider*>{b});
    area->FreeCitizenFromResourceProvider(a);
    // The freed deposit returns to its listed place before b, not to the end of the list.
    EXPECT_EQ(Available(area), (std::vector<BreakableResourceProvider*>{a, b}));
    area->FreeCitizenFromResourceProvider(a);  // not taken: nothing changes
    EXPECT_EQ(Available(area), (std::vector<BreakableResourceProvider*>{a, b}));
}

TEST_F(DomeAreaProvidersTest, ABrokenDepositIsNotFreeUntilItGrowsBack) {
    auto* a = Provider(2.0f);
    auto* b = Provider(-3.0f);
    DomeArea* area = CitizenArea({a, b});
    // Far more damage than one deposit should stand, so a single hit breaks it. The list is
    // checked without a frame, so breaking must itself lead to a recount.
    a->GetDamage(1e6f, nullptr, {0, 0, 1}, {0, 0, 0});
    ASSERT_TRUE(a->IsDestroyed());
    EXPECT_EQ(Available(area), std::vector<BreakableResourceProvider*>{b});
    a->Regen();
    // Growing back takes time, so the deposit is looked for only after a second.
    RunSeconds(1.0f);
    EXPECT_EQ(Available(area), (std::vector<BreakableResourceProvider*>{a, b}));
}

TEST_F(DomeAreaProvidersTest, AnAreaWithoutCitizensKeepsNoDeposits) {
    auto* a = Provider(2.0f);
    DomeArea* area = CitizenArea({a}, false);
    // The deposit at 2 would be free in an area with citizens. A resize, which brings a recount
    // there, must leave this list empty too, and the random pick then answers null.
    area->GetDome()->ChangeDomeSize(24.0f);
    EXPECT_FALSE(area->IsThereAnyResourceProviderAvailable());
    EXPECT_EQ(area->GetRandomAvailableResourceProvider(), nullptr);
}

}  // namespace
