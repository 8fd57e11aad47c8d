/*
 * Runs three tutorial steps that share one course: an event starts the step, a routine waits out
 * startDelay, the arrow goes on, and the step then listens to a game object for the player's
 * success. The handler for that success drops its subscription, hides the arrow and calls
 * CompleteTutorial, which records the id and announces the end on the bus. The deposit and tree
 * steps start from a level transition; the dome step also needs the deposit step, either already
 * recorded or ending right now. OnDisable undoes the subscriptions, both on the bus and on the
 * bag, tree or pump being watched.
 */
#include "progression/tutorials/standalone_tutorials.h"

#include "actors/player/player.h"
#include "actors/player/player_movement_controller.h"
#include "economy/bags/resource_bag.h"
#include "economy/buildings/pump_machine/pump_machine_building.h"
#include "economy/providers/breakable_resource_provider.h"
#include "economy/transfer/resource_gather_controller.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/physics/collider.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "world/flow/game_manager.h"
#include "world/flow/level_manager.h"
#include "world/planet/planet.h"
#include "world/planet/planet_tutorial_controller.h"

ENGINE_REGISTER_COMPONENT(BreakResourceProvidersTutorial);
ENGINE_REGISTER_COMPONENT(BreakTreeTutorial);
ENGINE_REGISTER_COMPONENT(IncreaseDomeSizeTutorial);

namespace {

// The first building the open planet lists for the id, when it is the pump machine.
PumpMachineBuilding* LookupPump(TutorialID id, const char* who, bool& listed) {
    // Cleared first so that a null result can be read two ways: with listed false there was no
    // usable entry, with listed true the first entry was some other kind of building.
    listed = false;
    LevelManager* levels = LevelManager::Instance();
    Planet* planet = levels ? levels->CurrentPlanet() : nullptr;
    PlanetTutorialController* lookup = planet ? planet->GetPlanetTutorialController() : nullptr;
    const std::vector<engine::Ref<Building>>* buildings = lookup ? lookup->GetBuildingsByTutorialId(id) : nullptr;
    // A missing controller, an empty list and an empty first slot all end here without a log line,
    // because a planet may simply have no building for this id.
    if (!buildings || buildings->empty() || !buildings->front()) return nullptr;
    listed = true;
    // Just the front entry is examined, so a pump listed second behind another building is not
    // found and the error is logged instead.
    auto* pump = dynamic_cast<PumpMachineBuilding*>(buildings->front().get());
    if (!pump) engine::Log::Error("{} => the first building listed for {} is not a pump machine", who, engine::EnumName(id));
    return pump;
}

}  // namespace

// ---- deposits ----

void BreakResourceProvidersTutorial::Describe(engine::Settings<BreakResourceProvidersTutorial>& s) {
    s.Inherit<Tutorial>();
    s.Field("levelIdToActivate", &BreakResourceProvidersTutorial::levelIdToActivate);
    s.Field("resourceAmountNeed", &BreakResourceProvidersTutorial::resourceAmountNeed);
    s.Field("startDelay", &BreakResourceProvidersTutorial::startDelay);
    s.Field("tutorialArrow", &BreakResourceProvidersTutorial::tutorialArrow);
}

void BreakResourceProvidersTutorial::OnEnable() {
    Brindle::EventManager::Get<LevelTransitionCompleted>().AddListener(
        this, &BreakResourceProvidersTutorial::OnLevelTransitionCompleted);
}

void BreakResourceProvidersTutorial::OnDisable() {
    Brindle::EventManager::Get<LevelTransitionCompleted>().RemoveListener(
        this, &BreakResourceProvidersTutorial::OnLevelTransitionCompleted);
    // The reference stays empty until Show has found a bag, so disabling during the start delay
    // has nothing to remove here.
    if (_playerResourceBag) _playerResourceBag->CurrentAmountChanged.Remove(this, &BreakResourceProvidersTutorial::OnBagChanged);
    _playerResourceBag = {};
}

void BreakResourceProvidersTutorial::OnLevelTransitionCompleted(engine::Ref<Planet> planet) {
    if (planet && planet->LevelID() == levelIdToActivate) ActivateTutorial();
}

void BreakResourceProvidersTutorial::ActivateTutorial() {
    // The start is announced without waiting for the delay, so the manager counts the step as
    // active before the arrow is visible.
    StartRoutine(WaitAndShow(engine::Ref<BreakResourceProvidersTutorial>(this)));
    RaiseTutorialStarted();
}

// The routine holds a reference to its step instead of relying on this, so it can test after the
// wait whether the step still exists.
engine::Routine BreakResourceProvidersTutorial::WaitAndShow(engine::Ref<BreakResourceProvidersTutorial> self) {
    co_await engine::Seconds(self ? self->startDelay : 0.0f);
    if (self) self->Show();
}

