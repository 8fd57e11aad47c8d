/*
 * Runs the trip from the player to the planet map and back as two timed flights. The start event
 * closes the panels, bends the world and sends the camera up; the arrival callback opens the map.
 * PlanetSelected then either hands another planet to the level manager or flies back, and only the
 * flight back ends in PlanetSelectionTransitionCompleted. Bend and camera share
 * kTransitionSeconds, so both are given the same time.
 */
#include "world/planet_selection/planet_selection_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "framework/events/game_events.h"
#include "interface/panels/ui_manager.h"
#include "world/camera/camera_controller.h"
#include "world/flow/level_manager.h"
#include "world/planet/planet_data_manager.h"
#include "world/rendering/curved_world_manager.h"

ENGINE_REGISTER_COMPONENT(PlanetSelectionController);

namespace {
using Brindle::EventManager::Get;
using Brindle::UIManager::PanelType;
using Brindle::UIManager::UIManager;

// Built on first use, so it does not depend on the order in which static objects of other files
// are set up.
engine::Ref<PlanetSelectionController>& InstanceRef() {
    static engine::Ref<PlanetSelectionController> instance;
    return instance;
}

// The current planet's data; a planet missing from the catalogue flies with the defaults of a new entry.
PlanetDataEntry CurrentPlanetData() {
    // Without a level manager the id is 0, which is looked up like any other id.
    auto* levels = LevelManager::Instance();
    const int id = levels ? levels->CurrentLevelID() : 0;
    const PlanetDataManager* catalogue = PlanetDataManager::Instance();
    if (const PlanetDataEntry* entry = catalogue ? catalogue->GetPlanetDataEntryByPlanetId(id) : nullptr) return *entry;
    engine::Log::Warning("Planet {} has no planet data; the planet map uses the default view", id);
    return PlanetDataEntry{};
}
}  // namespace

PlanetSelectionController* PlanetSelectionController::Instance() { return InstanceRef().get(); }

void PlanetSelectionController::Awake() {
    if (InstanceRef() && InstanceRef().get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    InstanceRef() = this;
}

void PlanetSelectionController::OnDestroy() {
    // A duplicate that removed itself in Awake also comes through here and must not clear the
    // reference to the one that stays.
    if (InstanceRef().get() == this) InstanceRef().reset();
}

void PlanetSelectionController::OnEnable() {
    Get<PlanetSelectionTransitionStarted>().AddListener(this,
                                                       &PlanetSelectionController::OnPlanetSelectionTransitionStarted);
}

void PlanetSelectionController::OnDisable() {
    Get<PlanetSelectionTransitionStarted>().RemoveListener(
        this, &PlanetSelectionController::OnPlanetSelectionTransitionStarted);
}

void PlanetSelectionController::OnPlanetSelectionTransitionStarted() {
    UIManager::CloseAll();
    const PlanetOverviewPose pose = PlanetOverviewPose::For(CurrentPlanetData());
    if (auto* curve = CurvedWorldManager::Instance()) curve->SetCurveAmount(pose.curveAmount, kTransitionSeconds);
    auto* camera = CameraController::Instance();
    if (!camera) {
        // Without a camera to fly there is nothing to wait for.
        OnArrivedOverPlanet();
        return;
    }
    // The flight can outlast this component, so the callback holds a Ref and does nothing once the
    // controller is gone.
    camera->MoveToPoint(pose.position, pose.rotation, kTransitionSeconds,
                        [self = engine::Ref<PlanetSelectionController>(this)] {
                            if (self) self->OnArrivedOverPlanet();
                        });
}

void PlanetSelectionController::OnArrivedOverPlanet() { UIManager::Show(PanelType::PlanetSelection, false); }

void PlanetSelectionController::PlanetSelected(int levelId) {
    UIManager::Close(PanelType::PlanetSelection);
    auto* levels = LevelManager::Instance();
    // With no level manager the choice is treated as the current planet, so the player still gets
    // back from the map.
    if (levels && levelId != levels->CurrentLevelID()) {
        levels->GoToPlanet(levelId);
        return;
    }
    // Returns to curveAmount, the bend for play, from the one used for the overview.
    if (auto* curve = CurvedWorldManager::Instance())
        curve->SetCurveAmount(CurrentPlanetData().curveAmount, kTransitionSeconds);
    auto* camera = CameraController::Instance();
    if (!camera) {
        OnArrivedBackAtPlayer();
        return;
    }
    camera->MoveToFollowPosition(kTransitionSeconds, [self = engine::Ref<PlanetSelectionController>(this)] {
        if (self) self->OnArrivedBackAtPlayer();
    });
}

void PlanetSelectionController::OnArrivedBackAtPlayer() {
    UIManager::Show(PanelType::Game, false);
    // The HUD and the camera's following are restored before the event goes out, so listeners find
    // the game view in place.
    if (auto* camera = CameraController::Instance()) camera->SetCanFollow(true, 0.0f);
    Get<PlanetSelectionTransitionCompleted>().Execute();
}
