/*
 * Carries out the part of a tutorial that does not depend on its goal: recording, reporting and
 * announcing completion, and running steps in sequence. A finished step goes through the manager,
 * analytics and the bus, then raises its own event, which moves its chain to the next step or ends
 * it.
 */
#include "progression/tutorials/tutorial.h"

#include "engine/core/game_object.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "progression/tutorials/tutorial_manager.h"
#include "services/analytics/game_event_manager.h"

void Tutorial::Start() {
    if (!isTutorialChainTutorial && Completed(tutorialID)) engine::Destroy(gameObject());
}

void Tutorial::CompleteTutorial() {
    // A listener to TutorialEnded may destroy this step, so the reference is tested before the
    // member event is raised.
    engine::Ref<Tutorial> self(this);
    // Recorded before the announcement, so listeners that ask Completed already get true.
    if (!isTutorialChainTutorial)
        if (TutorialManager* manager = TutorialManager::Instance()) manager->AddTutorialToCompletedTutorials(tutorialID);
    GameEventManager::Instance()->TutorialCompleted(tutorialID, TutorialPlayTime());
    Brindle::EventManager::Get<TutorialEnded>().Execute(self);
    if (!self) return;
    TutorialCompleted.Raise(self);
}

void Tutorial::RaiseTutorialStarted() { Brindle::EventManager::Get<TutorialStarted>().Execute(engine::Ref<Tutorial>(this)); }

bool Tutorial::Completed(TutorialID id) {
    const TutorialManager* manager = TutorialManager::Instance();
    return manager && manager->IsTutorialCompleted(id);
}

void Tutorial::ShowArrow(const engine::Ref<engine::GameObject>& arrow, bool show) {
    if (arrow) arrow->SetActive(show);
}

void TutorialChain::Start() {
    TutorialManager* manager = TutorialManager::Instance();
    if (manager && manager->IsTutorialCompleted(tutorialChainId)) {
        // Set before the teardown so a derived chain can tell this exit from a normal end.
        _destroyedAtStart = true;
        DestroyTutorialChain();
        return;
    }
    for (const engine::Ref<Tutorial>& step : tutorials)
        if (step) step->TutorialCompleted.Add(this, &TutorialChain::OnTutorialCompleted);
    _lastTutorialIndex = 0;
}

void TutorialChain::OnDestroy() { Unsubscribe(); }

// Runs twice when a chain ends, from DestroyTutorialChain and again from OnDestroy, so the second
// pass removes handlers that are already gone.
void TutorialChain::Unsubscribe() {
    for (const engine::Ref<Tutorial>& step : tutorials)
        if (step) step->TutorialCompleted.Remove(this, &TutorialChain::OnTutorialCompleted);
}

void TutorialChain::OnTutorialCompleted(engine::Ref<Tutorial> tutorial) {
    if (_isChainCompleted || tutorials.empty()) return;
    if (tutorial == tutorials.back()) {
        TutorialChainCompleted();
        return;
    }
    // Counts completions instead of looking up the finished step. With three steps, the first
    // completion gives 1 and starts tutorials[1], the second gives 2 and starts tutorials[2], and
    // the third matches back() and ends the chain.
    ++_lastTutorialIndex;
    if (_lastTutorialIndex < static_cast<int>(tutorials.size()))
        if (Tutorial* next = tutorials[static_cast<size_t>(_lastTutorialIndex)].get()) next->ActivateTutorial();
}

void TutorialChain::TutorialChainCompleted() {
    // Set first so completions arriving during the calls below are ignored.
    _isChainCompleted = true;
    EndTutorialChain();
    if (TutorialManager* manager = TutorialManager::Instance()) manager->AddTutorialToCompletedTutorials(tutorialChainId);
    GameEventManager::Instance()->TutorialCompleted(tutorialChainId, TutorialPlayTime());
    DestroyTutorialChain();
}

void TutorialChain::DestroyTutorialChain() {
    Unsubscribe();
    engine::Destroy(gameObject());
}
