#pragma once

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/platform/date_time.h"
#include "framework/levels/level.h"
#include "world/planet/planet_data_entry.h"

class BuildingsController;
class Dome;
class FogOfWarController;
class UnlockAreasController;
class SkyboxPlane;
class Spaceship;
class PlanetTutorialController;

// The root of a planet template: one level of the order. Every other area reaches the planet's parts
// through it; it switches the two backdrops and measures how long a visit lasts on the wall clock.
class Planet : public Brindle::LevelManager::Level {
public:
    engine::AssetRef<PlanetDataEntry> planetDataEntry;
    engine::Ref<Dome> masterDome;
    engine::Ref<SkyboxPlane> planetSkybox;
    engine::Ref<engine::GameObject> planetBigSkybox;
    engine::Ref<engine::GameObject> oxygensHolder;
    engine::Ref<engine::GameObject> treesHolder;
    engine::Ref<engine::GameObject> resourceProvidersHolder;
    engine::Ref<BuildingsController> buildingsController;
    engine::Ref<PlanetTutorialController> planetTutorialController;
    engine::Ref<FogOfWarController> fogOfWarController;
    engine::Ref<UnlockAreasController> unlockAreasController;
    // The planet's spaceship; when unset, the first one among the planet's objects.
    engine::Ref<Spaceship> spaceship;

    static void Describe(engine::Settings<Planet>& s);

    const PlanetDataEntry* GetPlanetDataEntry() const { return planetDataEntry.get(); }
    Dome* MasterDome() const;
    SkyboxPlane* PlanetSkybox() const;
    engine::GameObject* OxygensHolder() const { return oxygensHolder.get(); }
    engine::GameObject* TreesHolder() const { return treesHolder.get(); }
    engine::GameObject* ResourceProvidersHolder() const { return resourceProvidersHolder.get(); }
    BuildingsController* GetBuildingsController() const;
    PlanetTutorialController* GetPlanetTutorialController() const;
    FogOfWarController* GetFogOfWarController() const;
    UnlockAreasController* GetUnlockAreasController() const;
    Spaceship* GetSpaceship() const;

    // The level a component's analytics name: the open planet's, else the planet it stands under,
    // else the level manager's id (0 without one).
    static int LevelIdFor(const engine::Component* c);

    // True shows the scrolling backdrop and hides the big one; false the opposite.
    void ChangeSkybox(bool zoomIn);
    // Wall-clock seconds since this planet's first frame (0 before it).
    float GetTimeSpentInPlanetInSeconds() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Zero until the first frame.
    engine::DateTime _planetStartTime;
    bool _hasStarted = false;
};
