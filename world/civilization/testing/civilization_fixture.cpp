/*
 * Builds the objects of one game run over storage that survives them, and lets tests fill and read
 * that storage directly. The storage helpers go through the live save store, so one must exist
 * before StartRun and again after EndRun. StartRun fixes the order in which the managers come up,
 * and EndRun saves and then removes them all except the planet templates.
 */
#include "world/civilization/testing/civilization_fixture.h"

#include "economy/resources/resource_controller.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "framework/save/save_manager.h"
#include "world/civilization/planet_civilization_controller.h"
#include "world/planet/planet_data_manager.h"
#include "world/records/planet_save_manager.h"

namespace world::testing {

namespace {
// The failed expectation marks the test but does not stop it, so callers still have to handle
// null.
Brindle::SaveManager::SaveManager* Store() {
    auto* store = Brindle::SaveManager::SaveManager::Instance();
    EXPECT_NE(store, nullptr) << "make the save store first";
    return store;
}
}  // namespace

void CivilizationTest::StoreStartedPlanets(const std::vector<int>& ids) {
    if (auto* store = Store())
        store->SaveData(PlanetCivilizationController::kSaveId, std::make_shared<CivilizationData>(CivilizationData{ids}));
}

void CivilizationTest::StorePlanetRecords(const std::map<int, PlanetSaveData>& records) {
    auto data = std::make_shared<PlanetSaveManagerData>();
    data->planets = records;
    if (auto* store = Store()) store->SaveData(PlanetSaveManager::kSaveId, data);
}

std::vector<int> CivilizationTest::StoredStartedPlanets() {
    auto* store = Store();
    if (!store) return {};
    auto loaded = store->LoadSaveData<CivilizationData>(PlanetCivilizationController::kSaveId).value();
    return loaded ? loaded->planetIds : std::vector<int>{};
}

PlanetSaveData CivilizationTest::StoredRecord(int planetId) {
    auto* store = Store();
    if (!store) return {};
    auto loaded = store->LoadSaveData<PlanetSaveManagerData>(PlanetSaveManager::kSaveId).value();
    if (!loaded) return {};
    auto it = loaded->planets.find(planetId);
    // The caller cannot tell a planet that was never stored from one stored with default values.
    return it == loaded->planets.end() ? PlanetSaveData{} : it->second;
}

PlanetDataManager* CivilizationTest::MakeCatalogue(const std::vector<int>& ids) {
    // Created inactive so that the entries are in place before activation brings the component to
    // life.
    auto* go = engine::GameObject::Create("Planet Data", nullptr, false);
    auto* catalogue = go->AddComponent<PlanetDataManager>();
    // The entries refer to the fixture's own templates, which is why EndRun must spare those for
    // the next run.
    for (int id : ids) catalogue->planetDataEntries.push_back({id, engine::AssetRef<PlanetDataEntry>(PlanetData(id))});
    go->SetActive(true);
    return catalogue;
}

ResourceController* CivilizationTest::MakeResourceStore() {
    auto* go = engine::GameObject::Create("Resource Store", nullptr, false);
    auto* resources = go->AddComponent<ResourceController>();
    resources->resources = {{ResourceType::Money, 0}, {ResourceType::Iron, 0}};
    go->SetActive(true);
    return resources;
}

PlanetCivilizationController* CivilizationTest::MakeCivilization() {
    return engine::GameObject::Create("Civilization")->AddComponent<PlanetCivilizationController>();
}

PlanetCivilizationController* CivilizationTest::StartRun(const std::vector<int>& order,
                                                         const std::vector<int>& catalogue, bool civilizationFirst) {
    // A store the test has already made is kept; a second one is not created beside it.
    if (!Brindle::SaveManager::SaveManager::Instance()) MakeSaveStore();
    MakeGameData();
    MakeGameRecords();
    MakeResourceStore();
    // Made here, the controller exists before the catalogue, the level manager and the planet
    // records, so it has to wait for them. Otherwise it is created last, when they are all
    // present.
    PlanetCivilizationController* civilization = civilizationFirst ? MakeCivilization() : nullptr;
    MakeCatalogue(catalogue);
    MakePlanetLevelManager(order);
    MakePlanetRecords();
    if (!civilization) civilization = MakeCivilization();
    return civilization;
}

void CivilizationTest::EndRun() {
    // Focus is lost while the managers still exist, because they are the ones that save.
    engine().SetApplicationFocus(false);
    engine::Engine& e = engine::Engine::Current();
    std::vector<engine::Scene*> scenes = e.scenes();
    // The persistent scene is added separately so that objects living outside the ordinary scenes
    // are removed too.
    scenes.push_back(e.persistentScene());
    for (engine::Scene* scene : scenes) {
        if (!scene) continue;
        // A local copy of the roots, so destroying them does not disturb the loop.
        const std::vector<engine::GameObject*> roots = scene->GetRootGameObjects();
        // The planet templates are the fixture's own, kept for the next run.
        for (engine::GameObject* root : roots)
            if (root->name() != "Planet Templates") engine::Destroy(root);
    }
    // One frame passes after the destroy calls, so the closed run is gone before focus comes back.
    Step();
    e.SetApplicationFocus(true);
}

}  // namespace world::testing
