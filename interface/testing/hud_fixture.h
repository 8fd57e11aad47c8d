#pragma once

#include <vector>

#include "engine/testing/engine_fixture.h"
#include "engine/ui/canvas.h"
#include "framework/pool/pool_manager.h"
#include "interface/hud/game_panel.h"
#include "interface/panels/ui_manager.h"

// A headless HUD built in code: an overlay canvas with a GamePanel of one slot per resource kind (in
// id order, every amount 0), four damage edges, a drag hint, a start rectangle for flights, a pool of
// flying icons and the panel manager. The HUD is registered and closed, as the manager leaves it.
class HudTest : public engine::testing::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Every slot by id, also when a test took it out of the panel's list.
    CurrencyAmountHolder* Slot(CurrencyAmountHolderID id) const { return slots[static_cast<size_t>(id)]; }
    // Ids of the slots in row order (child order of the row).
    std::vector<CurrencyAmountHolderID> RowOrder() const;
    int ActivePoolIcons() const;

    std::vector<CurrencyAmountHolder*> slots;
    engine::Canvas* canvas = nullptr;
    GamePanel* hud = nullptr;
    engine::RectTransform* row = nullptr;
    engine::RectTransform* flightStart = nullptr;
    engine::GameObject* iconTemplate = nullptr;
    Brindle::PoolManager::PoolManager* pools = nullptr;
    Brindle::UIManager::UIManager* ui = nullptr;
};
