/*
 * Builds the parts of a game world on demand and records level transitions as they are heard.
 * Builders that must fill in fields create their object inactive, add and fill the components, and
 * activate it last, so the components start with their settings in place. Planet templates are
 * kept under an inactive holder and handed to the level manager as prefabs. OpenGameScene takes
 * the other route: it loads a scene from the content and steps the engine until a
 * TransitionJournal has heard the first planet completed.
 */
#include "world/testing/world_fixture.h"

#include <gtest/gtest.h>

#include "engine/content/scene_manager.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/curved_world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "framework/events/game_events.h"
#include "framework/save/save_manager.h"
#include "interface/hud/fade_panel.h"
#include "interface/hud/game_panel.h"
#include "interface/panels/ui_manager.h"
#include "progression/tutorials/tutorial_manager.h"
#include "services/remote_config/game_data_manager.h"
#include "world/camera/camera_controller.h"
#include "world/dome/dome.h"
#include "world/flow/game_manager.h"
#include "world/flow/level_manager.h"
#include "world/planet/planet.h"
#include "world/planet/planet_data_entry.h"
#include "world/planet/skybox_plane.h"
#include "world/records/game_save_data_controller.h"
#include "world/records/planet_save_manager.h"
#include "world/rendering/curved_world_manager.h"

