/*
 * Runs the clock of one power-up and ends it. Initialize sets the running time, either given or
 * restored; Update adds frame time until the timer reaches it, and Expire then tells listeners and
 * destroys the object. GetSaveData writes the state into a record from which Initialize can
 * resume.
 */
#include "progression/powerups/power_up.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "framework/events/game_events.h"
#include "progression/powerups/power_ups_data_manager.h"

ENGINE_REGISTER_COMPONENT(PowerUp);
ENGINE_REGISTER_COMPONENT(GoldenPickaxePowerUp);
ENGINE_REGISTER_COMPONENT(MountDinoPowerUp);
ENGINE_REGISTER_COMPONENT(UnlimitedBackpackCapacityPowerUp);
ENGINE_REGISTER_RECORD(PowerUpSaveData, "PowerUpSaveData");
ENGINE_REGISTER_RECORD(PowerUpsSaveData, "PowerUpsSaveData");

bool PowerUpDurationsEqual(float a, float b) {
    // For 60 and 60.00003 the tolerance is about 0.00006, so they match. The floor lets two zeros
    // match under the strict comparison.
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < tolerance;
}

void PowerUp::Awake() { _powerUpSaveData = std::make_shared<PowerUpSaveData>(); }

void PowerUp::Initialize(float duration, const std::shared_ptr<PowerUpSaveData>& saveData) {
    if (!saveData) {
        _expireDuration = duration;
        return;
    }
    _timer = saveData->timerValue;
    if (saveData->duration > 0.0f) {
        _expireDuration = saveData->duration;
    } else {
        const PowerUpsDataManager* catalogue = PowerUpsDataManager::Instance();
        std::shared_ptr<PowerUpData> data = catalogue ? catalogue->GetPowerUpDataByPowerUpID(powerUpID) : nullptr;
        _expireDuration = data ? data->duration : 0.0f;
    }
}

// Each call refreshes and returns the same record, so earlier holders see the change.
std::shared_ptr<PowerUpSaveData> PowerUp::GetSaveData() {
    _powerUpSaveData->powerUpID = powerUpID;
    _powerUpSaveData->duration = _expireDuration;
    _powerUpSaveData->timerValue = _timer;
    return _powerUpSaveData;
}

void PowerUp::Update() {
    if (_expired) return;
    _timer += engine::Time::deltaTime();
    if (_expireDuration <= _timer) Expire();
}

void PowerUp::Expire() {
    if (_expired) return;
    // Set before the event, so a listener that calls Expire again returns at once.
    _expired = true;
    Brindle::EventManager::Get<PowerUpExpired>().Execute(engine::Ref<PowerUp>(this));
    engine::Destroy(gameObject());
}
