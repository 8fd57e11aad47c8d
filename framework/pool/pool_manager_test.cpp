/*
 * Runs the pool manager inside a test engine and checks which copy comes out, where it stands,
 * whether it is active and what was logged. The pooling tests build their manager with
 * MakeManager, whose default list holds a duplicate kind and a pool without copies. Waking that
 * default list logs an error for the duplicate, so tests that look at later messages clear the log
 * first or read just its last entry. The final two tests need no manager: they check the names of
 * the kinds and the reading of a pool's settings from JSON.
 */
#include "framework/pool/pool_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/scripted_random.h"

namespace {

using Brindle::PoolManager::ObjectPool;
using Brindle::PoolManager::PoolManager;
using Brindle::PoolManager::Pools;
using engine::GameObject;
using engine::LogLevel;
using engine::Quaternion;
using engine::Vector3;
using Kind = Pools::Types;

// A part of a pooled object with a setting, to see that copies carry it.
class Crate : public engine::Component {
public:
    std::string label;
    // Tells a copy that has not been activated yet (0) from one woken by its first spawn (1).
    int wakes = 0;
    static void Describe(engine::Settings<Crate>& s) { s.Field("label", &Crate::label); }
    void Awake() override { ++wakes; }
};

// Positions may pass through a parent's transform and pick up rounding, so they are compared
// within a thousandth.
bool Near(Vector3 a, Vector3 b) { return (a - b).magnitude() < 1e-3f; }

// The full text, because some tests compare the whole list of info messages with it.
const char* const kGrowth = "PoolManager: Oxygen - passiveObjectsDictionary is empty. Instantiating new one.";

class PoolTest : public engine::testing::EngineTest {
protected:
    // An inactive prototype with a child, as templates are kept.
    GameObject* MakeTemplate(const std::string& label) {
        // Created inactive, so the Crate added next is not woken.
        GameObject* t = GameObject::Create(label, nullptr, false);
        t->AddComponent<Crate>()->label = label;
        GameObject::Create("lid", t->transform());
        t->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
        // Far from the manager at (1, 2, 3), so a copy's position tells whether it was made at the
        // container or at the template's own pose.
        t->transform()->SetPosition({50, 0, 0});
        return t;
    }

    // Fills in the settings alone; the container and the copies come when the manager wakes.
    ObjectPool Pool(GameObject* objectTemplate, int count, Kind kind) {
        ObjectPool p;
        p.objectTemplate = objectTemplate;
        p.maximumInstances = count;
        p.poolType = kind;
        return p;
    }

    // Oxygen x2, Iron x0 and Oxygen x1 again, under a manager at (1, 2, 3).
    PoolManager* MakeManager(std::vector<ObjectPool> pools = {}, bool keep = false) {
        // An empty list stands for the default one, so this helper cannot build a manager that has
        // no pools.
        if (pools.empty()) {
            oxygen = MakeTemplate("oxygen");
            iron = MakeTemplate("iron");
            second = MakeTemplate("second");
            pools = {Pool(oxygen, 2, Kind::Oxygen), Pool(iron, 0, Kind::Iron), Pool(second, 1, Kind::Oxygen)};
        }
        // Kept inactive until everything is set: Awake reads the position, the pools and the keep
        // flag, and SetActive(true) at the end is what runs it.
        GameObject* go = GameObject::Create("pools", nullptr, false);
        go->transform()->SetPosition({1, 2, 3});
        auto* m = go->AddComponent<PoolManager>();
        m->pools = std::move(pools);
        m->dontDestroyOnLoad = keep;
        go->SetActive(true);
        return m;
    }

    static std::string LabelOf(GameObject* go) { return go->GetComponent<Crate>()->label; }

