/*
 * Turns trigger contacts into effects on the player: a speed boost while on a road, and a warning
 * in zones that need a stronger suit. Both find the player through MovementOf, so colliders
 * without a movement controller are ignored. The warning zone stays quiet until the delayed lookup
 * begun in Start has stored the upgrade; later entries read that upgrade's current level.
 */
#include "world/roads/road.h"

#include "actors/player/player_movement_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/physics/collider.h"
#include "progression/upgrades/game_upgrades_manager.h"
#include "progression/upgrades/upgrade.h"
#include "services/analytics/game_event_manager.h"
#include "world/flow/game_manager.h"
#include "world/flow/level_manager.h"
#include "world/planet/planet.h"
#include "world/records/game_save_data_controller.h"

ENGINE_REGISTER_COMPONENT(Road);
ENGINE_REGISTER_COMPONENT(SuitLevelWarningTrigger);

namespace {

// Yields null both for a null collider and for an object without the controller, so callers need a
// single check.
PlayerMovementController* MovementOf(engine::Collider* other) {
    return other ? other->gameObject()->GetComponent<PlayerMovementController>() : nullptr;
}

}  // namespace

void Road::OnEnable() {
    for (const auto& end : roadEndsToDisable)
        if (auto* e = end.get()) e->SetActive(false);
}

void Road::Unlock(bool withAnim) {
    if (!withAnim) return;
    int level = 0;
    if (auto* levels = LevelManager::Instance())
        if (Planet* planet = levels->CurrentPlanet()) level = planet->LevelID();
    // The reported play time is the sum of both managers' figures, and a missing manager adds
    // zero.
    float playTime = 0.0f;
    if (auto* records = GameSaveDataController::Instance()) playTime += records->GetPlaytimeInSeconds();
    if (auto* manager = GameManager::Instance()) playTime += manager->TimeToSave();
    GameEventManager::Instance()->SendRoadUnlockedEvent(level, roadId, playTime);
}

void Road::OnTriggerEnter(engine::Collider* other) {
    if (auto* m = MovementOf(other)) m->SetRoadSpeedBoosterActive(true);
}

void Road::OnTriggerExit(engine::Collider* other) {
    if (auto* m = MovementOf(other)) m->SetRoadSpeedBoosterActive(false);
}

void SuitLevelWarningTrigger::Start() { StartRoutine(TakeUpgradeLater()); }

engine::Routine SuitLevelWarningTrigger::TakeUpgradeLater() {
    co_await engine::Seconds(kUpgradeLookupDelay);
    auto* upgrades = GameUpgradesManager::Instance();
    if (upgrades)
        _suitPowerUpgrade =
            upgrades->GetUpgradeByUpgradeType(UpgradeType::PlayerMovementRangeOutsideDome, UpgradeTargetId::Player);
    // Without the suit upgrade the zone stays silent.
    if (!_suitPowerUpgrade)
        engine::Log::Info("SuitLevelWarningTrigger {} found no suit upgrade; it stays silent", gameObject()->name());
}

void SuitLevelWarningTrigger::OnTriggerEnter(engine::Collider* other) {
    if (!_suitPowerUpgrade) return;
    auto* movement = MovementOf(other);
    if (!movement) return;
    // The level needed is itself enough: with levelNeed 2, a suit at level 1 gets the warning and
    // one at level 2 does not.
    if (_suitPowerUpgrade->GetCurrentLevel() < levelNeed) movement->ShowStretchPowerWarning(levelNeed);
}
