#pragma once

#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/game_object.h"
#include "engine/testing/engine_fixture.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/save/save_manager.h"
#include "progression/upgrades/game_upgrades_manager.h"
#include "progression/upgrades/upgrade.h"

namespace progression::testing {

// Records every raise of bus event E while it lives (payloads as a tuple per raise).
template <class E, class... Ts>
class BusSpy {
public:
    BusSpy() { Brindle::EventManager::Get<E>().AddListener(this, &BusSpy::On); }
    ~BusSpy() { Brindle::EventManager::Get<E>().RemoveListener(this, &BusSpy::On); }
    BusSpy(const BusSpy&) = delete;
    BusSpy& operator=(const BusSpy&) = delete;

    std::vector<std::tuple<Ts...>> calls;
    size_t count() const { return calls.size(); }

private:
    void On(Ts... args) { calls.emplace_back(args...); }
};

// An upgrade asset of a pair with a value table, made in code.
std::shared_ptr<Upgrade> MakeUpgrade(UpgradeType type, UpgradeTargetId target, std::vector<float> values = {});

// A headless engine with the save store, and the upgrade levels on demand.
class ProgressionTest : public engine::testing::EngineTest {
protected:
    ProgressionTest();

    // The live store (made when missing).
    Brindle::SaveManager::SaveManager* Store();
    // A manager on its own object listing `upgrades`, awake.
    GameUpgradesManager* MakeUpgradesManager(const std::vector<std::shared_ptr<Upgrade>>& upgrades);
    // The game closes and opens again: the store and every object named here go, a new store wakes on
    // the same preferences.
    void Restart(const std::vector<engine::GameObject*>& objects);
};

}  // namespace progression::testing
