#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/testing/fake_clock.h"
#include "framework/levels/level_order_index.h"
#include "framework/testing/level_fixture.h"

class CameraController;
class CurvedWorldManager;
class FadePanel;
class GameDataManager;
class GameManager;
class GameSaveDataController;
class LevelManager;
class Planet;
class PlanetSaveManager;
struct PlanetDataEntry;

namespace Brindle::SaveManager {
class SaveManager;
}

namespace world::testing {

// One line per world event heard, with the game time it was heard at: "LevelTransitionStarted@0.00".
class TransitionJournal {
public:
    TransitionJournal();
    ~TransitionJournal();
    TransitionJournal(const TransitionJournal&) = delete;
    TransitionJournal& operator=(const TransitionJournal&) = delete;

    // The names, in order.
    std::vector<std::string> Names() const;
    // Game seconds at which the n-th event of that name was heard; -1 when it was not.
    float TimeOf(const std::string& name, int nth = 0) const;
    int Count(const std::string& name) const;
    // The planet ids `LevelTransitionCompleted` carried (-1 for none).
    const std::vector<int>& CompletedPlanets() const { return _completedPlanets; }

private:
    struct Entry {
        std::string name;
        float time;
    };
    // The bus takes free functions; one journal listens at a time.
    static TransitionJournal*& Current();
    static void StartedThunk();
    static void MidThunk();
    static void CompletedThunk(engine::Ref<Planet> planet);

    std::vector<Entry> _entries;
    std::vector<int> _completedPlanets;
};

// A headless game world: the save store, the game record, the interface with its fade and HUD, the
// camera rig, the world bend, and planet templates with their data, each made on demand.
class WorldTest : public Brindle::testing::LevelTest {
protected:
    WorldTest();

    Brindle::SaveManager::SaveManager* MakeSaveStore();
    // Stores the first planet's orientation as done, as a returning player's records hold it; call
    // before the game scene loads.
    void StartPastTheOrientation();
    GameSaveDataController* MakeGameRecords();
    GameManager* MakeGameManager();
    PlanetSaveManager* MakePlanetRecords(const std::function<void(PlanetSaveManager&)>& setUp = {});
    // The interface manager with a fade panel (with its image) and an empty HUD panel.
    FadePanel* MakeInterface();
    // A rig with a child camera following `target` (a marker made here when none is given).
    CameraController* MakeCameraRig(engine::Transform* target = nullptr, float followSpeed = 5.0f,
                                    engine::Vector3 offset = {0, 20, -15});
    CurvedWorldManager* MakeCurvedWorld();
    // The remote configuration holder (its defaults: camera setting "A").
    GameDataManager* MakeGameData();
    // Everything the level manager waits for.
    void MakeWorldServices();

    // The data asset of planet `id` (curvature 25, view curvature 50, view height 110 unless changed).
    std::shared_ptr<PlanetDataEntry> PlanetData(int id);
    // A planet template of `id`, with its master dome, its two backdrops and its data.
    Planet* PlanetTemplate(int id);
    LevelManager* MakePlanetLevelManager(const std::vector<int>& order,
                                         const std::function<void(LevelManager&)>& setUp = {});
    // Planets in the game (templates excluded).
    std::vector<Planet*> LivePlanets() const;
    // Loads the game scene from the content, waits (at most 6 s) for its first planet to be revealed
    // and lets `settleSeconds` more pass; the planet then being played.
    Planet* OpenGameScene(float settleSeconds = 1.0f);

    engine::testing::FakeClock clock;
    engine::Transform* marker = nullptr;

private:
    std::map<int, engine::GameObject*> _planetTemplates;
    std::map<int, std::shared_ptr<PlanetDataEntry>> _planetData;
    engine::GameObject* _planetHolder = nullptr;
};

}  // namespace world::testing
