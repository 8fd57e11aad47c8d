#pragma once

#include <string>

#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "engine/routines/routine.h"
#include "framework/levels/level_manager_base.h"

class Planet;
struct PlanetDataEntry;

// The camera pose and world bend of the view over a whole planet.
struct PlanetOverviewPose {
    engine::Vector3 position;
    engine::Vector3 rotation{90.0f, 0.0f, 0.0f};
    float curveAmount = 0.0f;

    static PlanetOverviewPose For(const PlanetDataEntry& entry);
};

// The game's level manager: its levels are planets. It opens the chosen planet at start and reveals
// it out of black, and changes planet on request with the transition events, a fade, the switch and
// the same reveal. Kept across scene loads.
class LevelManager : public Brindle::LevelManager::LevelManagerBase {
public:
    // Replaces the order at start when not empty (the order-text format).
    std::string levelOrderStringToUse;

    static void Describe(engine::Settings<LevelManager>& s) {
        s.Inherit<Brindle::LevelManager::LevelManagerBase>();
        s.Field("levelOrderStringToUse", &LevelManager::levelOrderStringToUse);
    }

    static LevelManager* Instance();

    // The revealed planet. During a change it still names the planet being left (then empty, once
    // that one is destroyed) until the new one is revealed.
    Planet* CurrentPlanet() const;
    // The revealed planet's level id, or the order's current one while none is revealed; 0 with no
    // level manager.
    static int RevealedLevelId();
    // True from a planet change request until the new planet's reveal completes.
    bool IsChangingPlanet() const { return _isChangingPlanet; }
    // True once the start decision has run: the order (with levelOrderStringToUse applied) is final.
    bool IsLevelOrderFinal() const { return _isLevelOrderFinal; }
    // True once the first reveal has completed.
    bool IsStartRevealDone() const { return _startRevealDone; }

    // Leaves the finished planet for the next of the order.
    void GoToNextPlanet();
    // Jumps to another planet.
    void GoToPlanet(int levelId);
    bool IsCurrentPlanetLastPlanet() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartSequence();
    engine::Routine ChangeSequence();
    bool BeginChange(const char* what);
    void OnChangeFadeInCompletedNext();
    void OnChangeFadeInCompletedJump();
    void OnRevealFadeOutCompleted();
    void OnCameraReachedFollowPosition();
    void TakeOverviewPose();
    float TotalPlayTime() const;
    static bool GameDataReady();
    static bool InterfaceReady();
    void ShowFade();
    void ShowHud();
    void SendLevelStarted(int levelId);
    void SendLevelStartedUnique(int levelId, float totalPlayTime);
    void SendLevelCompleted(int levelId, float totalPlayTime, float timeOnPlanet);
    void SendPlanetChanged(int levelId);

    engine::Ref<Planet> _currentPlanet;
    bool _isChangingPlanet = false;
    bool _startRevealDone = false;
    bool _isLevelOrderFinal = false;
    int _targetLevelId = 0;
    bool _isSecondInstance = false;
};
