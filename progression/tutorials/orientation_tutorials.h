#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"
#include "progression/tutorials/tutorial.h"
#include "progression/tutorials/tutorial_manager.h"

class Collectable;
class ContinuousResourceProvider;
class PumpMachineBuildingTankController;
class UnlockArea;
class Planet;

// The first step of the orientation: pick up loose oxygen from one provider.
class CollectOxygensTutorial : public Tutorial {
public:
    engine::Ref<engine::GameObject> tutorialArrow;
    engine::Ref<ContinuousResourceProvider> oxygenProvider;
    int requestedOxygenAmount = 3;

    static void Describe(engine::Settings<CollectOxygensTutorial>& s);

    int CollectedOxygenCount() const { return _collectedOxygenCount; }
    // Activates itself at once: it opens its chain.
    void Start() override;
    void ActivateTutorial() override;
    void OnDisable() override;

private:
    void OnResourceSpawned(Collectable* collectable);
    void OnCollected(Collectable* collectable);
    int _collectedOxygenCount = 0;
    bool _tutorialCompleted = false;
    bool _activated = false;
    engine::Ref<ContinuousResourceProvider> _heardProvider;
};

// Hand oxygen to the pump machine's tank.
class GiveOxygensToPumpMachineTutorial : public Tutorial {
public:
    engine::Ref<engine::GameObject> tutorialArrowPrefab;
    int oxygenAmountNeed = 5;

    static void Describe(engine::Settings<GiveOxygensToPumpMachineTutorial>& s);

    void ActivateTutorial() override;
    void OnDisable() override;
    engine::GameObject* Arrow() const { return _tutorialArrowGo.get(); }

private:
    void OnOxygenGiven();
    engine::Ref<PumpMachineBuildingTankController> _tank;
    engine::Ref<engine::GameObject> _tutorialArrowGo;
    int _givenOxygenCount = 0;
};

// Pay onto one unlock pad; shared by the sell-building and upgrade-building steps.
class UnlockPadTutorial : public Tutorial {
public:
    engine::Ref<engine::GameObject> tutorialArrowPrefab;

    static void Describe(engine::Settings<UnlockPadTutorial>& s) {
        s.Inherit<Tutorial>();
        s.Field("tutorialArrowPrefab", &UnlockPadTutorial::tutorialArrowPrefab);
    }

    void OnDisable() override;
    engine::GameObject* Arrow() const { return _tutorialArrowGo.get(); }

protected:
    // The pad filed under `padId` on the open planet; null (with a log line) when there is none.
    UnlockArea* FindPad(int padId, engine::GameObject*& padObject);
    void PointAt(engine::GameObject* padObject);
    void Listen(UnlockArea* pad);
    void Finish();
    virtual void OnFirstPayment() { Finish(); }

private:
    void OnResourceGathered(int, int);
    engine::Ref<UnlockArea> _unlockArea;
    engine::Ref<engine::GameObject> _tutorialArrowGo;
};

// Opens the sell-building pad; its first payment switches saving back on.
class UnlockResourceSellBuildingTutorial : public UnlockPadTutorial {
public:
    static void Describe(engine::Settings<UnlockResourceSellBuildingTutorial>& s) { s.Inherit<UnlockPadTutorial>(); }
    void ActivateTutorial() override;

protected:
    void OnFirstPayment() override;
};

// Points at the upgrade-building pad; an unlocked pad completes the step at once.
class UnlockUpgradeBuildingTutorial : public UnlockPadTutorial {
public:
    static void Describe(engine::Settings<UnlockUpgradeBuildingTutorial>& s) { s.Inherit<UnlockPadTutorial>(); }
    void ActivateTutorial() override;
};

// The chain that opens the game on a new player's first planet: the planet is stripped to what its
// steps need and nothing is saved until the first payment onto the sell-building pad.
class OrientationTutorialChain : public TutorialChain {
public:
    static void Describe(engine::Settings<OrientationTutorialChain>& s) { s.Inherit<TutorialChain>(); }

    void Start() override;
    void ActivateTutorialChain() override;
    void EndTutorialChain() override;

private:
    engine::Routine WaitAndStartTutorialChain(engine::Ref<OrientationTutorialChain> self);
    engine::Vector3 _oxygensHolderPosition{0.0f, 0.0f, 0.0f};
    engine::Ref<Planet> _planet;
};

// A plain chain that waits for one planet and changes nothing itself.
class OrientationTutorialChain2 : public TutorialChain {
public:
    int levelIdToActivate = 1;

    static void Describe(engine::Settings<OrientationTutorialChain2>& s) {
        s.Inherit<TutorialChain>();
        s.Field("levelIdToActivate", &OrientationTutorialChain2::levelIdToActivate);
    }

    void OnEnable() override;
    void OnDisable() override;
    void ActivateTutorialChain() override {}
    void EndTutorialChain() override {}
    void OnLevelTransitionCompleted(engine::Ref<Planet> planet);
    bool WasActivated() const { return _activated; }

private:
    bool _activated = false;
};
