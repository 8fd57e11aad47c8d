/*
 * Reads the total play time through the game manager's instance.
 */
#include "progression/upgrades/play_clock.h"

#include "world/flow/game_manager.h"

float CurrentTotalPlaytime() {
    const GameManager* game = GameManager::Instance();
    return game ? game->GetTotalPlaytime() : 0.0f;
}
