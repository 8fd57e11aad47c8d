/*
 * Declares the component that sells a temporary converter speed-up for a watched ad. Configured
 * fields set the strength, length and visuals; private state holds the countdown, which is fed to
 * the machine for saving and restored from its loaded record.
 */
#pragma once

#include "economy/buildings/resource_converter/resource_converter_machine.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"

namespace engine {
class Text;
}
class InteractionArea;
class RewardedButton;

// A rewarded ad divides the converter's period by a multiplier for a while; the time left survives a
// restart and runs only while the game runs.
class ResourceConverterMachineSpeedPowerUpController : public engine::Component {
public:
    // Seconds between saves of the time left while no input is waiting.
    static constexpr float kIdleSaveInterval = 10.0f;

    // Divisor for the machine's period, so it must not be zero. The default of 3 turns 0.9 s per
    // product into 0.3 s.
    float speedIncreaseMultiplier = 3.0f;
    // Length of a newly accepted boost in seconds; a resumed one uses the saved remainder instead.
    float duration = 0.0f;
    engine::Ref<InteractionArea> interactionArea;
    engine::Ref<engine::Transform> converterModel;
    engine::Ref<engine::GameObject> speedUpParticles;
    float shakeAmount = 0.1f;
    float shakeSpeed = 1.0f;
    engine::Ref<RewardedButton> speedIncreaseButton;
    engine::Ref<engine::Text> speedIncreaserDurationTextOnRwButton;
    engine::Ref<engine::Text> speedIncreaseMultiplierTextOnRwButton;
    engine::Ref<engine::GameObject> remainingTimeIndicator;
    engine::Ref<engine::Text> speedIncreaseMultiplierTextOnIndicator;
    engine::Ref<engine::Text> remainingTimeTextOnIndicator;

    static void Describe(engine::Settings<ResourceConverterMachineSpeedPowerUpController>& s);

    bool SpeedUpActive() const { return _speedUpActive; }
    float RemainingDuration() const { return _remainingDuration; }
    // The rewarded ad has been watched.
    void OfferAccepted();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnSaveDataLoadingCompleted(ResourceConverterSaveData record);
    void OnUserEntered(engine::GameObject* user);
    void OnUserExited(engine::GameObject* user);
    void OnButtonClicked(bool online);
    void ShowButton(bool show);
    void ExpirePowerUp();

    engine::Ref<ResourceConverterMachine> _resourceConverterMachine;
    float _remainingDuration = 0.0f;
    bool _speedUpActive = false;
    // Grows in idle frames and returns to zero at each idle save, on acceptance and on expiry.
    float _saveTimer = 0.0f;
};
