#include "actors/player/player.h"

#include "engine/core/type_info.h"
#include "framework/save/save_manager.h"

ENGINE_REGISTER_COMPONENT(Player);

void Player::Awake() { LoadPlayerData(); }

void Player::LoadPlayerData() {
    auto* store = Brindle::SaveManager::SaveManager::Instance();
    if (!store) return;
    _loaded = true;
}

void Player::OnEnable() {
    Brindle::EventManager::Get<LevelTransitionCompleted>().AddListener(this, &Player::OnLevelTransitionCompleted);
}

void Player::OnDisable() {
    Brindle::EventManager::Get<LevelTransitionCompleted>().RemoveListener(this, &Player::OnLevelTransitionCompleted);
}

void Player::OnLevelTransitionCompleted(engine::Ref<Planet> /*planet*/) {}

void Player::SavePlayerData() {
    auto* store = Brindle::SaveManager::SaveManager::Instance();
    if (!store || !_loaded) return;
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
