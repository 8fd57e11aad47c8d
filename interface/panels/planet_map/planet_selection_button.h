#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/routines/routine.h"
#include "engine/tween/tween.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"

// The HUD button that opens the planet map. It shows only once the map is switched on in the game
// record, and its indicator wobbles while some civilization can level up.
class PlanetSelectionButton : public engine::Component {
public:
    static constexpr float kShowDelay = 1.0f;
    static constexpr float kIndicatorScaleUp = 1.2f;
    static constexpr float kIndicatorScaleSeconds = 0.25f;
    static constexpr float kIndicatorShakeRandomness = 120.0f;

    engine::Ref<engine::GameObject> civilizationLevelUpIndicator;
    float indicatorShakeDuration = 1.0f;
    float indicatorShakeStrength = 1.0f;
    float indicatorWaitDuration = 3.0f;
    int indicatorVibrato = 25;

    static void Describe(engine::Settings<PlanetSelectionButton>& s) {
        s.Field("civilizationLevelUpIndicator", &PlanetSelectionButton::civilizationLevelUpIndicator);
        s.Field("indicatorShakeDuration", &PlanetSelectionButton::indicatorShakeDuration);
        s.Field("indicatorShakeStrength", &PlanetSelectionButton::indicatorShakeStrength);
        s.Field("indicatorWaitDuration", &PlanetSelectionButton::indicatorWaitDuration);
        s.Field("indicatorVibrato", &PlanetSelectionButton::indicatorVibrato);
    }

    // Switches the planet map on or off in the game record (saved at once) and shows or hides every
    // map button now. The game never calls it; the developer options do.
    static void SetPlanetMapActivated(bool activated);
    static bool IsPlanetMapActivated();

    bool IsShown() const;
    bool IsIndicatorAnimating() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine ShowWhenActivated();
    // Once, as soon as the civilization is there.
    void ListenToCivilization();
    void Refresh();
    void OnClicked();
    void OnCivilizationCanLevelUp();
    // Restarts the indicator; with the check on, only when some civilization can level up.
    void CheckIndicator(bool checkCanLevelUp);
    void StartIndicator();
    void HideButton();

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> _image;
    engine::Sequence _indicatorSequence;
    bool _listensToCivilization = false;
};
