#pragma once

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"
#include "progression/tutorials/tutorial.h"

class Planet;
class Spaceship;

// Repair the spaceship, after the dome step: the camera shows the ship once, an arrow points at it,
// and the step completes when the last repair stage is paid.
class RepairSpaceshipTutorial : public Tutorial {
public:
    // The start delay when the step resumes on a planet's arrival rather than right after the dome step.
    static constexpr float kResumeStartDelay = 3.0f;
    // Seconds the camera rests on the ship.
    static constexpr float kLookDuration = 2.0f;
    // The world bend while the camera looks at the ship.
    static constexpr float kShowCurveAmount = 5.0f;

    int planetId = 1;
    engine::Ref<engine::GameObject> tutorialArrow;
    float startDelay = 1.0f;
    engine::Ref<engine::Transform> cameraMovePoint;
    float cameraMoveDuration = 2.0f;

    static void Describe(engine::Settings<RepairSpaceshipTutorial>& s);

    RepairSpaceshipTutorial() { tutorialID = TutorialID::RepairSpaceship; }

    void OnEnable() override;
    void OnDisable() override;
    void ActivateTutorial() override;
    void OnLevelTransitionCompleted(engine::Ref<Planet> planet);
    void OnTutorialEnded(engine::Ref<Tutorial> tutorial);

    bool IsShowingSpaceship() const { return _isShowing; }

private:
    engine::Routine WaitAndShow(engine::Ref<RepairSpaceshipTutorial> self);
    void OnCameraAtSpaceship();
    void ReturnCamera();
    void OnCameraReturned();
    void OnAllResourcesGathered();
    void Forget();

    engine::Ref<Spaceship> _spaceship;
    bool _activated = false;
    bool _isShowing = false;
};
