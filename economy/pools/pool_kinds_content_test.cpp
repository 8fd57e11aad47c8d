// Every kind of pooled object the game asks for has a pool in the game scene's pool list, so no burst,
// sign or flying icon silently fails to appear.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "actors/combat/particle_controller.h"
#include "economy/testing/economy_fixture.h"
#include "engine/content/content_json.h"
#include "engine/content/content_library.h"
#include "engine/core/engine.h"
#include "engine/testing/source_content.h"
#include "framework/pool/pool_manager.h"

namespace {

namespace fs = std::filesystem;
using Kind = Brindle::PoolManager::Pools::Types;

// Every "...PoolType" / "poolType" setting with a kind, and the file naming it.
void CollectPoolKinds(const engine::Json& j, const std::string& file, std::map<std::string, std::string>& out) {
    // Recurses through objects and arrays; a plain value matches neither branch and ends the walk.
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            // "PoolType" is 8 characters long, so the size test demands a prefix:
            // "hitParticlePoolType" counts, a bare "PoolType" does not.
            const bool namesKind = key == "poolType" || (key.size() > 8 && key.ends_with("PoolType"));
            // emplace keeps the first file seen for a kind, so a failure names one file even when
            // several use it. "None" asks for no pool and is left out.
            if (namesKind && it->is_string() && it->get<std::string>() != "None")
                out.emplace(it->get<std::string>(), file);
            else
                CollectPoolKinds(*it, file, out);
        }
    } else if (j.is_array()) {
        for (const auto& e : j) CollectPoolKinds(e, file, out);
    }
}

// Loads the pool list from the source content and hands each test the live pool manager.
class PoolKindsContentTest : public economytest::EconomyTest {
protected:
    void SetUp() override {
        // The source content has to be selected before LoadTemplate asks for the current library.
        engine::testing::UseSourceContent();
        MakeSaveStore();
        engine::GameObject* t = engine::ContentLibrary::Current().LoadTemplate("templates/economy/pickup_pools.json");
        ASSERT_NE(t, nullptr);
        engine::Instantiate(t);
        // Fetched after the template is instantiated, since that is what the test relies on to
        // bring the pools up.
        pools = Brindle::PoolManager::PoolManager::Instance();
        ASSERT_NE(pools, nullptr);
    }
    // Looks a kind up by its enum name; on false, the output argument keeps its old value.
    static bool KindOf(const std::string& name, Kind& kind) {
        for (const auto& [k, n] : engine::EnumNames<Kind>::entries)
            if (n == name) {
                kind = k;
                return true;
            }
        return false;
    }

    Brindle::PoolManager::PoolManager* pools = nullptr;
};

// Walks every JSON file under templates, gathers the kinds they name, then asks the manager for a
// pool of each.
TEST_F(PoolKindsContentTest, EveryKindATemplateNamesHasAPool) {
    const std::string root = engine::testing::SourceContentRoot();
    std::map<std::string, std::string> named;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(root) / "templates")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::string file = fs::relative(entry.path(), root).generic_string();
        engine::Json j;
        // ReadContentJson returns an optional that holds a value on failure, so an unreadable
        // template stops the test.
        ASSERT_FALSE(engine::ReadContentJson(root, file, j).has_value()) << file;
        CollectPoolKinds(j, file, named);
    }
    // The alien's death, the pellets and their impacts at least: a walk that finds nothing proves nothing.
    for (const char* kind : {"EnemyDeadParticle", "LaserShotgunBullet", "ShotgunBulletImpactParticle", "Money"})
        EXPECT_TRUE(named.count(kind)) << kind << " is named by some template";
    for (const auto& [name, file] : named) {
        SCOPED_TRACE(name + " named in " + file);
        Kind kind{};
        // An unknown name stops the test, because there is no kind to look up; a missing pool is
        // only recorded and the loop goes on.
        ASSERT_TRUE(KindOf(name, kind));
        EXPECT_NE(pools->GetObjectPool(kind), nullptr);
    }
}

TEST_F(PoolKindsContentTest, KindsTheGameSpawnsByNameHaveAPool) {
    // Spawned from code rather than from a template's setting.
    const Kind kinds[] = {Kind::FlyingResourceImage, Kind::PowerUpItemCollectParticle,
                          Kind::ResourceProviderWeaponWarningIndicator, Kind::FloatingText,
                          Kind::VisualResourceMover, Kind::PumpMachineShockWave};
    for (Kind kind : kinds) {
        SCOPED_TRACE(engine::EnumName(kind));
        EXPECT_NE(pools->GetObjectPool(kind), nullptr);
    }
}

// Spawns one object from each pool and compares the kind its ParticleController carries with the
// kind of the pool it came from.
TEST_F(PoolKindsContentTest, APooledBurstGoesBackToItsOwnPool) {
    std::set<Kind> seen;
    for (const auto& pool : pools->pools) {
        SCOPED_TRACE(engine::EnumName(pool.poolType));
        // insert reports false in second when the kind was already there, which exposes two pools
        // sharing one kind.
        EXPECT_TRUE(seen.insert(pool.poolType).second) << "one pool per kind";
        engine::GameObject* go = pools->Spawn(pool.poolType);
        ASSERT_NE(go, nullptr);
        // Pooled objects without a ParticleController, such as pickups, have no kind to compare
        // and pass once spawned.
        if (auto* particles = go->GetComponent<ParticleController>()) {
            EXPECT_EQ(particles->poolType, pool.poolType);
        }
    }
}

}  // namespace
