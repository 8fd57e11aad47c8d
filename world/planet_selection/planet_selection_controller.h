#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"

// Flies the camera up over the whole planet with a stronger world bend and opens the planet map, and
// back down to the player when the map is closed on the current planet; a choice of another planet is
// handed to the level manager.
class PlanetSelectionController : public engine::Component {
public:
    static constexpr float kTransitionSeconds = 2.0f;

    static void Describe(engine::Settings<PlanetSelectionController>&) {}

    static PlanetSelectionController* Instance();

    // From a planet card's move button.
    void PlanetSelected(int levelId);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnPlanetSelectionTransitionStarted();
    void OnArrivedOverPlanet();
    void OnArrivedBackAtPlayer();
};
