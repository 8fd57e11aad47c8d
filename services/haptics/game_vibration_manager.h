#pragma once

#include "engine/core/component.h"
#include "engine/core/enum_names.h"

enum class VibrationType { LightImpact = 0, SoftImpact = 1, MediumImpact = 2, Success = 3 };
ENGINE_ENUM_NAMES(VibrationType, {VibrationType::LightImpact, "LightImpact"},
                  {VibrationType::SoftImpact, "SoftImpact"}, {VibrationType::MediumImpact, "MediumImpact"},
                  {VibrationType::Success, "Success"});

// The single entry for vibrations: plays one haptic preset at once while haptics are on in the game
// save record. Only one-shot presets, so there is never anything to stop.
//
// Instance() is never null: with no manager in the scene a stand-by manager plays the presets.
class GameVibrationManager : public engine::Component {
public:
    static GameVibrationManager* Instance();

    // A value outside the four kinds plays the light impact.
    void Vibrate(VibrationType type);

    void Awake() override;
    void OnDestroy() override;
};
