#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "progression/powerups/power_up_id.h"
#include "progression/powerups/power_ups_save_data.h"

// A running power-up: a small object under PowerUpsController that counts its own time (scaled) and
// expires itself. Its effect lives with whoever hears PowerUpActivated and PowerUpExpired.
class PowerUp : public engine::Component {
public:
    PowerUpID powerUpID = PowerUpID::UnlimitedBagCapacity;

    static void Describe(engine::Settings<PowerUp>& s) { s.Field("powerUpID", &PowerUp::powerUpID); }

    PowerUpID GetPowerUpID() const { return powerUpID; }
    float ExpireDuration() const { return _expireDuration; }
    float Timer() const { return _timer; }
    float RemainingDuration() const { return _expireDuration - _timer; }

    // Without a record: the running time becomes `duration`. With one: the time run comes from it, and
    // the running time too when it is above 0 (else the catalogue's).
    void Initialize(float duration, const std::shared_ptr<PowerUpSaveData>& saveData);
    void AddDuration(float duration) { _expireDuration += duration; }
    void ResetTimer() { _timer = 0.0f; }
    // Its own record, refreshed.
    std::shared_ptr<PowerUpSaveData> GetSaveData();
    // Raises PowerUpExpired about itself, then destroys its object. Once only.
    virtual void Expire();
    bool IsExpired() const { return _expired; }

    void Awake() override;
    void Update() override;

private:
    float _expireDuration = 0.0f;
    std::shared_ptr<PowerUpSaveData> _powerUpSaveData = std::make_shared<PowerUpSaveData>();
    float _timer = 0.0f;
    bool _expired = false;
};

// Kinds the templates name; they behave as any PowerUp, only the id counts.
class GoldenPickaxePowerUp : public PowerUp {
public:
    static void Describe(engine::Settings<GoldenPickaxePowerUp>& s) { s.Inherit<PowerUp>(); }
};
class MountDinoPowerUp : public PowerUp {
public:
    static void Describe(engine::Settings<MountDinoPowerUp>& s) { s.Inherit<PowerUp>(); }
};
class UnlimitedBackpackCapacityPowerUp : public PowerUp {
public:
    static void Describe(engine::Settings<UnlimitedBackpackCapacityPowerUp>& s) { s.Inherit<PowerUp>(); }
};

// Whether two running times count as the same (relative 1e-6, with a floor near 0).
bool PowerUpDurationsEqual(float a, float b);
