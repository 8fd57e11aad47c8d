#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/settings.h"
#include "progression/tutorials/tutorial_id.h"

class Tutorial;

// One stored list of tutorial ids.
struct TutorialIdList {
    std::vector<TutorialID> ids;

    static void Describe(engine::Settings<TutorialIdList>& s) { s.Field("ids", &TutorialIdList::ids); }
};

// Keeps, across runs, which tutorial ids were ever started and which were completed, tracks the steps
// running now and sends the tutorial analytics. Lives for the whole run.
class TutorialManager : public engine::Component {
public:
    static constexpr const char* kCompletedTutorialsKey = "CompletedTutorials";
    static constexpr const char* kStartedTutorialsKey = "StartedTutorials";

    static void Describe(engine::Settings<TutorialManager>&) {}

    static TutorialManager* Instance();

    bool IsTutorialCompleted(TutorialID tutorialID) const;
    // Appends (an id recorded twice is listed twice) and saves.
    void AddTutorialToCompletedTutorials(TutorialID tutorialID);
    // Writes both lists, completed first.
    void Save();
    // Steps started and not yet ended; steps destroyed with their planet do not count.
    bool IsAnyTutorialActive() const;

    void OnTutorialStarted(engine::Ref<Tutorial> tutorial);
    void OnTutorialEnded(engine::Ref<Tutorial> tutorial);

    const std::vector<TutorialID>& CompletedTutorialIds() const { return _completedTutorialIds; }
    const std::vector<TutorialID>& StartedTutorialIds() const { return _startedTutorialIds; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Load();

    mutable std::vector<engine::Ref<Tutorial>> _activeTutorials;
    std::vector<TutorialID> _completedTutorialIds;
    std::vector<TutorialID> _startedTutorialIds;
};

// The open game's play time, for the analytics values (0 without a game manager).
float TutorialPlayTime();