    // Set when MakeManager builds the default list; null in a test that passes its own pools.
    GameObject* oxygen = nullptr;
    GameObject* iron = nullptr;
    GameObject* second = nullptr;
};

TEST_F(PoolTest, WakeFillsEveryPoolAndRegistersTheFirstOfEachKind) {
    PoolManager* m = MakeManager();
    EXPECT_EQ(PoolManager::Instance(), m);
    // The whole list is compared, so the duplicate must be the one error of the wake.
    EXPECT_EQ(log.Messages(LogLevel::Error), (std::vector<std::string>{"Pool Type Oxygen Already Exists!"}));

    // Containers, one per list entry even for the duplicate, at the manager, kept across loads.
    std::vector<std::string> names;
    for (GameObject* root : engine().persistentScene()->GetRootGameObjects()) {
        names.push_back(root->name());
        EXPECT_TRUE(Near(root->transform()->position(), {1, 2, 3})) << root->name();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"[Oxygen]", "[Iron]", "[Oxygen]"}));

    // Compared by address, because the pool at index 2 has the same kind and would pass a check of
    // the kind.
    ASSERT_EQ(m->GetObjectPool(Kind::Oxygen), &m->pools[0]);
    EXPECT_EQ(m->GetObjectPool(Kind::Iron), &m->pools[1]);
    EXPECT_EQ(m->GetObjectPool(Kind::Gear), nullptr);
    EXPECT_EQ(m->pools[0].PassiveCount(), 2u);
    EXPECT_EQ(m->pools[1].PassiveCount(), 0u);
    EXPECT_EQ(m->pools[2].PassiveCount(), 1u);  // made, but never handed out

    // Copies made at start: inactive, under the container at its position, with the template's
    // rotation and settings, not woken.
    GameObject* container = m->pools[0].Container();
    ASSERT_EQ(container->transform()->childCount(), 2);
    for (engine::Transform* t : container->transform()->children()) {
        GameObject* copy = t->gameObject();
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_TRUE(Near(t->position(), {1, 2, 3}));
        EXPECT_NEAR(Quaternion::Angle(t->rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.01f);
        EXPECT_EQ(LabelOf(copy), "oxygen");
        EXPECT_EQ(copy->GetComponent<Crate>()->wakes, 0);
        EXPECT_TRUE(m->pools[0].IsPassive(copy));
    }
}

TEST_F(PoolTest, SpawningAKindWithoutAPoolGivesNothingAndChangesNoPool) {
    PoolManager* m = MakeManager();
    // Drops the duplicate error logged at wake, which would fail the check for an empty log below.
    log.Clear();
    EXPECT_EQ(m->Spawn(Kind::Gear), nullptr);
    EXPECT_EQ(m->Spawn(Kind::Gear, Vector3{1, 1, 1}, Quaternion::identity(), nullptr), nullptr);
    EXPECT_EQ(m->pools[0].PassiveCount(), 2u);
    EXPECT_EQ(m->pools[2].PassiveCount(), 1u);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(PoolTest, AnEmptyPoolGrowsByOneCopyAtATime) {
    PoolManager* m = MakeManager();
    log.Clear();
    std::set<GameObject*> out;
    // The pool starts with two copies, so the third spawn is the one that finds it empty, and
    // exactly one growth message is expected.
    for (int i = 0; i < 3; ++i) {
        GameObject* go = m->Spawn(Kind::Oxygen);
        ASSERT_NE(go, nullptr);
        EXPECT_TRUE(go->activeInHierarchy());
        EXPECT_EQ(LabelOf(go), "oxygen");  // only the first Oxygen pool serves
        EXPECT_EQ(go->GetComponent<Crate>()->wakes, 1);
        // The template's child has to be copied along with it.
        EXPECT_EQ(go->transform()->childCount(), 1);
        out.insert(go);
    }
    EXPECT_EQ(out.size(), 3u);
    EXPECT_EQ(log.Messages(LogLevel::Info), (std::vector<std::string>{kGrowth}));
    EXPECT_EQ(m->pools[0].PassiveCount(), 0u);
    EXPECT_EQ(m->pools[2].PassiveCount(), 1u);

    // The grown copy was made at the template's own pose, under the container.
    GameObject* grown = *out.rbegin();
    // The set is ordered by address, so its last element is just a starting candidate. The copy
    // with the highest instance id is the one made last.
    for (GameObject* go : out)
        if (go->GetInstanceID() > grown->GetInstanceID()) grown = go;
    // The spawn gave no position, so the copy still stands where the template does and not at the
    // container's (1, 2, 3).
    EXPECT_TRUE(Near(grown->transform()->position(), {50, 0, 0}));
    EXPECT_EQ(grown->transform()->parent(), m->pools[0].Container()->transform());

    // An empty pool made with no copies grows the same way.
    EXPECT_NE(m->Spawn(Kind::Iron), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "PoolManager: Iron - passiveObjectsDictionary is empty."));
}

