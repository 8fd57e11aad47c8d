#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "world/records/game_save_data.h"

class Player;

// Holds the player reference, sets the frame-rate policy, stamps the first start and runs the play
// clock with its once-per-installation milestones.
class GameManager : public engine::Component {
public:
    static constexpr float kMilestoneCheckSeconds = 60.0f;

    engine::Ref<Player> player;

    static void Describe(engine::Settings<GameManager>& s);

    static GameManager* Instance();

    Player* GetPlayer() const;
    // Play seconds since the last fold into the saved total.
    float TimeToSave() const { return _timeToSave; }
    // The saved total plus the unsaved seconds.
    float GetTotalPlaytime() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void CheckMilestones();
    void ShowFadePanel();

    float _timeToSave = 0.0f;
    float _ptCheckTimer = 0.0f;
};
