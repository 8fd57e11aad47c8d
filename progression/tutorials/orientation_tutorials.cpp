/*
 * Runs the opening tutorials: collecting oxygen, filling the pump machine's tank, and paying for
 * the sell and upgrade buildings. The first chain waits for an open planet, clears most of it
 * away, switches saving off if the sell pad is still locked, and restores the planet at its end.
 * Each step brings back only what it needs, listens to one object and completes once enough has
 * happened. A step that cannot find its object completes at once, so the chain is never stuck. The
 * second chain starts on a level transition instead.
 */
#include "progression/tutorials/orientation_tutorials.h"

#include "economy/buildings/buildings_controller.h"
#include "economy/buildings/pump_machine/pump_machine_building.h"
#include "economy/buildings/pump_machine/pump_machine_building_tank_controller.h"
#include "economy/collectables/collectable.h"
#include "economy/providers/continuous_resource_provider.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/save/save_manager.h"
#include "economy/areas/interaction_area.h"
#include "world/flow/level_manager.h"
#include "world/planet/planet.h"
#include "world/unlock/unlock_area.h"
#include "world/unlock/unlock_area_id.h"
#include "world/unlock/unlock_areas_controller.h"

ENGINE_REGISTER_COMPONENT(CollectOxygensTutorial);
ENGINE_REGISTER_COMPONENT(GiveOxygensToPumpMachineTutorial);
ENGINE_REGISTER_COMPONENT(UnlockResourceSellBuildingTutorial);
ENGINE_REGISTER_COMPONENT(UnlockUpgradeBuildingTutorial);
ENGINE_REGISTER_COMPONENT(OrientationTutorialChain);
ENGINE_REGISTER_COMPONENT(OrientationTutorialChain2);

namespace {

// Returns null when there is no level manager or no current planet. The lookups below accept that
// null, so callers test only the final result.
Planet* OpenPlanet() {
    LevelManager* levels = LevelManager::Instance();
    return levels ? levels->CurrentPlanet() : nullptr;
}

UnlockAreasController* PadsOf(Planet* planet) {
    // Inactive children are included because the chain hides the pads and they must still be found
    // afterwards.
    return planet ? planet->gameObject()->GetComponentInChildren<UnlockAreasController>(true) : nullptr;
}

PumpMachineBuilding* PumpOf(Planet* planet) {
    BuildingsController* buildings = planet ? planet->GetBuildingsController() : nullptr;
    // Falls back to the global controller when the planet has none, so a pump can be found even
    // without a planet.
    if (!buildings) buildings = BuildingsController::Instance();
    return buildings ? buildings->GetBuildingById<PumpMachineBuilding>(BuildingId::PumpMachine) : nullptr;
}

PumpMachineBuildingTankController* TankOf(PumpMachineBuilding* pump) {
    return pump ? pump->gameObject()->GetComponentInChildren<PumpMachineBuildingTankController>(true) : nullptr;
}

// The pad filed under the sell-building id on the planet, if it is already open.
bool SellPadUnlocked(Planet* planet) {
    UnlockAreasController* pads = PadsOf(planet);
    engine::GameObject* padObject = pads ? pads->GetUnlockAreaById(UnlockAreaId::ResourceSellBuildingUnlockArea) : nullptr;
    UnlockArea* pad = padObject ? padObject->GetComponentInChildren<UnlockArea>(true) : nullptr;
    // A missing controller, pad object or pad counts as not open. The chain then switches saving
    // off, and the sell step switches it back on when it finds no pad.
    return pad && pad->IsUnlocked();
}

void SetCanSave(bool value) {
    // Does nothing when there is no save store.
    if (Brindle::SaveManager::SaveManager* store = Brindle::SaveManager::SaveManager::Instance()) store->SetCanSave(value);
}

}  // namespace

// ---- collect oxygen ----

void CollectOxygensTutorial::Describe(engine::Settings<CollectOxygensTutorial>& s) {
    s.Inherit<Tutorial>();
    s.Field("tutorialArrow", &CollectOxygensTutorial::tutorialArrow);
    s.Field("oxygenProvider", &CollectOxygensTutorial::oxygenProvider);
    s.Field("requestedOxygenAmount", &CollectOxygensTutorial::requestedOxygenAmount);
}

