#include "actors/player/player.h"

#include "economy/resources/resource_type.h"
#include "engine/core/type_info.h"
#include "framework/save/save_manager.h"

ENGINE_REGISTER_COMPONENT(Player);

void Player::Awake() { LoadPlayerData(); }

void Player::Update() {
    // The store woke after the player: take the record as soon as it is there.
    if (!_loaded) LoadPlayerData();
}

void Player::LoadPlayerData() {
    auto* store = Brindle::SaveManager::SaveManager::Instance();
    if (!store) return;
    // A damaged record has been logged and kept aside by the store; play goes on from defaults.
    _playerSaveData = store->LoadSaveData<PlayerSaveData>(kSaveId).ValueOrNew();
    _loaded = true;
}

void Player::SavePlayerData() {
    auto* store = Brindle::SaveManager::SaveManager::Instance();
    if (!store || !_loaded) return;
    store->SaveData(kSaveId, _playerSaveData);
}

void Player::IncreaseExtraResourceBagCapacity(int amount) {
    _playerSaveData->extraBagCapacityAmount += amount;
    SavePlayerData();
}

int Player::GetExtraResourceBagCapacity() const { return _playerSaveData->extraBagCapacityAmount; }

int Player::GetCollectedResourceBagCapacityPowerUpAmount() const {
    return _playerSaveData->collectedResourceBagCapacityIncreasePowerUpAmount;
}

void Player::ResetCollectedResourceBagCapacityPowerUpAmount() {
    _playerSaveData->collectedResourceBagCapacityIncreasePowerUpAmount = 0;
    SavePlayerData();
}
