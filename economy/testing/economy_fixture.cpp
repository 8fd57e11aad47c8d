/*
 * Builds the scene parts that economy tests share: stores, pickup pools, collectors and a currency
 * row that writes down its calls. Most builders create their object inactive, add and configure
 * the components, and activate it last, so that nothing starts up with fields still unset.
 * MakePools draws its templates from MakePickupTemplate and hands the finished list to the pool
 * manager. The objects stay in the scene, while the store builders also keep a pointer in the
 * fixture for the tests to read.
 */
#include "economy/testing/economy_fixture.h"

#include <fmt/format.h>

#include "economy/collectables/collectable.h"
#include "economy/collectables/collectable_movement.h"
#include "economy/collectables/collection_action.h"
#include "economy/transfer/visual_resource_mover.h"
#include "engine/core/engine.h"
#include "engine/core/type_info.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "framework/pool/pool_manager.h"

ENGINE_REGISTER_COMPONENT(economytest::TestAreaUser);
ENGINE_REGISTER_COMPONENT(economytest::RecordingCurrencyRow);

namespace economytest {

using Kind = Brindle::PoolManager::Pools::Types;

// Calls are kept as text in order of arrival, so a test can compare a whole sequence at once. The
// flag becomes a word: a first Iron gives "Show(Iron,first)", a later one "Show(Iron,again)".
void RecordingCurrencyRow::ShowDiscoveredResource(ResourceType type, bool firstTime) {
    calls.push_back(fmt::format("Show({},{})", ResourceTypeName(type), firstTime ? "first" : "again"));
}

void RecordingCurrencyRow::SetCurrencyAmountText(ResourceType type, int amount) {
    calls.push_back(fmt::format("Text({},{})", ResourceTypeName(type), amount));
}

void RecordingCurrencyRow::SortCurrencyAmountHoldersIfOrderChanged(ResourceType type) {
    calls.push_back(fmt::format("SortIfChanged({})", ResourceTypeName(type)));
}

EconomyTest::~EconomyTest() = default;

Brindle::SaveManager::SaveManager* EconomyTest::MakeSaveStore() {
    engine::GameObject* go = engine::GameObject::Create("SaveManager", nullptr, false);
    saveStore = go->AddComponent<Brindle::SaveManager::SaveManager>();
    // Set before activation, like the other settings here, so the store comes up with encryption
    // already off.
    saveStore->useEncryption = false;
    go->SetActive(true);
    return saveStore;
}

std::vector<ResourceTypeResourceAmountEntry> EconomyTest::DefaultResources() {
    // Tests count from these amounts: three money pickups of one unit each bring 50 to 53.
    return {{ResourceType::Money, 50}, {ResourceType::Oxygen, 0}, {ResourceType::Iron, 0}, {ResourceType::Wood, 0}};
}

namespace {
// Each row gets a ResourceInfo of its own, so a test can change one type's values without touching
// another's.
ResourceTypeResourceInfoEntry Row(ResourceType type, Kind kind, bool bagged, int value) {
    ResourceTypeResourceInfoEntry e;
    e.resourceType = type;
    e.resourceInfo = std::make_shared<ResourceInfo>();
    e.resourceInfo->resourcePoolType = kind;
    e.resourceInfo->storedInResourceBag = bagged;
    e.resourceInfo->value = value;
    e.resourceInfo->lossPercentage = 0.25f;
    return e;
}
}  // namespace

std::vector<ResourceTypeResourceInfoEntry> EconomyTest::DefaultInfos() {
    // Money is the one type kept out of the bag, so it can be collected by someone who carries
    // none. Iron has value 2 where the others have 1, which keeps a sum of values apart from a
    // count of units.
    return {Row(ResourceType::Money, Kind::Money, false, 1), Row(ResourceType::Oxygen, Kind::Oxygen, true, 1),
            Row(ResourceType::Iron, Kind::Iron, true, 2), Row(ResourceType::Wood, Kind::Wood, true, 1)};
}

// Both lists are taken by value and moved in, so a test can pass altered copies of the defaults.
// They are in place before the object is activated.
ResourceController* EconomyTest::MakeResourceStore(std::vector<ResourceTypeResourceAmountEntry> entries,
                                                   std::vector<ResourceTypeResourceInfoEntry> infos) {
    engine::GameObject* go = engine::GameObject::Create("ResourceController", nullptr, false);
    resources = go->AddComponent<ResourceController>();
    resources->resources = std::move(entries);
    resources->resourceInfos = std::move(infos);
    go->SetActive(true);
    return resources;
}

RecordingCurrencyRow* EconomyTest::MakeInterface(bool hasPanel) {
    engine::GameObject* go = engine::GameObject::Create("UIManager");
    auto* row = go->AddComponent<RecordingCurrencyRow>();
    // With hasPanel false the manager is still registered but GetCurrencyRow returns null, which
    // gives tests an interface without a currency row.
    row->hasPanel = hasPanel;
    ResourceInterface::Register(row);
    return row;
}

engine::GameObject* EconomyTest::MakePickupTemplate(ResourceType type, Kind kind, bool bagged) {
    // Stays inactive: it serves as the pool's model, not as a pickup in the scene, and
    // ActiveCopies leaves it out for that reason.
    engine::GameObject* t = engine::GameObject::Create(fmt::format("{}Pickup", ResourceTypeName(type)), nullptr, false);
    auto* sphere = t->AddComponent<engine::SphereCollider>();
    sphere->SetIsTrigger(true);
    t->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* c = t->AddComponent<Collectable>();
    c->resourceType = type;
    // The type and pool kind are stored on the pickup itself, and ActiveCopies counts by this pool
    // kind. Both must agree with the pool the template is added to.
    c->poolType = kind;
    c->takesUpResourceBagSpace = bagged;
    auto* action = t->AddComponent<IncreaseResourceAmountCA>();
    action->resourceType = type;
    // One pickup is worth one unit, so the number of pickups collected equals the rise in the
    // store.
    action->increaseAmount = 1;
    t->AddComponent<MoveToPositionCirculinearCMB>();
    return t;
}

void EconomyTest::MakePools(int count) {
    std::vector<Brindle::PoolManager::ObjectPool> pools;
    auto add = [&](engine::GameObject* t, Kind kind, int n) {
        Brindle::PoolManager::ObjectPool p;
        p.objectTemplate = t;
        p.maximumInstances = n;
        p.poolType = kind;
        pools.push_back(p);
    };
    add(MakePickupTemplate(ResourceType::Money, Kind::Money, false), Kind::Money, count);
    add(MakePickupTemplate(ResourceType::Oxygen, Kind::Oxygen, true), Kind::Oxygen, count);
    add(MakePickupTemplate(ResourceType::Iron, Kind::Iron, true), Kind::Iron, count);
    add(MakePickupTemplate(ResourceType::Wood, Kind::Wood, true), Kind::Wood, count);
    engine::GameObject* mover = engine::GameObject::Create("VisualResourceMover", nullptr, false);
    mover->AddComponent<VisualResourceMover>();
    // The mover's pool holds 2 whatever `count` is, since `count` sizes the pickup pools.
    add(mover, Kind::VisualResourceMover, 2);
    engine::GameObject* go = engine::GameObject::Create("PoolManager", nullptr, false);
    // The pool list is complete before the manager is activated below; a kind added afterwards
    // would not be in it at startup.
    go->AddComponent<Brindle::PoolManager::PoolManager>()->pools = std::move(pools);
    go->SetActive(true);
}

CollectorParts EconomyTest::MakeCollector(const std::string& name, engine::Vector3 position, int bagCapacity,
                                          InteractionAreaUserType userType) {
    CollectorParts parts;
    parts.object = engine::GameObject::Create(name, nullptr, false);
    parts.object->transform()->SetPosition(position);
    parts.user = parts.object->AddComponent<TestAreaUser>();
    parts.user->userType = userType;
    engine::GameObject* point = engine::GameObject::Create("CollectionPoint", parts.object->transform());
    // One unit above the collector's own origin: a collector at {0, 0, 2} has its collection point
    // at {0, 1, 2}.
    point->transform()->SetLocalPosition({0, 1, 0});
    // With a capacity of 0 or less no bag is added, and both parts.bag and the collector's
    // reference stay null.
    if (bagCapacity > 0) {
        parts.bag = parts.object->AddComponent<ResourceBag>();
        parts.bag->capacity = bagCapacity;
    }
    parts.collector = parts.object->AddComponent<Collector>();
    parts.collector->collectionPoint = point->transform();
    parts.collector->resourceBag = parts.bag;
    // Comes last, once the user type, collection point and bag are all wired up.
    parts.object->SetActive(true);
    return parts;
}

int EconomyTest::ActiveCopies(Kind kind) const {
    int n = 0;
    // Goes by the Collectable component and its pool kind, not by the pool's own books. Inactive
    // templates and waiting copies drop out, while an active Collectable made by hand with the
    // same kind would be counted.
    for (auto* c : engine::Engine::Current().FindObjectsOfType<Collectable>())
        if (c->poolType == kind && c->gameObject()->activeInHierarchy()) ++n;
    return n;
}

}  // namespace economytest