void CollectOxygensTutorial::Start() {
    Tutorial::Start();
    // The base start can destroy this object, in which case nothing may be activated or subscribed
    // any more.
    if (gameObject()->IsDestroyed()) return;
    // A chain already recorded goes this frame; its first step must not switch the provider on.
    if (TutorialChain* chain = gameObject()->GetComponentInParent<TutorialChain>(true))
        if (TutorialManager* m = TutorialManager::Instance(); m && m->IsTutorialCompleted(chain->tutorialChainId)) return;
    ActivateTutorial();
}

void CollectOxygensTutorial::ActivateTutorial() {
    // Activation can be asked for more than once, for example by Start and again by the chain. A
    // second pass would repeat the start event and subscribe again.
    if (_activated) return;
    _activated = true;
    if (tutorialArrow) tutorialArrow->SetActive(true);
    if (oxygenProvider) {
        oxygenProvider->gameObject()->SetActive(true);
        oxygenProvider->ResourceSpawned.Add(this, &CollectOxygensTutorial::OnResourceSpawned);
        // Remembers the provider that was actually subscribed to, so OnDisable removes the
        // listener from that one even if the public field has changed since.
        _heardProvider = oxygenProvider;
        RaiseTutorialStarted();
        return;
    }
    // Without its provider the step could never end and the orientation would keep saving off.
    engine::Log::Error("CollectOxygensTutorial => no oxygen provider set; the step is skipped");
    if (tutorialArrow) tutorialArrow->SetActive(false);
    // Set before completing, so that late spawns and pickups return early and do not finish the
    // step again.
    _tutorialCompleted = true;
    CompleteTutorial();
}

void CollectOxygensTutorial::OnDisable() {
    if (_heardProvider) _heardProvider->ResourceSpawned.Remove(this, &CollectOxygensTutorial::OnResourceSpawned);
    _heardProvider = {};
}

void CollectOxygensTutorial::OnResourceSpawned(Collectable* collectable) {
    if (_tutorialCompleted || !collectable) return;
    // The provider only reports what it spawned; each collectable is then watched by itself,
    // because pickup is what counts, not spawning.
    collectable->Collected.Add(this, &CollectOxygensTutorial::OnCollected);
}

void CollectOxygensTutorial::OnCollected(Collectable* collectable) {
    // Each collectable is counted once; without the removal a later pickup of the same object
    // would be counted again.
    if (collectable) collectable->Collected.Remove(this, &CollectOxygensTutorial::OnCollected);
    if (_tutorialCompleted) return;
    ++_collectedOxygenCount;
    // With 3 requested, the first and second pickups return here and the third ends the step. A
    // request of 0 still needs one pickup, since the test runs only after one.
    if (_collectedOxygenCount < requestedOxygenAmount) return;
    if (tutorialArrow) tutorialArrow->SetActive(false);
    _tutorialCompleted = true;
    // Stops the vent for the rest of the orientation; EndTutorialChain switches it on again.
    if (oxygenProvider) oxygenProvider->SetObjectActive(false);
    CompleteTutorial();
}

// ---- oxygen tank ----

void GiveOxygensToPumpMachineTutorial::Describe(engine::Settings<GiveOxygensToPumpMachineTutorial>& s) {
    s.Inherit<Tutorial>();
    s.Field("tutorialArrowPrefab", &GiveOxygensToPumpMachineTutorial::tutorialArrowPrefab);
    s.Field("oxygenAmountNeed", &GiveOxygensToPumpMachineTutorial::oxygenAmountNeed);
}

void GiveOxygensToPumpMachineTutorial::ActivateTutorial() {
    // The tank is looked up on activation and not at start, because it belongs to whichever planet
    // is open when this step's turn comes.
    _tank = TankOf(PumpOf(OpenPlanet()));
    if (!_tank) {
        engine::Log::Error("GiveOxygensToPumpMachineTutorial => the open planet has no pump machine tank; step skipped");
        CompleteTutorial();
        return;
    }
    // The chain switched this area off when it cleared the planet, so without this line the player
    // could not deliver any oxygen.
    _tank->SetInteractionAreaActive(true);
    _tank->OxygenGiven.Add(this, &GiveOxygensToPumpMachineTutorial::OnOxygenGiven);
    if (tutorialArrowPrefab) {
        // The arrow floats 3 units above the interaction area, or above the tank itself if it has
        // no such area.
        engine::Transform* area = _tank->InteractionArea() ? _tank->InteractionArea()->transform() : _tank->transform();
        _tutorialArrowGo = engine::Instantiate(tutorialArrowPrefab.get(), area->position() + engine::Vector3(0, 3, 0),
                                               engine::Quaternion::identity());
    }
}

