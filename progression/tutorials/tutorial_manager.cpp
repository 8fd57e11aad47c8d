/*
 * Keeps the lists of started and completed tutorial ids, saves them when they grow, and tracks
 * which steps are running. One instance survives level loads and reads the lists when it wakes.
 * Steps and chains add completed ids directly, while started ids and the running list follow from
 * the bus events.
 */
#include "progression/tutorials/tutorial_manager.h"

#include <algorithm>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/save/save_manager.h"
#include "progression/tutorials/tutorial.h"
#include "services/analytics/game_event_manager.h"
#include "world/flow/game_manager.h"

ENGINE_REGISTER_COMPONENT(TutorialManager);
ENGINE_REGISTER_RECORD(TutorialIdList, "TutorialIdList");

namespace {

engine::Ref<TutorialManager>& InstanceRef() {
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static engine::Ref<TutorialManager> instance;
    return instance;
}

}  // namespace

// Reports 0 when there is no game manager, so completions can be reported without one.
float TutorialPlayTime() {
    const GameManager* game = GameManager::Instance();
    return game ? game->GetTotalPlaytime() : 0.0f;
}

TutorialManager* TutorialManager::Instance() { return InstanceRef().get(); }

void TutorialManager::Awake() {
    // A second manager removes itself and returns before Load, leaving the first one and its
    // records in charge.
    if (TutorialManager* active = Instance(); active && active != this) {
        engine::Destroy(gameObject());
        return;
    }
    InstanceRef() = this;
    engine::DontDestroyOnLoad(gameObject());
    Load();
}

void TutorialManager::OnDestroy() {
    // A discarded duplicate also comes through here and must not clear the reference to the active
    // manager.
    if (InstanceRef().get() == this) InstanceRef().reset();
}

void TutorialManager::OnEnable() {
    Brindle::EventManager::Get<TutorialStarted>().AddListener(this, &TutorialManager::OnTutorialStarted);
    Brindle::EventManager::Get<TutorialEnded>().AddListener(this, &TutorialManager::OnTutorialEnded);
}

void TutorialManager::OnDisable() {
    Brindle::EventManager::Get<TutorialStarted>().RemoveListener(this, &TutorialManager::OnTutorialStarted);
    Brindle::EventManager::Get<TutorialEnded>().RemoveListener(this, &TutorialManager::OnTutorialEnded);
}

void TutorialManager::Load() {
    Brindle::SaveManager::SaveManager* store = Brindle::SaveManager::SaveManager::Instance();
    if (!store) {
        engine::Log::Error("TutorialManager => no save store to load the tutorial records from; starting with none");
        return;
    }
    // A null result means no saved list, and the member then stays empty. The two lists are loaded
    // independently.
    if (std::shared_ptr<TutorialIdList> completed = store->LoadSaveData<TutorialIdList>(kCompletedTutorialsKey).value())
        _completedTutorialIds = completed->ids;
    if (std::shared_ptr<TutorialIdList> started = store->LoadSaveData<TutorialIdList>(kStartedTutorialsKey).value())
        _startedTutorialIds = started->ids;
}

bool TutorialManager::IsTutorialCompleted(TutorialID tutorialID) const {
    return std::find(_completedTutorialIds.begin(), _completedTutorialIds.end(), tutorialID) !=
           _completedTutorialIds.end();
}

void TutorialManager::AddTutorialToCompletedTutorials(TutorialID tutorialID) {
    // Keeps completion order and does not look for duplicates; a repeated id would be stored
    // again.
    _completedTutorialIds.push_back(tutorialID);
    Save();
}

void TutorialManager::Save() {
    Brindle::SaveManager::SaveManager* store = Brindle::SaveManager::SaveManager::Instance();
    // Without a store the records still hold in memory for this session.
    if (!store) return;
    store->SaveData(kCompletedTutorialsKey, std::make_shared<TutorialIdList>(TutorialIdList{_completedTutorialIds}));
    store->SaveData(kStartedTutorialsKey, std::make_shared<TutorialIdList>(TutorialIdList{_startedTutorialIds}));
}

bool TutorialManager::IsAnyTutorialActive() const {
    // A step destroyed before it ended never sends TutorialEnded, so dead references are cleared
    // here; otherwise a tutorial would seem active for good.
    std::erase_if(_activeTutorials, [](const engine::Ref<Tutorial>& t) { return !t; });
    return !_activeTutorials.empty();
}

void TutorialManager::OnTutorialStarted(engine::Ref<Tutorial> tutorial) {
    if (!tutorial) return;
    // The running list goes by object, so a step that announces itself twice is entered once.
    if (std::find(_activeTutorials.begin(), _activeTutorials.end(), tutorial) == _activeTutorials.end())
        _activeTutorials.push_back(tutorial);
    const TutorialID id = tutorial->GetTutorialID();
    // The started list goes by id and is saved, so analytics hears of an id's first start and not
    // of repeats, even in a later session.
    if (std::find(_startedTutorialIds.begin(), _startedTutorialIds.end(), id) != _startedTutorialIds.end()) return;
    GameEventManager::Instance()->TutorialStarted(id, TutorialPlayTime());
    _startedTutorialIds.push_back(id);
    Save();
}

void TutorialManager::OnTutorialEnded(engine::Ref<Tutorial> tutorial) {
    if (!tutorial) return;
    std::erase_if(_activeTutorials, [&](const engine::Ref<Tutorial>& t) { return !t || t == tutorial; });
}
