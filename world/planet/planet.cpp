/*
 * Ties a planet's parts together behind getters and turns the time its object stays enabled into
 * seconds on its save record. Start, or a later OnEnable, stamps the clock; OnDisable hands the
 * elapsed seconds to PlanetSaveManager and clears the stamp, so a zero stamp means that no visit
 * is running. The getters return what the settings wired in, and only the spaceship has a search
 * to fall back on.
 */
#include "world/planet/planet.h"

#include "economy/buildings/buildings_controller.h"
#include "engine/core/field_json.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/platform/clock.h"
#include "world/dome/dome.h"
#include "world/flow/level_manager.h"
#include "world/fog/fog_of_war_controller.h"
#include "world/planet/planet_tutorial_controller.h"
#include "world/planet/skybox_plane.h"
#include "world/records/planet_save_manager.h"
#include "world/spaceship/spaceship.h"
#include "world/unlock/unlock_areas_controller.h"

ENGINE_REGISTER_COMPONENT(Planet);
ENGINE_REGISTER_COMPONENT(SkyboxPlane);
ENGINE_REGISTER_RECORD(PlanetDataEntry, "PlanetDataEntry");

void Planet::Describe(engine::Settings<Planet>& s) {
    s.Inherit<Brindle::LevelManager::Level>();
    s.Field("planetDataEntry", &Planet::planetDataEntry);
    s.Field("masterDome", &Planet::masterDome);
    s.Field("planetSkybox", &Planet::planetSkybox);
    s.Field("planetBigSkybox", &Planet::planetBigSkybox);
    s.Field("oxygensHolder", &Planet::oxygensHolder);
    s.Field("treesHolder", &Planet::treesHolder);
    s.Field("resourceProvidersHolder", &Planet::resourceProvidersHolder);
    s.Field("buildingsController", &Planet::buildingsController);
    s.Field("planetTutorialController", &Planet::planetTutorialController);
    s.Field("fogOfWarController", &Planet::fogOfWarController);
    s.Field("unlockAreasController", &Planet::unlockAreasController);
    s.Field("spaceship", &Planet::spaceship);
}

Dome* Planet::MasterDome() const { return masterDome.get(); }
SkyboxPlane* Planet::PlanetSkybox() const { return planetSkybox.get(); }
BuildingsController* Planet::GetBuildingsController() const { return buildingsController.get(); }
PlanetTutorialController* Planet::GetPlanetTutorialController() const { return planetTutorialController.get(); }
FogOfWarController* Planet::GetFogOfWarController() const { return fogOfWarController.get(); }
UnlockAreasController* Planet::GetUnlockAreasController() const { return unlockAreasController.get(); }

Spaceship* Planet::GetSpaceship() const {
    // The ship comes in its own template beneath the planet, so a reference across files is not needed.
    if (spaceship) return spaceship.get();
    // Searches again on each call, as the result is not stored; true takes in inactive objects
    // too.
    return GetComponentInChildren<Spaceship>(true);
}

int Planet::LevelIdFor(const engine::Component* c) {
    LevelManager* levels = LevelManager::Instance();
    // The open planet wins even over the component's own parent: something under planet 5 while
    // planet 1 is open reports 1.
    if (levels && levels->CurrentPlanet()) return levels->CurrentPlanet()->LevelID();
    if (auto* planet = c->GetComponentInParent<Planet>(true)) return planet->LevelID();
    return levels ? levels->CurrentLevelID() : 0;
}

void Planet::Awake() {
    // A fresh planet shows only the big backdrop.
    if (planetSkybox) planetSkybox->gameObject()->SetActive(false);
}

void Planet::Start() {
    // Until this is set, OnEnable leaves the stamp alone, so the first visit begins here and not
    // when the object is first enabled.
    _hasStarted = true;
    _planetStartTime = engine::Clock::Now();
}

void Planet::OnEnable() {
    // Coming back after being switched off starts a new visit.
    if (_hasStarted) _planetStartTime = engine::Clock::Now();
}

void Planet::ChangeSkybox(bool zoomIn) {
    // Each backdrop is checked by itself, so a planet with only one of them still switches that
    // one.
    if (planetSkybox) planetSkybox->gameObject()->SetActive(zoomIn);
    if (planetBigSkybox) planetBigSkybox->SetActive(!zoomIn);
}

float Planet::GetTimeSpentInPlanetInSeconds() const {
    if (_planetStartTime.isZero()) return 0.0f;
    // The difference is taken in the clock's own type and only the result is narrowed to float,
    // which keeps short visits exact.
    return static_cast<float>((engine::Clock::Now() - _planetStartTime).totalSeconds());
}

void Planet::OnDisable() {
    // A planet gone before its first frame has no visit to count.
    if (_planetStartTime.isZero()) return;
    // The elapsed time has to be read before the stamp is cleared below, since a zero stamp reads
    // as 0 seconds. Without a save manager the visit is dropped.
    if (auto* records = PlanetSaveManager::Instance()) records->IncreaseTimeSpentInPlanet(levelID, GetTimeSpentInPlanetInSeconds());
    _planetStartTime = engine::DateTime();
}