void GiveOxygensToPumpMachineTutorial::OnDisable() {
    if (_tank) _tank->OxygenGiven.Remove(this, &GiveOxygensToPumpMachineTutorial::OnOxygenGiven);
}

void GiveOxygensToPumpMachineTutorial::OnOxygenGiven() {
    // The count goes up before the comparison, so with 5 needed the first four deliveries return
    // and the fifth completes the step.
    if (++_givenOxygenCount < oxygenAmountNeed) return;
    // Unsubscribes before completing, so further deliveries cannot complete the step a second
    // time.
    if (_tank) _tank->OxygenGiven.Remove(this, &GiveOxygensToPumpMachineTutorial::OnOxygenGiven);
    CompleteTutorial();
    if (_tutorialArrowGo) engine::Destroy(_tutorialArrowGo.get());
    _tutorialArrowGo = {};
}

// ---- unlock pads ----

UnlockArea* UnlockPadTutorial::FindPad(int padId, engine::GameObject*& padObject) {
    UnlockAreasController* pads = PadsOf(OpenPlanet());
    padObject = pads ? pads->GetUnlockAreaById(static_cast<UnlockAreaId>(padId)) : nullptr;
    UnlockArea* pad = padObject ? padObject->GetComponentInChildren<UnlockArea>(true) : nullptr;
    if (!pad)
        engine::Log::Error("{} => the open planet lists no unlock pad under {}", gameObject()->name(),
                           engine::EnumName(static_cast<UnlockAreaId>(padId)));
    return pad;
}

// Does nothing without a prefab or a pad object, since the step can be finished without its arrow.
void UnlockPadTutorial::PointAt(engine::GameObject* padObject) {
    if (!tutorialArrowPrefab || !padObject) return;
    _tutorialArrowGo = engine::Instantiate(tutorialArrowPrefab.get(),
                                           padObject->transform()->position() + engine::Vector3(0, 2, 0),
                                           engine::Quaternion::identity());
}

void UnlockPadTutorial::Listen(UnlockArea* pad) {
    _unlockArea = pad;
    if (pad) pad->ResourceGathered.Add(this, &UnlockPadTutorial::OnResourceGathered);
}

void UnlockPadTutorial::OnDisable() {
    if (_unlockArea) _unlockArea->ResourceGathered.Remove(this, &UnlockPadTutorial::OnResourceGathered);
}

// The amounts are ignored: any first payment ends the wait, even if the pad is not fully paid. The
// listener and the reference are cleared first, so OnFirstPayment runs once for each Listen.
void UnlockPadTutorial::OnResourceGathered(int, int) {
    if (_unlockArea) _unlockArea->ResourceGathered.Remove(this, &UnlockPadTutorial::OnResourceGathered);
    _unlockArea = {};
    OnFirstPayment();
}

// Shared end of both pad steps after a payment; the arrow goes before completion is reported.
void UnlockPadTutorial::Finish() {
    if (_tutorialArrowGo) engine::Destroy(_tutorialArrowGo.get());
    _tutorialArrowGo = {};
    CompleteTutorial();
}

void UnlockResourceSellBuildingTutorial::ActivateTutorial() {
    // The chain hid all pads, so this one is shown again before it is looked up and pointed at.
    if (UnlockAreasController* pads = PadsOf(OpenPlanet()))
        pads->ActivateUnlockAreas(UnlockAreaId::ResourceSellBuildingUnlockArea, true);
    engine::GameObject* padObject = nullptr;
    UnlockArea* pad = FindPad(static_cast<int>(UnlockAreaId::ResourceSellBuildingUnlockArea), padObject);
    // An open pad pays nothing any more, so waiting for its payment would leave saving off for good.
    if (!pad || pad->IsUnlocked()) {
        // Saving comes back on before completion, so that nothing CompleteTutorial stores is held
        // back by the chain's switch.
        SetCanSave(true);
        CompleteTutorial();
        return;
    }
    PointAt(padObject);
    Listen(pad);
    RaiseTutorialStarted();
}

// The first payment is the point at which the saving that the chain switched off resumes.
void UnlockResourceSellBuildingTutorial::OnFirstPayment() {
    SetCanSave(true);
    Finish();
}

// Unlike the sell step, this one leaves the saving switch alone, both when it is skipped and when
// it is paid.
void UnlockUpgradeBuildingTutorial::ActivateTutorial() {
    engine::GameObject* padObject = nullptr;
    UnlockArea* pad = FindPad(static_cast<int>(UnlockAreaId::UpgradeBuildingUnlockArea), padObject);
    if (!pad || pad->IsUnlocked()) {
        CompleteTutorial();
        return;
    }
    // The chain hid every pad: this one must stand again, or the orientation could never end.
    padObject->SetActive(true);
    PointAt(padObject);
    Listen(pad);
    RaiseTutorialStarted();
}