TEST_F(PoolTest, SpawnPlacesTheCopyByWhatItIsGiven) {
    struct SpawnCase {
        const char* name;
        bool withParent;
        std::optional<Vector3> position;
        std::optional<Quaternion> rotation;
        Vector3 expectedPosition;
        Quaternion expectedRotation;
    };
    // Differs from the template's 90 degrees, so finding it again shows that the pose of the last
    // despawn was kept.
    const Quaternion despawnedRotation = Quaternion::Euler(0, 30, 0);
    const Quaternion given = Quaternion::Euler(10, 0, 0);
    const std::vector<SpawnCase> cases = {
        {"nothing given: where it was put back", false, std::nullopt, std::nullopt, {7, 0, 7}, despawnedRotation},
        {"a position", false, Vector3{4, 5, 6}, std::nullopt, {4, 5, 6}, despawnedRotation},
        {"a rotation", false, std::nullopt, given, {7, 0, 7}, given},
        {"a parent keeps the world pose", true, std::nullopt, std::nullopt, {7, 0, 7}, despawnedRotation},
        {"a parent, then the position in the world", true, Vector3{4, 5, 6}, given, {4, 5, 6}, given},
    };
    PoolManager* m = MakeManager();
    GameObject* holder = GameObject::Create("holder");
    // Away from the origin and turned, so local and world poses differ: (4, 5, 6) taken as local
    // to this parent would end somewhere else in the world.
    holder->transform()->SetPosition({100, 0, 0});
    holder->transform()->SetRotation(Quaternion::Euler(0, 45, 0));

    for (const SpawnCase& c : cases) {
        // Park a copy at a known pose, then take it again (the pool hands out the same one).
        GameObject* go = m->Spawn(Kind::Oxygen);
        go->transform()->SetPositionAndRotation({7, 0, 7}, despawnedRotation);
        m->Despawn(Kind::Oxygen, go);
        ASSERT_FALSE(go->activeSelf()) << c.name;
        ASSERT_EQ(go->transform()->parent(), m->pools[0].Container()->transform()) << c.name;

        GameObject* again = m->Spawn(Kind::Oxygen, c.position, c.rotation, c.withParent ? holder->transform() : nullptr);
        // Both copies wait at the start of each case, and the one with the higher id goes out.
        // Putting it back makes it the highest again, so the same copy returns; the pose checks
        // below depend on that.
        ASSERT_EQ(again, go) << c.name;
        EXPECT_TRUE(again->activeSelf()) << c.name;
        EXPECT_EQ(again->transform()->parent(),
                  c.withParent ? holder->transform() : m->pools[0].Container()->transform())
            << c.name;
        EXPECT_TRUE(Near(again->transform()->position(), c.expectedPosition)) << c.name;
        EXPECT_NEAR(Quaternion::Angle(again->transform()->rotation(), c.expectedRotation), 0.0f, 0.01f) << c.name;
        // Leaves two waiting copies for the next case, so no case makes the pool grow.
        m->Despawn(Kind::Oxygen, again);
    }
}

TEST_F(PoolTest, ACopyDespawnedTwiceStandsOnceInThePool) {
    PoolManager* m = MakeManager();
    GameObject* a = m->Spawn(Kind::Oxygen);
    GameObject* b = m->Spawn(Kind::Oxygen);
    m->Despawn(Kind::Oxygen, a);
    // The second call finds the id already in the set and adds nothing. The count is 1 because b
    // is still out.
    m->Despawn(Kind::Oxygen, a);
    EXPECT_EQ(m->pools[0].PassiveCount(), 1u);
    log.Clear();
    EXPECT_EQ(m->Spawn(Kind::Oxygen), a);
    // The set is empty now, so this has to be a new copy. Had the first one been stored twice, it
    // would be handed to two users at once.
    GameObject* next = m->Spawn(Kind::Oxygen);
    EXPECT_NE(next, a);
    EXPECT_NE(next, b);
    EXPECT_EQ(log.Messages(LogLevel::Info), (std::vector<std::string>{kGrowth}));
}

TEST_F(PoolTest, AnObjectFromElsewhereJoinsThePoolOfItsKind) {
    PoolManager* m = MakeManager();
    // Built by the test and not by a pool, then activated like an object in use. Despawn goes by
    // the kind it is told, not by where the object came from.
    GameObject* stray = MakeTemplate("stray");
    stray->SetActive(true);
    m->Despawn(Kind::Iron, stray);
    EXPECT_FALSE(stray->activeSelf());
    EXPECT_EQ(stray->transform()->parent(), m->pools[1].Container()->transform());
    // The Iron pool starts without copies, so the stray is the one object it can give without
    // growing.
    EXPECT_EQ(m->Spawn(Kind::Iron), stray);
}

