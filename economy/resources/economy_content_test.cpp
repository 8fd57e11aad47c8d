// The economy's content files, loaded as the game loads them: the rows, the pools and the demo agree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "economy/collectables/collectable.h"
#include "economy/collectables/collection_action.h"
#include "economy/resources/resource_controller.h"
#include "economy/testing/economy_fixture.h"
#include "economy/transfer/resource_gather_controller.h"
#include "engine/content/content_library.h"
#include "engine/content/content_root.h"
#include "engine/core/engine.h"
#include "framework/pool/pool_manager.h"
#include "engine/testing/source_content.h"

namespace {

namespace fs = std::filesystem;
using Kind = Brindle::PoolManager::Pools::Types;

// Loads content templates against a working save store, so the resource controller in them can
// read and write its record as it wakes.
class EconomyContentTest : public economytest::EconomyTest {
protected:
    // The save store has to exist before a template is loaded: ResourceController::Awake looks it
    // up to read the saved amounts and to write the first record.
    void SetUp() override {
        engine::testing::UseSourceContent();
        MakeSaveStore();
    }
    // A failed load is reported with EXPECT, since gtest's ASSERT macros cannot be used in a
    // function that returns a value. The caller gets null and the test goes on.
    engine::GameObject* Load(const std::string& path) {
        engine::GameObject* t = engine::ContentLibrary::Current().LoadTemplate(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? engine::Instantiate(t) : nullptr;
    }
};

// Walks the ResourceType enum itself rather than a list kept here, so a type added to the enum
// without a row, a pool or a matching pickup fails.
TEST_F(EconomyContentTest, EveryResourceTypeHasARowAndAPoolOfItsOwnPickup) {
    Load("templates/economy/resource_controller.json");
    Load("templates/economy/pickup_pools.json");
    auto* store = ResourceController::Instance();
    auto* pools = Brindle::PoolManager::PoolManager::Instance();
    ASSERT_NE(store, nullptr);
    ASSERT_NE(pools, nullptr);
    for (const auto& [type, name] : engine::EnumNames<ResourceType>::entries) {
        SCOPED_TRACE(std::string(name));
        EXPECT_TRUE(store->IsHeld(type));
        const ResourceInfo* info = store->GetResourceInfo(type);
        // The ASSERTs in this loop end the whole test, so a type that fails one hides the results
        // of the types after it; the trace names the type at fault.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(engine::EnumName(info->resourcePoolType), name) << "the pickup kind of the same name";
        Brindle::PoolManager::ObjectPool* pool = pools->GetObjectPool(info->resourcePoolType);
        ASSERT_NE(pool, nullptr);
        engine::GameObject* pickup = pools->Spawn(info->resourcePoolType);
        ASSERT_NE(pickup, nullptr);
        const Collectable* c = pickup->GetComponent<Collectable>();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->resourceType, type);
        EXPECT_EQ(c->poolType, info->resourcePoolType);
        // The flag is set twice in content, on the pickup and in the info row, and the two must
        // agree or a pickup would be counted against the bag differently from a payment.
        EXPECT_EQ(c->takesUpResourceBagSpace, info->storedInResourceBag);
        const auto* action = pickup->GetComponent<IncreaseResourceAmountCA>();
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->resourceType, type);
        EXPECT_NE(c->MovementBehavior(), nullptr);
        EXPECT_NE(c->idleAnimation.get(), nullptr);
    }
    EXPECT_NE(pools->GetObjectPool(Kind::VisualResourceMover), nullptr);
    EXPECT_EQ(store->GetResourceAmount(ResourceType::Money), 50);
}

TEST_F(EconomyContentTest, TheDemoCollectorPaysTheGatherBuildingStageByStage) {
    Load("templates/economy/gather_demo.json");
    auto* gather = engine::Engine::Current().FindObjectOfType<ResourceGatherController>();
    ASSERT_NE(gather, nullptr);
    // The bounds are loose halfway through, since the exact number of payments made by then
    // depends on timing; the end state below is checked exactly.
    RunSeconds(1.5f);
    EXPECT_GE(gather->CurrentIndex(), 1);
    EXPECT_LT(ResourceController::Instance()->GetResourceAmount(ResourceType::Money), 35);
    RunSeconds(4.0f);
    EXPECT_TRUE(gather->AreAllResourceNeedsGathered());
    EXPECT_EQ(ResourceController::Instance()->GetResourceAmount(ResourceType::Money), 5);
}

}  // namespace
