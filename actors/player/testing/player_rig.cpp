/*
 * Assembles a complete player for tests and drives it with bus events, saved records and pointer
 * input. MakePlayer builds everything on an inactive object and wakes it last, so saved records
 * and upgrades have to be in place before it runs. It also fills the raw pointers that
 * WaitForRestore and DistanceTo dereference, so those come after it. ApplyUpgrade likewise needs
 * MakeUpgrades first.
 */
#include "actors/player/testing/player_rig.h"

#include <algorithm>

#include "engine/content/content_library.h"
#include "engine/physics/collider.h"
#include "engine/platform/screen.h"

namespace player_testing {

PlayerTest::PlayerTest() { store = MakeSaveStore(); }

void PlayerTest::SaveRecord(const PlayerSaveData& record) { store->SaveData(Player::kSaveId, record); }

std::shared_ptr<PlayerSaveData> PlayerTest::StoredRecord() {
    return store->LoadSaveData<PlayerSaveData>(Player::kSaveId).value();
}

engine::Ref<PowerUp> PlayerTest::MakePowerUp(PowerUpID id) {
    engine::GameObject* go = engine::GameObject::Create("PowerUp", nullptr, false);
    auto* powerUp = go->AddComponent<PowerUp>();
    powerUp->powerUpID = id;
    return engine::Ref<PowerUp>(powerUp);
}

// Each call wraps the id in a new PowerUp object, so Activate and Expire of the same id hand on
// different objects; a listener can pair them by powerUpID but not by reference.
void PlayerTest::Activate(PowerUpID id) { Brindle::EventManager::Get<PowerUpActivated>().Execute(MakePowerUp(id)); }
void PlayerTest::Expire(PowerUpID id) { Brindle::EventManager::Get<PowerUpExpired>().Execute(MakePowerUp(id)); }

void PlayerTest::WaitForRestore() {
    // A failed ASSERT leaves only this helper; the calling test goes on unless it checks for the
    // failure itself.
    ASSERT_TRUE(StepUntil([this] { return bagController->IsRestored(); }, 3.0f));
}

int PlayerTest::Haptics(vendor::HapticPreset preset) const {
    return static_cast<int>(std::count(vendors.haptics.played.begin(), vendors.haptics.played.end(), preset));
}

engine::GameObject* PlayerTest::MakePlayer(engine::Vector3 position,
                                           const std::function<void(engine::GameObject&)>& extra) {
    // Created inactive, so every field below is set before the components wake and read it.
    player = engine::GameObject::Create("Player", nullptr, false);
    player->transform()->SetPosition(position);
    player->AddComponent<Brindle::InputManagers::ClassicInputProvider>();
    joystick = player->AddComponent<Joystick>();
    joystick->canGetInput = true;
    joystick->considerScreenResolution = false;
    if (!resources) MakeResourceStore();
    auto* rb = player->AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the body moves only where code puts it, so positions in tests
    // do not drift.
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    auto* capsule = player->AddComponent<engine::CapsuleCollider>();
    collider = capsule;
    root = player->AddComponent<Player>();
    upgradable = player->AddComponent<UpgradableObject>();
    upgradable->upgradeId = UpgradeTargetId::Player;
    upgradable->upgradeTypes = {UpgradeType::PlayerMovementSpeed, UpgradeType::PlayerMovementRangeOutsideDome,
                                UpgradeType::PlayerResourceBagCapacity};
    bag = player->AddComponent<ResourceBag>();
    bag->capacity = 10;
    auto* collectorPart = player->AddComponent<Collector>();
    collectorPart->resourceBag = bag;
    engine::GameObject* holder = engine::GameObject::Create("BackPackHolder", player->transform());
    backPackHolder = holder->transform();
    backPack = player->AddComponent<BackPackController>();
    backPack->backPackPlaceHolder = backPackHolder;
    bagController = player->AddComponent<PlayerResourceBagController>();
    bagController->resourceBagTransform = backPackHolder;
    magnetView = player->AddComponent<FieldOfView>();
    magnetView->radius = 3.0f;
    // ~0 sets every bit, so the magnet's view considers all layers.
    magnetView->layersToConsider = engine::LayerMask(~0);
    magnet = player->AddComponent<CollectableItemMagnet>();
    magnet->fieldOfView = magnetView;
    magnet->resourceBag = bag;
    health = player->AddComponent<PlayerDamageController>();
    health->maxHealth = 100.0f;
    health->regenerationValue = 10.0f;
    aim = player->AddComponent<AimController>();
    weapons = player->AddComponent<WeaponController>();
    mounts = player->AddComponent<MountController>();
    movement = player->AddComponent<PlayerMovementController>();
    movement->movementRange = 10.0f;
    engine::GameObject* bodyObject = engine::GameObject::Create("Body", player->transform());
    body = bodyObject->transform();
    animator = bodyObject->AddComponent<engine::Animator>();
    // The transmitter sits on the same object as the animator because weapons such as the laser
    // shotgun look for it there.
    transmitter = bodyObject->AddComponent<AnimatorEventTransmitter>();
    animator->SetController(
        engine::ContentLibrary::Current().LoadAsset<engine::AnimatorController>("data/player/player_animator.json"));
    // Runs after all parts exist but before they wake, so a test can still change their fields as
    // well as add components.
    if (extra) extra(*player);
    player->SetActive(true);
    return player;
}

GameUpgradesManager* PlayerTest::MakeUpgrades(const std::vector<Upgrade>& list) {
    engine::GameObject* go = engine::GameObject::Create("Upgrades", nullptr, false);
    upgrades = go->AddComponent<GameUpgradesManager>();
    // Each upgrade is copied, so later level changes show in the manager's entries and not in the
    // caller's list.
    for (const Upgrade& u : list) upgrades->allUpgrades.emplace_back(std::make_shared<Upgrade>(u));
    go->SetActive(true);
    return upgrades;
}

void PlayerTest::ApplyUpgrade(UpgradeType type) {
    auto upgrade = upgrades->GetUpgradeByUpgradeType(type, UpgradeTargetId::Player);
    ASSERT_TRUE(upgrade);
    // Applied before the event goes out, so listeners that read the upgrade in their handler find
    // the new level.
    upgrade->Apply();
    Brindle::EventManager::Get<UpgradeApplied>().Execute(UpgradeTargetId::Player, upgrade);
}

Dome* PlayerTest::MakeDome(engine::Vector3 centre, float size, int id) {
    engine::GameObject* go = engine::GameObject::Create("Dome " + std::to_string(id), nullptr, false);
    go->transform()->SetPosition(centre);
    auto* dome = go->AddComponent<Dome>();
    dome->domeId = id;
    go->SetActive(true);
    // The id is set before the dome wakes, while the size is given only once it is awake.
    dome->Initialize(size);
    return dome;
}

void PlayerTest::Hold(engine::Vector2 direction, float pixels) {
    pressedAt = {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
    // The press gets a frame of its own at the centre before the drag, so the joystick sees a
    // start point and then a movement. For direction (3, 4) and 100 pixels the normalized
    // direction is (0.6, 0.8), and the pointer ends 60 right of and 80 above the centre. It stays
    // pressed until Release.
    pointer.MoveTo(pressedAt).Press().Frames(1);
    const engine::Vector2 d = direction.normalized();
    pointer.MoveTo({pressedAt.x + d.x * pixels, pressedAt.y + d.y * pixels}).Frames(1);
}

void PlayerTest::Release() { pointer.Release().Frames(1); }

float PlayerTest::DistanceTo(const Dome* dome) const {
    // Measured to the dome's centre, not its edge: 8 units from a dome of size 10 this gives 8,
    // although the edge is 3 away.
    return engine::Vector3::Distance(player->transform()->position(), dome->transform()->position());
}

}  // namespace player_testing
