#include "world/dome/dome_area.h"

#include <gtest/gtest.h>

#include "economy/buildings/pump_machine/pump_machine_building.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "world/dome/dome.h"
#include "world/testing/world_fixture.h"

namespace {

class DomeAreaTest : public world::testing::WorldTest {
protected:
    // An area holding a dome of template size `size` and its pump; open at start or closed (inactive).
    DomeArea* MakeArea(bool activeAtStart, float size = 20.0f) {
        auto* root = engine::GameObject::Create("Area", nullptr, false);
        auto* area = root->AddComponent<DomeArea>();
        area->activeAtStart = activeAtStart;
        auto* domeObject = engine::GameObject::Create("Dome", root->transform());
        domeObject->transform()->SetLocalScale({size, size, size});
        auto* renderer = domeObject->AddComponent<engine::MeshRenderer>();
        auto* dome = domeObject->AddComponent<Dome>();
        dome->domeRenderers = {renderer};
        auto* pump = engine::GameObject::Create("Pump", root->transform())->AddComponent<PumpMachineBuilding>();
        pump->dome = dome;
        // Open areas show; closed ones wait, inactive, for their rocket.
        root->SetActive(activeAtStart);
        return area;
    }
};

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
    ASSERT_NE(area->GetDome(), nullptr);
    EXPECT_FALSE(area->GetDome()->IsInitialized());

    area->Initialize(false);
    Dome* dome = area->GetDome();
    EXPECT_TRUE(area->gameObject()->activeSelf());
    EXPECT_TRUE(dome->GetComponent<engine::MeshRenderer>()->enabled());
    RunSeconds(1.5f);
    EXPECT_GT(dome->transform()->localScale().x, 0.0f);
    EXPECT_LT(dome->transform()->localScale().x, 24.0f);
    EXPECT_FALSE(dome->IsInitialized());
    RunSeconds(1.6f);
    EXPECT_FLOAT_EQ(dome->transform()->localScale().x, 24.0f);
    EXPECT_FLOAT_EQ(dome->DomeRadius(), 12.0f);
}

TEST_F(DomeAreaTest, TheOpeningCallbackComesAfterTheDurationInRealTime) {
    DomeArea* area = MakeArea(false);
    int completed = 0;
    float at = -1.0f;
    engine::Time::SetTimeScale(0.25f);
    const float start = engine::Time::unscaledTime();
    area->Initialize(false, [&] {
        ++completed;
        at = engine::Time::unscaledTime() - start;
    });
    Step(170);  // 2.83 s of real time
    EXPECT_EQ(completed, 0);
    Step(20);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(at, 3.0f, 0.05f);
}

}  // namespace
