#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/routines/routine.h"
#include "framework/events/game_events.h"
#include "progression/powerups/power_up.h"
#include "progression/powerups/power_up_id.h"
#include "progression/powerups/power_ups_save_data.h"

// Turns grants into running power-ups and keeps them, with their record "PowerUpsSaveData".
//
// Granting: raise PowerUpCollected(id, catalogue duration), then call AddActivatedPowerUpId(id). A
// grant of a running id restarts it (same duration) or extends it (another one) without any event.
// A new one is made under this object and announced with PowerUpActivated; with no running time it
// is a one-shot: announced, then gone (never listed, saved or expired). Each expiry raises
// PowerUpExpired. The record loads 0.1 s after start; running power-ups come back with the time they
// had run, and time spent outside the game does not count.
class PowerUpsController : public engine::Component {
public:
    static constexpr const char* kSaveId = "PowerUpsSaveData";
    static constexpr float kLoadDelay = 0.1f;
    static constexpr float kSaveInterval = 30.0f;

    static void Describe(engine::Settings<PowerUpsController>&) {}

    // The live controller; null before one wakes.
    static PowerUpsController* Instance();

    bool IsAnyPowerUpActive() const;
    bool IsPowerUpActive(PowerUpID id) const;
    // Whether the id was ever granted; false until the record has loaded.
    bool IsPowerUpActivated(PowerUpID id) const;
    void AddActivatedPowerUpId(PowerUpID id);
    // Expires every running power-up, the latest first, then saves.
    void ExpireAllActivePowerUps();
    void SaveActivePowerUps();

    // The running power-up of the id, or null.
    PowerUp* GetActivePowerUp(PowerUpID id) const;
    // The running power-ups in the order they became active.
    std::vector<engine::Ref<PowerUp>> ActivePowerUps() const;
    bool IsSaveDataLoaded() const { return _powerUpsSaveData != nullptr; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void OnPowerUpCollected(PowerUpID id, float duration);
    void OnPowerUpExpired(engine::Ref<PowerUp> powerUp);
    // A new running power-up from the catalogue template, under this object; null without a record.
    PowerUp* CreatePowerUp(PowerUpID id);
    void LoadActivePowerUps();
    static engine::Routine LoadAfterDelay(engine::Ref<PowerUpsController> self);
    void DropDeadPowerUps();

    std::vector<engine::Ref<PowerUp>> _activePowerUps;
    std::shared_ptr<PowerUpsSaveData> _powerUpsSaveData;
    float _saveTimer = 0.0f;
};
