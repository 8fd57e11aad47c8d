/*
 * Keeps the player's resource bag in step with the saved player record. Awake gathers the sibling
 * components, OnEnable subscribes to the events, and Start launches a delayed restore that merges
 * saved and early contents, shows the backpack and works out the capacity. From then on each
 * amount change is copied into the record and saved, while capacity-adding power-ups and bag
 * upgrades go through RecalculateCapacity. The _restored flag separates the two phases.
 */
#include "actors/player/player_resource_bag_controller.h"

#include <map>
#include <utility>
#include <vector>

#include "actors/player/backpacks/back_pack_controller.h"
#include "actors/player/backpacks/back_pack_data_manager.h"
#include "actors/player/player.h"
#include "economy/bags/resource_bag.h"
#include "economy/resources/resource_controller.h"
#include "engine/core/type_info.h"
#include "progression/powerups/power_up.h"
#include "progression/upgrades/upgradable_object.h"
#include "world/records/game_save_data_controller.h"

ENGINE_REGISTER_COMPONENT(PlayerResourceBagController);

namespace {
constexpr float kPunchStrength = 0.3f;
constexpr float kPunchDuration = 0.25f;
constexpr int kPunchVibrato = 10;
constexpr float kPunchElasticity = 1.0f;
}  // namespace

void PlayerResourceBagController::Describe(engine::Settings<PlayerResourceBagController>& s) {
    s.Field("resourceBagTransform", &PlayerResourceBagController::resourceBagTransform);
}

void PlayerResourceBagController::Awake() {
    _player = GetComponent<Player>();
    _resourceBag = GetComponent<::ResourceBag>();
    _backPackController = GetComponent<BackPackController>();
    _upgradableObject = GetComponent<UpgradableObject>();
    // Without an upgrade value the capacity starts again from this one, so the extra is never added twice.
    if (_resourceBag) _baseCapacity = _resourceBag->Capacity();
}

void PlayerResourceBagController::OnEnable() {
    using Brindle::EventManager::Get;
    Get<PowerUpActivated>().AddListener(this, &PlayerResourceBagController::OnPowerUpActivated);
    Get<PowerUpExpired>().AddListener(this, &PlayerResourceBagController::OnPowerUpExpired);
    Get<BackPackChanged>().AddListener(this, &PlayerResourceBagController::OnBackPackChanged);
    Get<ClearPlayerResourceBagDebug>().AddListener(this, &PlayerResourceBagController::OnClearDebug);
    if (_resourceBag) {
        _resourceBag->CurrentAmountChanged.Add(this, &PlayerResourceBagController::OnCurrentAmountChanged);
        _resourceBag->CapacityChanged.Add(this, &PlayerResourceBagController::OnCapacityChanged);
    }
    if (_upgradableObject) _upgradableObject->UpgradeApplied.Add(this, &PlayerResourceBagController::OnUpgradeApplied);
}

// Undoes OnEnable entry by entry. A subscription added there needs its counterpart here, or the
// handler stays registered while the component is disabled.
void PlayerResourceBagController::OnDisable() {
    using Brindle::EventManager::Get;
    Get<PowerUpActivated>().RemoveListener(this, &PlayerResourceBagController::OnPowerUpActivated);
    Get<PowerUpExpired>().RemoveListener(this, &PlayerResourceBagController::OnPowerUpExpired);
    Get<BackPackChanged>().RemoveListener(this, &PlayerResourceBagController::OnBackPackChanged);
    Get<ClearPlayerResourceBagDebug>().RemoveListener(this, &PlayerResourceBagController::OnClearDebug);
    if (_resourceBag) {
        _resourceBag->CurrentAmountChanged.Remove(this, &PlayerResourceBagController::OnCurrentAmountChanged);
        _resourceBag->CapacityChanged.Remove(this, &PlayerResourceBagController::OnCapacityChanged);
    }
    if (_upgradableObject)
        _upgradableObject->UpgradeApplied.Remove(this, &PlayerResourceBagController::OnUpgradeApplied);
}