TEST_F(PoolTest, ACopyDestroyedInThePoolIsDroppedAndTheNextOneServes) {
    struct DestroyCase {
        const char* name;
        int destroyed;    // of the two passive Oxygen copies
        std::vector<bool> grows;  // whether each of two spawns finds the pool empty
    };
    const std::vector<DestroyCase> cases = {
        {"one of two destroyed: the other serves first", 1, {false, true}},
        {"both destroyed: the pool grows at once", 2, {true, true}},
    };
    for (const DestroyCase& c : cases) {
        // Each case needs a fresh start: while an earlier manager lives, a new one destroys its
        // own object instead of filling its pools.
        engine().DestroyAll();
        PoolManager* m = MakeManager();
        std::vector<GameObject*> passive;
        for (engine::Transform* t : m->pools[0].Container()->transform()->children()) passive.push_back(t->gameObject());
        // Destroyed without telling the pool, so its entries stay in the set until a spawn meets
        // them.
        for (int i = 0; i < c.destroyed; ++i) engine::Destroy(passive[static_cast<size_t>(i)]);
        Step();  // their memory is gone

        for (size_t spawn = 0; spawn < c.grows.size(); ++spawn) {
            log.Clear();
            GameObject* go = m->Spawn(Kind::Oxygen);
            ASSERT_NE(go, nullptr) << c.name << ", spawn " << spawn;
            EXPECT_TRUE(go->activeSelf()) << c.name;
            EXPECT_EQ(LabelOf(go), "oxygen") << c.name;
            // With one copy destroyed, the first spawn gets the live one and the second has to
            // grow. With both destroyed, the first spawn drops two dead entries and then grows,
            // and the second finds the set empty again.
            EXPECT_EQ(log.Contains(LogLevel::Info, kGrowth), c.grows[spawn]) << c.name << ", spawn " << spawn;
        }
        // Dead entries must be gone from the set as well, not just passed over.
        EXPECT_EQ(m->pools[0].PassiveCount(), 0u) << c.name;
    }
}

TEST_F(PoolTest, ContainersAndCopiesOutliveTheManagersScene) {
    // The manager gets a scene of its own that can be unloaded, while the containers go to the
    // persistent scene.
    engine::Scene* game = engine().CreateScene("game");
    engine().SetActiveScene(game);
    PoolManager* m = MakeManager();
    GameObject* out = m->Spawn(Kind::Oxygen);
    m->Despawn(Kind::Oxygen, out);
    // References are held instead of plain pointers because they turn null if the object is
    // destroyed, which is what the checks after the unload read. The manager pointer is not used
    // again after that.
    engine::Ref<GameObject> container = m->pools[0].Container();
    engine::Ref<GameObject> copy = out;

    engine().UnloadScene(game);
    Step();
    EXPECT_EQ(PoolManager::Instance(), nullptr);
    EXPECT_TRUE(container);
    EXPECT_TRUE(copy);
    EXPECT_EQ(copy->transform()->parent(), container->transform());
}

TEST_F(PoolTest, AKeptManagerMovesToTheKeptObjects) {
    // The empty list selects the default pools; true sets dontDestroyOnLoad before the manager
    // wakes.
    PoolManager* m = MakeManager({}, true);
    EXPECT_EQ(m->gameObject()->scene(), engine().persistentScene());
}

TEST_F(PoolTest, ASecondManagerDestroysItsWholeObject) {
    PoolManager* first = MakeManager();
    GameObject* t = MakeTemplate("other");
    log.Clear();
    // This local hides the fixture's template of the same name. Its pool asks for 3 copies, so
    // filling it would leave traces.
    PoolManager* second = MakeManager({Pool(t, 3, Kind::Gear)});
    // Read before any Step, while the destroyed object's memory is still there.
    EXPECT_TRUE(second->gameObject()->IsDestroyed());
    EXPECT_EQ(PoolManager::Instance(), first);
    EXPECT_EQ(first->GetObjectPool(Kind::Gear), nullptr);
    EXPECT_TRUE(log.entries().empty());  // it made no pool
}

TEST_F(PoolTest, DespawningAKindWithoutAPoolDestroysTheObjectWithAnError) {
    PoolManager* m = MakeManager();
    GameObject* stray = GameObject::Create("stray");
    m->Despawn(Kind::Gear, stray);
    EXPECT_TRUE(stray->IsDestroyed());
    // The error for the duplicate Oxygen pool is in the log too, so the last entry is the one
    // compared.
    EXPECT_EQ(log.Messages(LogLevel::Error).back(),
              "PoolManager: Gear has no pool; 'stray' is destroyed instead of despawned.");
}