// Sets the scene after the delay. A missing pump is tolerated and just leaves gathering alone; a
// missing bag is logged, and the arrow appears in either case.
void BreakResourceProvidersTutorial::Show() {
    bool listed = false;
    _pumpMachineBuilding = LookupPump(tutorialID, "BreakResourceProvidersTutorial", listed);
    // Gathering is halted before the bag is watched, so that the pump does not take away what the
    // player is collecting towards the amount.
    if (_pumpMachineBuilding && _pumpMachineBuilding->ResourceGatherController())
        _pumpMachineBuilding->ResourceGatherController()->SetCanGatherResources(false);
    const GameManager* game = GameManager::Instance();
    Player* player = game ? game->GetPlayer() : nullptr;
    _playerResourceBag = player ? player->gameObject()->GetComponentInChildren<ResourceBag>(true) : nullptr;
    if (_playerResourceBag) {
        _playerResourceBag->CurrentAmountChanged.Add(this, &BreakResourceProvidersTutorial::OnBagChanged);
    } else {
        engine::Log::Error("BreakResourceProvidersTutorial => no player bag to watch");
    }
    ShowArrow(tutorialArrow, true);
}

// Judges the bag's new total, not the size of the change. With the default need of 10, a total of
// 9 returns early, and one more unit of whatever resource makes 10, which is enough because the
// comparison is inclusive.
void BreakResourceProvidersTutorial::OnBagChanged(int total, int) {
    // Both completion checks are needed: _done covers this object even when no manager exists to
    // ask, and Completed covers an id that was recorded by another route.
    if (_done || Completed(tutorialID) || total < resourceAmountNeed) return;
    // Set before anything is called, so a further bag change caused by the calls below returns at
    // once and cannot complete the step a second time.
    _done = true;
    // This runs inside the bag's own notification, so CurrentAmountChanged has to cope with a
    // handler leaving while it is being raised.
    if (_playerResourceBag) _playerResourceBag->CurrentAmountChanged.Remove(this, &BreakResourceProvidersTutorial::OnBagChanged);
    // The pump is released before the end is announced, so listeners such as the dome step find it
    // gathering again.
    if (_pumpMachineBuilding && _pumpMachineBuilding->ResourceGatherController())
        _pumpMachineBuilding->ResourceGatherController()->SetCanGatherResources(true);
    ShowArrow(tutorialArrow, false);
    // Kept last because listeners to the end may destroy this step; no member is touched
    // afterwards.
    CompleteTutorial();
}

// Halts the player on entering the step's trigger. Colliders whose object has no
// PlayerMovementController are ignored.
void BreakResourceProvidersTutorial::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    if (auto* movement = other->gameObject()->GetComponent<PlayerMovementController>()) {
        // Input is cleared as well as motion, since stopping alone would leave the held input in
        // place to drive the player on.
        movement->ResetInput();
        movement->StopMovement();
    }
}

// ---- tree ----

void BreakTreeTutorial::Describe(engine::Settings<BreakTreeTutorial>& s) {
    s.Inherit<Tutorial>();
    s.Field("levelIdToActivate", &BreakTreeTutorial::levelIdToActivate);
    s.Field("tutorialTree", &BreakTreeTutorial::tutorialTree);
    s.Field("tutorialArrow", &BreakTreeTutorial::tutorialArrow);
    s.Field("startDelay", &BreakTreeTutorial::startDelay);
}

void BreakTreeTutorial::OnEnable() {
    Brindle::EventManager::Get<LevelTransitionCompleted>().AddListener(this, &BreakTreeTutorial::OnLevelTransitionCompleted);
}

void BreakTreeTutorial::OnDisable() {
    Brindle::EventManager::Get<LevelTransitionCompleted>().RemoveListener(this,
                                                                           &BreakTreeTutorial::OnLevelTransitionCompleted);
    if (_heardTree) _heardTree->Destroyed.Remove(this, &BreakTreeTutorial::OnTreeDestroyed);
    _heardTree = {};
}

void BreakTreeTutorial::OnLevelTransitionCompleted(engine::Ref<Planet> planet) {
    if (planet && planet->LevelID() == levelIdToActivate) ActivateTutorial();
}

void BreakTreeTutorial::ActivateTutorial() {
    StartRoutine(WaitAndShow(engine::Ref<BreakTreeTutorial>(this)));
    RaiseTutorialStarted();
}

engine::Routine BreakTreeTutorial::WaitAndShow(engine::Ref<BreakTreeTutorial> self) {
    co_await engine::Seconds(self ? self->startDelay : 0.0f);
    if (!self) co_return;
    // With no tree there is nothing that could ever finish the step, so it completes at once; a
    // chain waiting on it can then move on.
    if (!self->tutorialTree) {
        engine::Log::Error("BreakTreeTutorial => no tree set; the step is skipped");
        self->CompleteTutorial();
        co_return;
    }
    // The object is switched on and then regrown, so a tree that was hidden or already broken
    // stands ready for the player.
    self->tutorialTree->gameObject()->SetActive(true);
    self->tutorialTree->Regen();
    ShowArrow(self->tutorialArrow, true);
    // Remembers which tree holds the subscription. Removal goes through this reference, so it
    // still reaches the right tree if tutorialTree is changed later.
    self->_heardTree = self->tutorialTree;
    self->tutorialTree->Destroyed.Add(self.get(), &BreakTreeTutorial::OnTreeDestroyed);
}