// Without a bag or a player the restore never starts, so _restored stays false and no bag change
// is written to the record.
void PlayerResourceBagController::Start() {
    if (!_resourceBag || !_player) return;
    StartRoutine(RestoreAfterDelay(engine::Ref<PlayerResourceBagController>(this)));
}

// Static and given a Ref rather than this, because the component can be destroyed while the
// routine is suspended. The wait also ends when the component or the player is gone, so both are
// tested again before Restore.
engine::Routine PlayerResourceBagController::RestoreAfterDelay(engine::Ref<PlayerResourceBagController> self) {
    co_await engine::Seconds(kRestoreDelay);
    // The record must have come from the save store, however late it woke.
    // A named waiter: a capturing lambda made inside the co_await itself is destroyed twice by this
    // compiler, which drops a reference to the player's handle too many.
    engine::Until recordLoaded([self] { return !self || !self->_player || self->_player->IsSaveDataLoaded(); });
    co_await recordLoaded;
    if (self && self->_player && self->_resourceBag) self->Restore();
}

void PlayerResourceBagController::Restore() {
    PlayerSaveData& record = _player->playerSaveData();
    // Whatever the bag took in before now (a pickup near the start pose, a payment) stays on top of the
    // saved contents instead of replacing them.
    std::map<ResourceType, int> contents = record.ResourceBagResourceAmounts.value_or(std::map<ResourceType, int>{});
    // Read before SetResources, after which the bag holds the saved contents too and an early
    // change can no longer be told apart.
    const bool changedEarly = !_resourceBag->ResourceAmounts().empty();
    // Adds per type: 12 iron saved, with 1 iron and 2 wood taken in early, gives 13 iron and 2
    // wood.
    for (const auto& [type, amount] : _resourceBag->ResourceAmounts()) contents[type] += amount;
    // With no saved map and an untouched bag an empty optional is passed, which keeps "nothing
    // saved yet" distinct from a saved but empty map.
    if (record.ResourceBagResourceAmounts || changedEarly)
        _resourceBag->SetResources(contents);
    else
        _resourceBag->SetResources(std::optional<ResourceAmountMap>{});
    // Set only after SetResources, so a change notice raised while the bag is being filled does
    // not write to the record.
    _restored = true;
    if (changedEarly) {
        record.ResourceBagResourceAmounts = _resourceBag->ResourceAmounts().ToMap();
        _player->SavePlayerData();
    }
    ShowBackPack(record.currentBackPackType);
    RecalculateCapacity();
}

void PlayerResourceBagController::ShowBackPack(BackPackType type) {
    auto* catalogue = BackPackDataManager::Instance();
    const BackPackOffer* offer = catalogue ? catalogue->GetBackPackOffer(type) : nullptr;
    if (offer && _backPackController) _backPackController->ChangeBackPack(offer->backPackPrefab.get());
}

// Works the capacity out from scratch, not from the current one, so repeated calls agree. With an
// upgrade value of 20, no extra and 2 collected, 2 * 75 = 150 moves into the extra and the
// capacity becomes 170.
void PlayerResourceBagController::RecalculateCapacity() {
    if (!_resourceBag || !_player) return;
    const float value =
        _upgradableObject ? _upgradableObject->GetUpgradeValue(UpgradeType::PlayerResourceBagCapacity) : 0.0f;
    // A value of zero or less counts as no upgrade. The cast drops a fraction, so 20.9 gives 20.
    int capacity = value > 0.0f ? static_cast<int>(value) : _baseCapacity;
    const int collected = _player->GetCollectedResourceBagCapacityPowerUpAmount();
    if (collected > 0) {
        _player->IncreaseExtraResourceBagCapacity(kCapacityPerCollectedPowerUp * collected);
        // Without this reset every later call would turn the same power-ups into extra capacity
        // again.
        _player->ResetCollectedResourceBagCapacityPowerUpAmount();
    }
    capacity += _player->GetExtraResourceBagCapacity();
    _resourceBag->SetCapacity(capacity);
    CompletePunch();
}

