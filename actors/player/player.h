#pragma once

#include <memory>

#include "actors/player/player_save_data.h"
#include "economy/areas/interaction_area.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "framework/events/game_events.h"

// The root of the player character. Owns the player record: the other player parts change its
// fields in place and then ask the player to save it. Every change is written at once; nothing is
// saved periodically.
class Player : public engine::Component, public IInteractionAreaUser {
public:
    static constexpr const char* kSaveId = "PlayerSaveData";

    // What the character reports to interaction areas.
    ::InteractionAreaUserType interactionAreaUserType = ::InteractionAreaUserType::Player;

    static void Describe(engine::Settings<Player>& s) {
        s.Field("interactionAreaUserType", &Player::interactionAreaUserType);
    }

    // The live record. Never null once the player woke.
    PlayerSaveData& playerSaveData() { return *_playerSaveData; }
    const PlayerSaveData& playerSaveData() const { return *_playerSaveData; }

    void SavePlayerData();
    void IncreaseExtraResourceBagCapacity(int amount);
    int GetExtraResourceBagCapacity() const;
    int GetCollectedResourceBagCapacityPowerUpAmount() const;
    void ResetCollectedResourceBagCapacityPowerUpAmount();
    ::InteractionAreaUserType GetInteractionAreaUserType() const override { return interactionAreaUserType; }

    // Whether the save store has answered. Until it has, the record holds defaults and nothing is
    // written, so a late store cannot have the real record overwritten by them.
    bool IsSaveDataLoaded() const { return _loaded; }

    void Awake() override;
    void Update() override;

private:
    void LoadPlayerData();

    std::shared_ptr<PlayerSaveData> _playerSaveData = std::make_shared<PlayerSaveData>();
    bool _loaded = false;
};