// Ends the step at the first break. The subscription goes first so the same tree cannot report
// twice, and the tree's whole object is then destroyed, which also keeps it from growing back
// after the step.
void BreakTreeTutorial::OnTreeDestroyed(BreakableResourceProvider* tree) {
    if (_heardTree) _heardTree->Destroyed.Remove(this, &BreakTreeTutorial::OnTreeDestroyed);
    _heardTree = {};
    ShowArrow(tutorialArrow, false);
    if (tree) engine::Destroy(tree->gameObject());
    CompleteTutorial();
}

// ---- dome ----

void IncreaseDomeSizeTutorial::Describe(engine::Settings<IncreaseDomeSizeTutorial>& s) {
    s.Inherit<Tutorial>();
    s.Field("planetId", &IncreaseDomeSizeTutorial::planetId);
    s.Field("startDelay", &IncreaseDomeSizeTutorial::startDelay);
    s.Field("tutorialArrow", &IncreaseDomeSizeTutorial::tutorialArrow);
}

// Two events can start this step: a transition serves a player whose deposit step is already on
// record, and TutorialEnded serves one who finishes it during this session.
void IncreaseDomeSizeTutorial::OnEnable() {
    Brindle::EventManager::Get<LevelTransitionCompleted>().AddListener(this,
                                                                        &IncreaseDomeSizeTutorial::OnLevelTransitionCompleted);
    Brindle::EventManager::Get<TutorialEnded>().AddListener(this, &IncreaseDomeSizeTutorial::OnTutorialEnded);
}

void IncreaseDomeSizeTutorial::OnDisable() {
    Brindle::EventManager::Get<LevelTransitionCompleted>().RemoveListener(
        this, &IncreaseDomeSizeTutorial::OnLevelTransitionCompleted);
    Brindle::EventManager::Get<TutorialEnded>().RemoveListener(this, &IncreaseDomeSizeTutorial::OnTutorialEnded);
    if (_pump) _pump->DomeSizeIncreaseSequenceCompleted.Remove(this, &IncreaseDomeSizeTutorial::OnDomeGrown);
    _pump = {};
}

void IncreaseDomeSizeTutorial::OnLevelTransitionCompleted(engine::Ref<Planet> planet) {
    if (!planet || planet->LevelID() != planetId) return;
    // Without a TutorialManager, Completed answers false for both ids, so the second condition
    // fails and a transition starts nothing.
    if (!Completed(tutorialID) && Completed(TutorialID::BreakResourceProviders)) ActivateTutorial();
}

void IncreaseDomeSizeTutorial::OnTutorialEnded(engine::Ref<Tutorial> tutorial) {
    // This step's own end arrives on the same bus and is skipped.
    if (!tutorial || tutorial.get() == this) return;
    if (tutorial->GetTutorialID() == TutorialID::BreakResourceProviders && !Completed(tutorialID)) ActivateTutorial();
}

void IncreaseDomeSizeTutorial::ActivateTutorial() {
    // Both events may arrive for one object, for instance a deposit end followed by another
    // transition. The flag is never cleared, so there is one delay routine and one growth
    // subscription per object.
    if (_activated) return;
    _activated = true;
    StartRoutine(WaitAndShow(engine::Ref<IncreaseDomeSizeTutorial>(this)));
    RaiseTutorialStarted();
}

engine::Routine IncreaseDomeSizeTutorial::WaitAndShow(engine::Ref<IncreaseDomeSizeTutorial> self) {
    co_await engine::Seconds(self ? self->startDelay : 0.0f);
    if (!self) co_return;
    ShowArrow(self->tutorialArrow, true);
    bool listed = false;
    // The listed result is not used: an unlisted pump and a wrong building are handled alike
    // below.
    PumpMachineBuilding* pump = LookupPump(self->tutorialID, "IncreaseDomeSizeTutorial", listed);
    if (!pump) {
        // Nothing to grow here (or a broken list, already reported): the step ends now.
        ShowArrow(self->tutorialArrow, false);
        self->CompleteTutorial();
        co_return;
    }
    self->_pump = pump;
    // Listening begins after the delay, so a growth sequence that finished earlier does not count
    // and the player has to grow the dome again.
    pump->DomeSizeIncreaseSequenceCompleted.Add(self.get(), &IncreaseDomeSizeTutorial::OnDomeGrown);
}

// The subscription and the reference are dropped before the record is checked, so a second growth
// no longer reaches this step whichever way the check goes.
void IncreaseDomeSizeTutorial::OnDomeGrown() {
    if (_pump) _pump->DomeSizeIncreaseSequenceCompleted.Remove(this, &IncreaseDomeSizeTutorial::OnDomeGrown);
    _pump = {};
    if (Completed(tutorialID)) return;
    ShowArrow(tutorialArrow, false);
    CompleteTutorial();
}