// Needs _player to be set, which OnPowerUpActivated checks first. The amount joins the extra,
// which OnPowerUpExpired does not take back, so the gain is lasting.
void PlayerResourceBagController::AddExtraCapacity(int amount) {
    _player->IncreaseExtraResourceBagCapacity(amount);
    RecalculateCapacity();
}

void PlayerResourceBagController::OnPowerUpActivated(engine::Ref<PowerUp> powerUp) {
    if (!powerUp || !_resourceBag || !_player) return;
    switch (powerUp->GetPowerUpID()) {
        case PowerUpID::UnlimitedBagCapacity:
            _resourceBag->SetUnlimitedCapacity(true);
            break;
        case PowerUpID::IncreaseResourceBagCapacity75:
            AddExtraCapacity(75);
            break;
        case PowerUpID::IncreaseResourceBagCapacity200:
            AddExtraCapacity(200);
            break;
        case PowerUpID::IncreaseBagCapacityChangeBag: {
            auto* game = GameSaveDataController::Instance();
            auto* catalogue = BackPackDataManager::Instance();
            // The step is chosen by the count before this power-up, and only then does the count
            // rise: at 5 collected, the value for 5 is added and 6 is kept.
            const int collected = game ? game->GetCollectedBagCapacityPowerUpAmount() : 0;
            const int amount = catalogue ? catalogue->GetBackPackIncreaseValue(collected) : 0;
            if (game) game->IncreaseCollectedBagCapacityPowerUpAmount();
            AddExtraCapacity(amount);
            break;
        }
        default:
            break;
    }
}

void PlayerResourceBagController::OnPowerUpExpired(engine::Ref<PowerUp> powerUp) {
    if (powerUp && _resourceBag && powerUp->GetPowerUpID() == PowerUpID::UnlimitedBagCapacity)
        _resourceBag->SetUnlimitedCapacity(false);
}

// The choice is saved before the model is looked up, so it is kept even when no model can be
// shown.
void PlayerResourceBagController::OnBackPackChanged(BackPackType type) {
    if (!_player) return;
    _player->playerSaveData().currentBackPackType = type;
    _player->SavePlayerData();
    ShowBackPack(type);
}

void PlayerResourceBagController::OnClearDebug() {
    if (!_resourceBag) return;
    // A copy, because ChangeCurrentAmount alters the bag's own amounts while the loop is still
    // running.
    const std::vector<ResourceAmountMap::Entry> carried = _resourceBag->ResourceAmounts().Entries();
    auto* store = ResourceController::Instance();
    for (const auto& [type, amount] : carried) {
        _resourceBag->ChangeCurrentAmount(type, -amount);
        if (store) store->DecreaseResourceAmount(type, amount);
    }
}

void PlayerResourceBagController::OnCurrentAmountChanged(int /*total*/, int change) {
    // Before the restore the record still holds the saved contents: writing now would lose them.
    if (_restored && _player) {
        _player->playerSaveData().ResourceBagResourceAmounts = _resourceBag->ResourceAmounts().ToMap();
        _player->SavePlayerData();
    }
    if (change <= 0) return;
    // Finishes a running punch first, so that quick gains do not start a new punch from a
    // half-scaled bag. Losses returned above and are saved without a punch.
    CompletePunch();
    if (!resourceBagTransform) return;
    _scaleUpTween = engine::Tween::PunchScale(resourceBagTransform.get(),
                                              {kPunchStrength, kPunchStrength, kPunchStrength}, kPunchDuration,
                                              kPunchVibrato, kPunchElasticity);
}

void PlayerResourceBagController::OnCapacityChanged(int /*capacity*/) { CompletePunch(); }

void PlayerResourceBagController::CompletePunch() {
    if (_scaleUpTween.IsPlaying()) _scaleUpTween.Complete();
}

void PlayerResourceBagController::OnUpgradeApplied(UpgradeType type) {
    if (type == UpgradeType::PlayerResourceBagCapacity) RecalculateCapacity();
}