namespace world::testing {

using Brindle::EventManager::Get;

// The listeners are static functions and reach the journal through Current(), so an event heard
// while Current() is null is dropped. Keep one journal alive at a time: a second would take over
// Current(), and destroying either would clear it for both.
TransitionJournal::TransitionJournal() {
    Get<LevelTransitionStarted>().AddListener(&TransitionJournal::StartedThunk);
    Get<LevelTransitionMid>().AddListener(&TransitionJournal::MidThunk);
    Get<LevelTransitionCompleted>().AddListener(&TransitionJournal::CompletedThunk);
    Current() = this;
}

TransitionJournal::~TransitionJournal() {
    Get<LevelTransitionStarted>().RemoveListener(&TransitionJournal::StartedThunk);
    Get<LevelTransitionMid>().RemoveListener(&TransitionJournal::MidThunk);
    Get<LevelTransitionCompleted>().RemoveListener(&TransitionJournal::CompletedThunk);
    Current() = nullptr;
}

// Returns a reference to the static pointer, so the constructor and destructor can assign through
// the call.
TransitionJournal*& TransitionJournal::Current() {
    static TransitionJournal* current = nullptr;
    return current;
}

void TransitionJournal::StartedThunk() {
    if (Current()) Current()->_entries.push_back({"LevelTransitionStarted", engine::Time::time()});
}
void TransitionJournal::MidThunk() {
    if (Current()) Current()->_entries.push_back({"LevelTransitionMid", engine::Time::time()});
}
// Both lists grow together here, so the k-th planet id belongs to the k-th
// LevelTransitionCompleted entry. An empty planet still adds -1, which keeps them in step.
void TransitionJournal::CompletedThunk(engine::Ref<Planet> planet) {
    if (!Current()) return;
    Current()->_entries.push_back({"LevelTransitionCompleted", engine::Time::time()});
    Current()->_completedPlanets.push_back(planet ? planet->LevelID() : -1);
}

std::vector<std::string> TransitionJournal::Names() const {
    std::vector<std::string> names;
    for (const auto& e : _entries) names.push_back(e.name);
    return names;
}

// nth drops only on a name match, because the comparison short-circuits. With Started, Mid,
// Completed, Started, Mid recorded, asking for the Mid event with nth 1 finds 1 at the first Mid,
// lowers it to 0, and returns the time of the second.
float TransitionJournal::TimeOf(const std::string& name, int nth) const {
    for (const auto& e : _entries)
        if (e.name == name && nth-- == 0) return e.time;
    return -1.0f;
}

int TransitionJournal::Count(const std::string& name) const {
    int n = 0;
    for (const auto& e : _entries) n += e.name == name ? 1 : 0;
    return n;
}

// A fixed starting time keeps clock-dependent results the same from run to run. The dereference
// relies on the parts forming a valid date.
WorldTest::WorldTest() : clock(*engine::DateTime::FromParts(2024, 5, 1, 10, 0, 0)) {}

Brindle::SaveManager::SaveManager* WorldTest::MakeSaveStore() {
    auto* go = engine::GameObject::Create("Save Store", nullptr, false);
    auto* store = go->AddComponent<Brindle::SaveManager::SaveManager>();
    go->SetActive(true);
    return store;
}

// The store made here is temporary: it saves a one-entry list of finished tutorials and is then
// destroyed, so the saved data is what carries over to the scene. One step runs before the caller
// goes on.
void WorldTest::StartPastTheOrientation() {
    Brindle::SaveManager::SaveManager* store = MakeSaveStore();
    store->SaveData(TutorialManager::kCompletedTutorialsKey,
                    std::make_shared<TutorialIdList>(TutorialIdList{{TutorialID::Orientation}}));
    engine::Destroy(store->gameObject());
    Step();
}

GameSaveDataController* WorldTest::MakeGameRecords() {
    return engine::GameObject::Create("Game Records")->AddComponent<GameSaveDataController>();
}

GameManager* WorldTest::MakeGameManager() {
    return engine::GameObject::Create("Game Manager")->AddComponent<GameManager>();
}

// setUp runs while the object is still inactive, so its changes are there when the records start.
// An empty function is skipped.
PlanetSaveManager* WorldTest::MakePlanetRecords(const std::function<void(PlanetSaveManager&)>& setUp) {
    auto* go = engine::GameObject::Create("Planet Records", nullptr, false);
    auto* records = go->AddComponent<PlanetSaveManager>();
    if (setUp) setUp(*records);
    go->SetActive(true);
    return records;
}

// Both panels hang under the inactive root, so none of them becomes active before the panel list
// is filled and the root is switched on.
FadePanel* WorldTest::MakeInterface() {
    auto* root = engine::GameObject::Create("Interface", nullptr, false);
    auto* ui = root->AddComponent<Brindle::UIManager::UIManager>();
    auto* fadeObject = engine::GameObject::Create("Fade", root->transform());
    auto* image = fadeObject->AddComponent<engine::Image>();
    // Alpha 1 makes the fade start as fully opaque black.
    image->SetColor({0, 0, 0, 1});
    auto* fade = fadeObject->AddComponent<FadePanel>();
    fade->panelType = Brindle::UIManager::PanelType::Fade;
    fade->fadeImage = image;
    auto* hud = engine::GameObject::Create("HUD", root->transform())->AddComponent<GamePanel>();
    hud->panelType = Brindle::UIManager::PanelType::Game;
    ui->_allPanels = {fade, hud};
    root->SetActive(true);
    return fade;
}

// Without a target, the rig follows a marker that is created once and shared by later rigs, so a
// test can move the camera's target by moving the marker.
CameraController* WorldTest::MakeCameraRig(engine::Transform* target, float followSpeed, engine::Vector3 offset) {
    if (!target) {
        if (!marker) marker = engine::GameObject::Create("Player Marker")->transform();
        target = marker;
    }
    auto* rig = engine::GameObject::Create("Camera Rig", nullptr, false);
    // The camera is a child of the rig and takes on this 50-degree tilt, so it needs no rotation
    // of its own.
    rig->transform()->SetRotation(engine::Quaternion::Euler(50, 0, 0));
    engine::GameObject::Create("Main Camera", rig->transform())->AddComponent<engine::Camera>();
    auto* controller = rig->AddComponent<CameraController>();
    controller->followTarget = target;
    controller->followSpeed = followSpeed;
    controller->offset = offset;
    rig->SetActive(true);
    return controller;
}

CurvedWorldManager* WorldTest::MakeCurvedWorld() {
    auto* go = engine::GameObject::Create("World Bend", nullptr, false);
    // The bend controller is added before the manager and activated with it, so the manager finds
    // it on its own object from the start.
    go->AddComponent<engine::CurvedWorldController>();
    auto* manager = go->AddComponent<CurvedWorldManager>();
    go->SetActive(true);
    return manager;
}

GameDataManager* WorldTest::MakeGameData() {
    return engine::GameObject::Create("Game Data")->AddComponent<GameDataManager>();
}

// The save store comes first and the game manager last, so each part is created with the earlier
// ones already in the scene. Every call creates new objects, so call it once per test.
void WorldTest::MakeWorldServices() {
    MakeSaveStore();
    MakeGameData();
    MakeGameRecords();
    MakeInterface();
    MakeCameraRig();
    MakeCurvedWorld();
    MakeGameManager();
}

std::shared_ptr<PlanetDataEntry> WorldTest::PlanetData(int id) {
    // Indexing the map adds an empty pointer for an unknown id, which is filled just below. Later
    // calls return the same entry, so changes a test makes to it stay.
    auto& entry = _planetData[id];
    if (!entry) {
        entry = std::make_shared<PlanetDataEntry>();
        entry->planetName = "Planet " + std::to_string(id);
    }
    return entry;
}

Planet* WorldTest::PlanetTemplate(int id) {
    auto it = _planetTemplates.find(id);
    if (it == _planetTemplates.end()) {
        // One inactive holder serves all templates, which keeps the planets and their children
        // inactive in the hierarchy while they serve as prefabs.
        if (!_planetHolder) _planetHolder = engine::GameObject::Create("Planet Templates", nullptr, false);
        auto* root = engine::GameObject::Create("Planet " + std::to_string(id), _planetHolder->transform());
        auto* planet = root->AddComponent<Planet>();
        planet->SetLevelID(id);
        planet->planetDataEntry = engine::AssetRef<PlanetDataEntry>(PlanetData(id));
        auto* dome = engine::GameObject::Create("Dome", root->transform())->AddComponent<Dome>();
        planet->masterDome = dome;
        planet->planetSkybox = engine::GameObject::Create("Skybox", root->transform())->AddComponent<SkyboxPlane>();
        planet->planetBigSkybox = engine::GameObject::Create("Big Skybox", root->transform());
        // The iterator is pointed at the new element, so a found template and a fresh one leave by
        // the same return.
        it = _planetTemplates.emplace(id, root).first;
    }
    return it->second->GetComponent<Planet>();
}

LevelManager* WorldTest::MakePlanetLevelManager(const std::vector<int>& order,
                                                const std::function<void(LevelManager&)>& setUp) {
    auto* go = engine::GameObject::Create("Level Manager", nullptr, false);
    auto* m = go->AddComponent<LevelManager>();
    m->levelOrder = Brindle::testing::Order(order);
    // Prefabs follow the given order: {2, 1} adds template 2 and then template 1, building any not
    // yet made. setUp comes afterwards and can replace either list before the manager is
    // activated.
    for (int id : order) m->levelPrefabs.emplace_back(PlanetTemplate(id));
    if (setUp) setUp(*m);
    go->SetActive(true);
    return m;
}

std::vector<Planet*> WorldTest::LivePlanets() const { return engine::Engine::Current().FindObjectsOfType<Planet>(); }

Planet* WorldTest::OpenGameScene(float settleSeconds) {
    EXPECT_TRUE(engine::SceneManager::LoadScene(2));
    // Created after the load call, so the count covers only what is heard from here on and the
    // first completed transition ends the wait. This journal clears Current() when it goes, so a
    // test that wants its own should create it after this method returns.
    TransitionJournal journal;
    EXPECT_TRUE(StepUntil([&] { return journal.Count("LevelTransitionCompleted") == 1; }, 6.0f));
    RunSeconds(settleSeconds);
    return LevelManager::Instance()->CurrentPlanet();
}

}  // namespace world::testing
