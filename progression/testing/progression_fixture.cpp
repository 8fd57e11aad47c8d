/*
 * Builds the objects that progression tests share: upgrade assets made in code, a save store, an
 * upgrades manager and a simulated restart. The store is created once and reused until Restart
 * destroys it and makes another.
 */
#include "progression/testing/progression_fixture.h"

namespace progression::testing {

std::shared_ptr<Upgrade> MakeUpgrade(UpgradeType type, UpgradeTargetId target, std::vector<float> values) {
    auto upgrade = std::make_shared<Upgrade>();
    upgrade->upgradeType = type;
    upgrade->targetId = target;
    upgrade->upgradeValues = std::move(values);
    return upgrade;
}

ProgressionTest::ProgressionTest() { Store(); }

Brindle::SaveManager::SaveManager* ProgressionTest::Store() {
    // Creating only when there is no instance keeps repeated calls from making a second store.
    if (!Brindle::SaveManager::SaveManager::Instance())
        engine::GameObject::Create("Save")->AddComponent<Brindle::SaveManager::SaveManager>();
    return Brindle::SaveManager::SaveManager::Instance();
}

GameUpgradesManager* ProgressionTest::MakeUpgradesManager(const std::vector<std::shared_ptr<Upgrade>>& upgrades) {
    // The object starts inactive so that the upgrade list is filled before the manager wakes.
    engine::GameObject* go = engine::GameObject::Create("Upgrades", nullptr, false);
    auto* manager = go->AddComponent<GameUpgradesManager>();
    for (const auto& u : upgrades) manager->allUpgrades.emplace_back(u);
    go->SetActive(true);
    return manager;
}

void ProgressionTest::Restart(const std::vector<engine::GameObject*>& objects) {
    for (engine::GameObject* go : objects) engine::Destroy(go);
    if (auto* store = Brindle::SaveManager::SaveManager::Instance()) engine::Destroy(store->gameObject());
    // This step lets the destruction finish; without it Store could still find the old instance
    // and make no new one.
    Step();
    Store();
}

}  // namespace progression::testing