// ---- the chains ----

void OrientationTutorialChain::Start() {
    TutorialChain::Start();
    // The base start sets this flag when the chain is going away; starting the routine then would
    // clear the planet for a chain that never runs.
    if (_destroyedAtStart) return;
    StartRoutine(WaitAndStartTutorialChain(engine::Ref<OrientationTutorialChain>(this)));
}

// The reference is passed by value, so the routine owns a copy while it waits. The chain may be
// destroyed before a planet opens, and the check after the wait then ends the routine quietly.
engine::Routine OrientationTutorialChain::WaitAndStartTutorialChain(engine::Ref<OrientationTutorialChain> self) {
    co_await engine::Until([] { return OpenPlanet() != nullptr; });
    if (self) self->ActivateTutorialChain();
}

void OrientationTutorialChain::ActivateTutorialChain() {
    Planet* planet = OpenPlanet();
    if (!planet) return;
    // Remembered so that the end of the chain restores the same planet it changed, even if another
    // one is open by then.
    _planet = planet;
    if (engine::GameObject* oxygens = planet->OxygensHolder()) {
        // The position must be read before the move, because EndTutorialChain puts the holder back
        // exactly there. The holder is lifted 1000 units out of reach and stays active, unlike the
        // providers and trees, which are switched off.
        _oxygensHolderPosition = oxygens->transform()->position();
        oxygens->transform()->SetPosition({0.0f, 1000.0f, 0.0f});
    }
    if (engine::GameObject* providers = planet->ResourceProvidersHolder()) providers->SetActive(false);
    if (engine::GameObject* trees = planet->TreesHolder()) trees->SetActive(false);
    // Read before the pads are hidden, so that hiding them cannot affect the answer.
    const bool sellPadOpen = SellPadUnlocked(planet);
    if (UnlockAreasController* pads = PadsOf(planet)) pads->ActivateAllUnlockAreas(false);
    if (PumpMachineBuildingTankController* tank = TankOf(PumpOf(planet))) tank->SetInteractionAreaActive(false);
    // With the sell pad already open no payment would switch saving back on.
    if (!sellPadOpen) SetCanSave(false);
}

// Undoes the changes of ActivateTutorialChain on the remembered planet, or on the open one if that
// planet is gone. The tank's area and the saving switch are not touched here, since the steps turn
// those back on themselves.
void OrientationTutorialChain::EndTutorialChain() {
    Planet* planet = _planet ? _planet.get() : OpenPlanet();
    if (!planet) return;
    if (engine::GameObject* oxygens = planet->OxygensHolder()) oxygens->transform()->SetPosition(_oxygensHolderPosition);
    if (engine::GameObject* providers = planet->ResourceProvidersHolder()) providers->SetActive(true);
    if (engine::GameObject* trees = planet->TreesHolder()) trees->SetActive(true);
    if (UnlockAreasController* pads = PadsOf(planet)) pads->ActivateAllUnlockAreas(true);
    // The oxygen step stopped its vent; the pump's first stage needs that oxygen once the planet is whole.
    for (const engine::Ref<Tutorial>& step : tutorials)
        if (auto* oxygen = dynamic_cast<CollectOxygensTutorial*>(step.get()); oxygen && oxygen->oxygenProvider)
            oxygen->oxygenProvider->SetObjectActive(true);
}

// Listens only while enabled; OnDisable removes the same listener, so a disabled chain does not
// react to transitions.
void OrientationTutorialChain2::OnEnable() {
    Brindle::EventManager::Get<LevelTransitionCompleted>().AddListener(this,
                                                                        &OrientationTutorialChain2::OnLevelTransitionCompleted);
}

void OrientationTutorialChain2::OnDisable() {
    Brindle::EventManager::Get<LevelTransitionCompleted>().RemoveListener(
        this, &OrientationTutorialChain2::OnLevelTransitionCompleted);
}

void OrientationTutorialChain2::OnLevelTransitionCompleted(engine::Ref<Planet> planet) {
    // Any other planet leaves the chain waiting. With levelIdToActivate at 2, a transition to
    // level 1 returns here and a later one to level 2 starts the chain.
    if (!planet || planet->LevelID() != levelIdToActivate) return;
    _activated = true;
    ActivateTutorialChain();
}
