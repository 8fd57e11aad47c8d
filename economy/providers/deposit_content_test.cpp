/*
 * Loads the shipped templates for deposits, buildings and the vent, and checks that each carries
 * the components and matching settings the game code relies on. The tree and the rock are also
 * mined to the end and left to regrow, so their real numbers are exercised. Nothing here fixes
 * exact strengths or amounts, which leaves them free to be tuned in the content.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "economy/buildings/pump_machine/pump_machine_building.h"
#include "economy/buildings/resource_sell_building.h"
#include "economy/collectables/collectable.h"
#include "economy/providers/breakable_resource_provider.h"
#include "economy/providers/continuous_resource_provider.h"
#include "economy/testing/economy_fixture.h"
#include "economy/transfer/resource_gather_controller.h"
#include "engine/content/content_library.h"
#include "engine/content/content_root.h"
#include "engine/testing/source_content.h"

namespace {

namespace fs = std::filesystem;
using Kind = Brindle::PoolManager::Pools::Types;

class DepositContentTest : public economytest::EconomyTest {
protected:
    // Source content is chosen before any template is loaded, and the stores and pools exist
    // before a loaded provider can throw anything out.
    void SetUp() override {
        engine::testing::UseSourceContent();
        MakeSaveStore();
        MakeResourceStore();
        MakePools(24);
    }
    // A missing template is reported with its path but does not stop the test here; the null
    // result leaves that to the caller's ASSERT_NE.
    engine::GameObject* Load(const std::string& path) {
        engine::GameObject* t = engine::ContentLibrary::Current().LoadTemplate(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? engine::Instantiate(t) : nullptr;
    }
};

TEST_F(DepositContentTest, TheTreeAndTheRockBreakIntoTheirWholeYieldAndGrowBack) {
    struct Case {
        const char* path;
        ResourceType type;
        Kind kind;
    };
    for (const Case& c : {Case{"templates/economy/providers/tree.json", ResourceType::Wood, Kind::Wood},
                          Case{"templates/economy/providers/rock.json", ResourceType::Iron, Kind::Iron}}) {
        SCOPED_TRACE(c.path);
        engine::GameObject* go = Load(c.path);
        ASSERT_NE(go, nullptr);
        auto* provider = go->GetComponent<BreakableResourceProvider>();
        ASSERT_NE(provider, nullptr);
        EXPECT_EQ(provider->ResourceType(), c.type);
        EXPECT_FALSE(provider->Parts().empty()) << "pieces that vanish as it is mined";
        // A time of 0 would leave the deposit broken for good and make the regrowth checks below
        // fail.
        EXPECT_GT(provider->regenDuration, 0.0f);
        while (!provider->IsDestroyed()) provider->GetDamage(7.0f, nullptr, {0, 0, 1}, go->transform()->position());
        // Hits of 7 need not divide the strength evenly, yet the active copies must match the
        // configured amount exactly.
        EXPECT_EQ(ActiveCopies(c.kind), provider->resourceAmount);
        // The extra second covers the scale-in of 0.75 seconds after the regeneration time.
        RunSeconds(provider->regenDuration + 1.0f);
        EXPECT_FALSE(provider->IsDestroyed());
        EXPECT_FLOAT_EQ(provider->Health(), provider->strength);
        for (const auto& p : provider->LastSpawnedCollectables()) p->ResetAndDespawn();
        // A regrown provider has started a new list, so the pickups of its last life are found by
        // their pool kind and sent back before the next case.
        for (auto* c2 : engine::Engine::Current().FindObjectsOfType<Collectable>())
            if (c2->poolType == c.kind && c2->gameObject()->activeInHierarchy()) c2->ResetAndDespawn();
    }
}

// Only the presence of the level checker and the collect behaviour is tested, not the level or the
// delay.
TEST_F(DepositContentTest, TheCrystalNeedsAStrongerWeaponAndHandsItsPickupsOver) {
    engine::GameObject* go = Load("templates/economy/providers/crystal.json");
    ASSERT_NE(go, nullptr);
    EXPECT_NE(go->GetComponent<WeaponLevelDamageValidityChecker>(), nullptr);
    EXPECT_NE(go->GetComponent<BreakableResourceProvider>()->collectBehaviour.get(), nullptr);
}

TEST_F(DepositContentTest, ThePumpHasAsManyDomeSizesAndCameraPassesAsStages) {
    engine::GameObject* go = Load("templates/economy/buildings/pump_machine.json");
    ASSERT_NE(go, nullptr);
    auto* pump = go->GetComponent<PumpMachineBuilding>();
    ASSERT_NE(pump, nullptr);
    ASSERT_NE(pump->ResourceGatherController(), nullptr);
    EXPECT_GT(pump->StageCount(), 0);
    // Dome sizes and camera passes are lists with one entry per stage. Adding a stage to the
    // template means extending both, or these checks fail.
    EXPECT_EQ(pump->domeSizes.size(), static_cast<size_t>(pump->StageCount()));
    ASSERT_EQ(pump->cameraMovementPoints.size(), static_cast<size_t>(pump->StageCount()));
    for (const auto& points : pump->cameraMovementPoints) {
        // A camera pass needs both ends set in the template, since a list of the right length can
        // still hold empty references.
        EXPECT_TRUE(points.fromPoint);
        EXPECT_TRUE(points.toPoint);
    }
    EXPECT_NE(Load("templates/economy/buildings/sell_building.json")->GetComponent<ResourceSellBuilding>(), nullptr);
    EXPECT_NE(Load("templates/economy/providers/oxygen_vent.json")->GetComponent<ContinuousResourceProvider>(), nullptr);
}

}  // namespace
