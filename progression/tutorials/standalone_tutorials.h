/*
 * Declares the three standalone steps, whose public fields are the settings that Describe exposes
 * and whose private references hold what a running step is listening to. ActivateTutorial is the
 * common entry: it launches WaitAndShow, which sets up the private handler that later completes
 * the step. Recording and announcing are left to the Tutorial base.
 */
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"
#include "progression/tutorials/tutorial.h"

class BreakableResourceProvider;
class PumpMachineBuilding;
class ResourceBag;
class Planet;

// Fill the bag to an amount by breaking deposits; the pump machine takes nothing meanwhile.
class BreakResourceProvidersTutorial : public Tutorial {
public:
    // Compared with the planet's LevelID when a level transition completes.
    int levelIdToActivate = 1;
    // Inclusive: a bag total equal to this completes the step.
    int resourceAmountNeed = 10;
    // Seconds of scaled game time, so slow motion lengthens the wait.
    float startDelay = 1.0f;
    engine::Ref<engine::GameObject> tutorialArrow;

    static void Describe(engine::Settings<BreakResourceProvidersTutorial>& s);

    void OnEnable() override;
    void OnDisable() override;
    void ActivateTutorial() override;
    void OnLevelTransitionCompleted(engine::Ref<Planet> planet);
    void OnTriggerEnter(engine::Collider* other) override;

private:
    engine::Routine WaitAndShow(engine::Ref<BreakResourceProvidersTutorial> self);
    void Show();
    void OnBagChanged(int total, int change);
    engine::Ref<ResourceBag> _playerResourceBag;
    // Kept from Show to completion so that the same pump whose gathering was stopped gets it back.
    engine::Ref<PumpMachineBuilding> _pumpMachineBuilding;
    // Set once the amount is reached; later bag changes are then ignored.
    bool _done = false;
};

// Break one tree that grows back for the step.
class BreakTreeTutorial : public Tutorial {
public:
    int levelIdToActivate = 1;
    engine::Ref<BreakableResourceProvider> tutorialTree;
    engine::Ref<engine::GameObject> tutorialArrow;
    float startDelay = 1.0f;

    static void Describe(engine::Settings<BreakTreeTutorial>& s);

    void OnEnable() override;
    void OnDisable() override;
    void ActivateTutorial() override;
    void OnLevelTransitionCompleted(engine::Ref<Planet> planet);

private:
    engine::Routine WaitAndShow(engine::Ref<BreakTreeTutorial> self);
    void OnTreeDestroyed(BreakableResourceProvider* tree);
    // The tree currently subscribed to; empty before the delay ends and after the break.
    engine::Ref<BreakableResourceProvider> _heardTree;
};

// Grow the dome once, after the deposit step.
class IncreaseDomeSizeTutorial : public Tutorial {
public:
    int planetId = 1;
    float startDelay = 1.0f;
    engine::Ref<engine::GameObject> tutorialArrow;

    static void Describe(engine::Settings<IncreaseDomeSizeTutorial>& s);

    void OnEnable() override;
    void OnDisable() override;
    void ActivateTutorial() override;
    void OnLevelTransitionCompleted(engine::Ref<Planet> planet);
    void OnTutorialEnded(engine::Ref<Tutorial> tutorial);

private:
    engine::Routine WaitAndShow(engine::Ref<IncreaseDomeSizeTutorial> self);
    void OnDomeGrown();
    // Set only while the step listens for the growth sequence to finish.
    engine::Ref<PumpMachineBuilding> _pump;
    bool _activated = false;
};
