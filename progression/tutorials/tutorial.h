#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/settings.h"
#include "progression/tutorials/tutorial_id.h"

// One tutorial step: started by some game situation, it points the player at a goal and completes
// when the player has reached it. A standalone step is recorded under its own id; a chain step
// records nothing and leaves that to its chain.
class Tutorial : public engine::Component {
public:
    TutorialID tutorialID = TutorialID::BreakResourceProviders;
    bool isTutorialChainTutorial = false;

    static void Describe(engine::Settings<Tutorial>& s) {
        s.Field("tutorialID", &Tutorial::tutorialID);
        s.Field("isTutorialChainTutorial", &Tutorial::isTutorialChainTutorial);
    }

    // Raised when the step completes; its chain listens.
    engine::Event<engine::Ref<Tutorial>> TutorialCompleted;

    TutorialID GetTutorialID() const { return tutorialID; }

    // A standalone step whose id is already recorded removes its object.
    void Start() override;
    virtual void ActivateTutorial() = 0;
    // Records a standalone id, reports the completion and tells the chain.
    virtual void CompleteTutorial();

protected:
    // The bus announcement that the step is running.
    void RaiseTutorialStarted();
    // Whether the id is recorded as completed.
    static bool Completed(TutorialID id);
    static void ShowArrow(const engine::Ref<engine::GameObject>& arrow, bool show);
};

// Runs its steps one after another and is recorded under its own id once the last one completes.
class TutorialChain : public engine::Component {
public:
    TutorialID tutorialChainId = TutorialID::Orientation;
    std::vector<engine::Ref<Tutorial>> tutorials;

    static void Describe(engine::Settings<TutorialChain>& s) {
        s.Field("tutorialChainId", &TutorialChain::tutorialChainId);
        s.Field("tutorials", &TutorialChain::tutorials);
    }

    // A recorded chain removes itself; otherwise it listens to its steps. It starts no step: the first
    // step starts itself.
    void Start() override;
    void OnDestroy() override;
    virtual void ActivateTutorialChain() = 0;
    virtual void EndTutorialChain() = 0;

    void OnTutorialCompleted(engine::Ref<Tutorial> tutorial);
    void TutorialChainCompleted();
    void DestroyTutorialChain();

    int LastTutorialIndex() const { return _lastTutorialIndex; }
    bool IsChainCompleted() const { return _isChainCompleted; }

protected:
    // True when the chain went at its start because it was already recorded.
    bool _destroyedAtStart = false;

private:
    void Unsubscribe();
    int _lastTutorialIndex = 0;
    bool _isChainCompleted = false;
};