TEST_F(PoolTest, APoolWithoutATemplateGivesNothingWithAnError) {
    // The count of 2 is what makes the missing template an error at wake; with 0 it would first be
    // reported by the spawn.
    PoolManager* m = MakeManager({Pool(nullptr, 2, Kind::Chip)});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "PoolManager: Chip - the pool has no template"));
    log.Clear();
    EXPECT_EQ(m->Spawn(Kind::Chip), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "PoolManager: Chip - the pool has no template; nothing can be spawned."));
}

TEST_F(PoolTest, TheBoxSpawnDrawsXThenYThenZ) {
    PoolManager* m = MakeManager();
    engine::testing::ScriptedRandom random;
    // One value inside each range and different on each axis, so swapped axes would show in the
    // final position.
    random.QueueFloats({1.5f, -2.0f, 9.0f});
    GameObject* go = m->Spawn(Kind::Oxygen, Vector3{1, -3, 5}, Vector3{2, 0, 10}, Quaternion::Euler(0, 0, 90));
    ASSERT_NE(go, nullptr);
    // The recorded ranges prove both the order of the draws and the pairing of the corners: x from
    // 1 to 2, y from -3 to 0, z from 5 to 10.
    EXPECT_EQ(random.draws(), (std::vector<std::string>{"Range(1,2)", "Range(-3,0)", "Range(5,10)"}));
    EXPECT_TRUE(Near(go->transform()->position(), {1.5f, -2.0f, 9.0f}));
    // Without a parent argument the copy stays under its container, even when active.
    EXPECT_EQ(go->transform()->parent(), m->pools[0].Container()->transform());
}

TEST_F(PoolTest, KindsAreNamedByTheirMembers) {
    struct NameCase {
        Kind kind;
        int number;
        const char* name;
    };
    // The numbering differs from the resource kinds, and the ranges have gaps.
    const std::vector<NameCase> cases = {
        {Kind::None, 0, "None"},
        {Kind::Oxygen, 1, "Oxygen"},
        {Kind::Dna, 5, "Dna"},
        {Kind::Money, 6, "Money"},
        {Kind::SulphurComposite, 31, "SulphurComposite"},
        {Kind::RockExplodeParticle, 50, "RockExplodeParticle"},
        {Kind::PowerUpItemCollectParticle, 62, "PowerUpItemCollectParticle"},
        {Kind::ResourceProviderWeaponWarningIndicator, 72, "ResourceProviderWeaponWarningIndicator"},
        {Kind::PumpMachineShockWave, 80, "PumpMachineShockWave"},
        {Kind::Enemy_Alien, 100, "Enemy_Alien"},
        {Kind::Enemy_Worm, 104, "Enemy_Worm"},
        {Kind::LaserShotgunBullet, 200, "LaserShotgunBullet"},
        {Kind::VisualResourceMover, 250, "VisualResourceMover"},
        {Kind::FlyingResourceImage, 300, "FlyingResourceImage"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(static_cast<int>(c.kind), c.number) << c.name;
        EXPECT_EQ(Pools::GetTypeStr(c.kind), c.name);
    }
    // A value without a member is named by its number, so a log message still tells which kind was
    // meant.
    EXPECT_EQ(Pools::GetTypeStr(static_cast<Kind>(40)), "40");  // a gap has no member

    // Every member has its own name, and the name leads back to it.
    std::set<std::string_view> names;
    for (const auto& [kind, name] : engine::EnumNames<Kind>::entries) {
        // insert reports false for a name already seen, which is how two members sharing a name
        // would be found.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(engine::EnumFromName<Kind>(name), kind) << name;
    }
    // Has to be changed along with the enum whenever a kind is added or removed.
    EXPECT_EQ(names.size(), 57u);
}

TEST_F(PoolTest, APoolListLoadsFromContentByKindName) {
    const engine::FieldList& fields = engine::FieldsOf<ObjectPool>();
    std::vector<std::string> names;
    for (const auto& f : fields) names.push_back(f->name());
    // These names are the keys that content uses, so renaming a field breaks the pool lists
    // already written with it.
    EXPECT_EQ(names, (std::vector<std::string>{"objectTemplate", "maximumInstances", "poolType"}));

    ObjectPool p;
    engine::JsonReader reader;
    // The template is left out, so a missing field is no error. The kind is given by its member
    // name, not by its number.
    ASSERT_TRUE(engine::ReadFields(p, engine::Json::parse(R"({"maximumInstances": 4, "poolType": "Enemy_Rocky"})"), reader));
    EXPECT_EQ(p.MaximumInstances(), 4);
    EXPECT_EQ(p.PoolType(), Kind::Enemy_Rocky);
}

}  // namespace
