#pragma once

#include <functional>
#include <string>
#include <vector>

#include "actors/aiming/aim_controller.h"
#include "actors/combat/animator_event_transmitter.h"
#include "actors/combat/field_of_view.h"
#include "actors/player/backpacks/back_pack_controller.h"
#include "actors/player/collectable_item_magnet.h"
#include "actors/player/player_damage_controller.h"
#include "actors/player/player_resource_bag_controller.h"
#include "actors/player/mounts/mount_controller.h"
#include "actors/player/player.h"
#include "actors/player/player_movement_controller.h"
#include "actors/weapons/weapon_controller.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "economy/testing/economy_fixture.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/pointer_script.h"
#include "framework/input/classic_input_provider.h"
#include "framework/input/continuous_dynamic_joystick_input_manager.h"
#include "framework/save/save_manager.h"
#include "progression/powerups/power_up.h"
#include "progression/upgrades/game_upgrades_manager.h"
#include "progression/upgrades/upgradable_object.h"
#include "services/testing/fake_game_state.h"
#include "services/testing/fake_vendors.h"
#include "world/dome/dome.h"

namespace player_testing {

// Hears one bus event and keeps every payload, until the test ends.
template <class E, class... P>
class BusRecorder {
public:
    BusRecorder() { Brindle::EventManager::Get<E>().AddListener(this, &BusRecorder::On); }
    ~BusRecorder() { Brindle::EventManager::Get<E>().RemoveListener(this, &BusRecorder::On); }
    BusRecorder(const BusRecorder&) = delete;
    BusRecorder& operator=(const BusRecorder&) = delete;

    std::vector<std::tuple<P...>> calls;
    size_t count() const { return calls.size(); }

private:
    void On(P... payload) { calls.emplace_back(payload...); }
};

// A headless engine with a save store and a player the way the game builds one: a floating
// joystick fed by the pointer (full speed at 100 pixels), a kinematic body with a collider, the
// player root, its movement, bag (capacity 10) with collector and backpack, magnet (reach 3),
// health (100), mount, aim and weapon parts, and a body child with the player's animator. The
// resource store (the economy's small catalogue unless the test made its own) is made with it.
class PlayerTest : public economytest::EconomyTest {
protected:
    using Joystick = Brindle::InputManagers::ContinuousDynamicJoystickInputManager;

    PlayerTest();

    // Haptics on, every outside service a recording fake.
    services::testing::FakeGameState state;
    vendor::testing::FakeVendors vendors;
    int Haptics(vendor::HapticPreset preset) const;

    // The player object, inactive until `MakePlayer` returns; `extra` adds components before it wakes.
    engine::GameObject* MakePlayer(engine::Vector3 position = {},
                                   const std::function<void(engine::GameObject&)>& extra = {});
    // The game's upgrade store with these assets; made before the player so its parts read them.
    GameUpgradesManager* MakeUpgrades(const std::vector<Upgrade>& upgrades);
    // Raises the pair one level and tells the game, as an upgrade building does.
    void ApplyUpgrade(UpgradeType type);
    // A dome of that size (radius half of it) centred there.
    Dome* MakeDome(engine::Vector3 centre, float size, int id);

    // Presses at the screen centre and drags toward the direction (x right, y up on the screen: z in
    // the world), `pixels` far; 100 pixels is a full push.
    void Hold(engine::Vector2 direction, float pixels = 100.0f);
    void Release();
    float DistanceTo(const Dome* dome) const;

    // The player record as the store holds it before the player wakes, and as it holds it now.
    void SaveRecord(const PlayerSaveData& record);
    std::shared_ptr<PlayerSaveData> StoredRecord();
    // A running power-up of that kind, on an object of its own that never wakes, as the bus hands it on.
    engine::Ref<PowerUp> MakePowerUp(PowerUpID id);
    void Activate(PowerUpID id);
    void Expire(PowerUpID id);

    // Runs frames until the bag controller has put the saved contents back.
    void WaitForRestore();

    Brindle::SaveManager::SaveManager* store = nullptr;
    engine::GameObject* player = nullptr;
    engine::Transform* body = nullptr;
    engine::Animator* animator = nullptr;
    Joystick* joystick = nullptr;
    Player* root = nullptr;
    PlayerMovementController* movement = nullptr;
    MountController* mounts = nullptr;
    AimController* aim = nullptr;
    WeaponController* weapons = nullptr;
    UpgradableObject* upgradable = nullptr;
    ResourceBag* bag = nullptr;
    PlayerResourceBagController* bagController = nullptr;
    BackPackController* backPack = nullptr;
    engine::Transform* backPackHolder = nullptr;
    CollectableItemMagnet* magnet = nullptr;
    FieldOfView* magnetView = nullptr;
    PlayerDamageController* health = nullptr;
    AnimatorEventTransmitter* transmitter = nullptr;
    engine::Collider* collider = nullptr;
    GameUpgradesManager* upgrades = nullptr;
    engine::testing::PointerScript pointer;
    engine::Vector2 pressedAt;
};

}  // namespace player_testing
