/*
 * Runs a pickup from touch to applied upgrade. A player entering the trigger starts a rise tween,
 * whose completion sets _canMove; from then on Update chases the player until Arrive reports the
 * collection, raises the levels and destroys the object. _isCollected guards the start and
 * _canMove the chase, so each stage is entered once.
 */
#include "progression/upgrades/upgrade_increaser.h"

#include "actors/player/player.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/physics/collider.h"
#include "framework/events/game_events.h"
#include "progression/upgrades/game_upgrades_manager.h"
#include "interface/tweens/tween_controller.h"
#include "services/analytics/game_event_manager.h"
#include "services/game_state.h"

ENGINE_REGISTER_COMPONENT(UpgradeIncreaser);

namespace {

std::string PairText(UpgradeType type, UpgradeTargetId id) {
    return fmt::format("({}, {})", engine::EnumName(id), engine::EnumName(type));
}

}  // namespace

void UpgradeIncreaser::Awake() {
    _collider = GetComponent<engine::Collider>();
    _tweenController = GetComponent<TweenController>();
    if (meshRenderer) {
        if (!levelUpgradeColorsData) {
            engine::Log::Error("UpgradeIncreaser => {} has no colour table", gameObject()->name());
        } else if (const LevelUpgradeColors* colors =
                       levelUpgradeColorsData->ColorsOfLevel(levelToIncrease, gameObject()->name())) {
            ApplyLevelColors(meshRenderer->materials(), *colors, gameObject()->name());
        }
    }
    // Sets the collider to its starting state whatever the scene holds, and starts the idle tween
    // when the pickup begins active.
    SetActive(activateOnAwake);
}

void UpgradeIncreaser::SetActive(bool value) {
    if (!_collider) {
        engine::Log::Error("UpgradeIncreaser => {} has no collider to switch", gameObject()->name());
        return;
    }
    _collider->SetEnabled(value);
    if (value && _tweenController) _tweenController->StartTween();
}

void UpgradeIncreaser::OnTriggerEnter(engine::Collider* other) {
    if (_isCollected || !other) return;
    Player* player = other->gameObject()->GetComponent<Player>();
    if (!player) return;
    // Set before the rise begins and never cleared, so leaving and touching again cannot restart
    // the sequence.
    _isCollected = true;
    _player = player;
    engine::Transform* t = transform();
    _moveUpSequence.Kill();
    _moveUpSequence = engine::Sequence::Create();
    // Join runs the scaling alongside the move, so both end together after kRiseDuration.
    _moveUpSequence
        .Append(engine::Tween::MoveY(t, t->position().y + kRiseHeight, kRiseDuration).SetEase(engine::Ease::OutBack))
        .Join(engine::Tween::Scale(t, kRiseScale, kRiseDuration));
    _moveUpSequence.SetTarget(this);
    _moveUpSequence.OnComplete(this, &UpgradeIncreaser::OnRiseCompleted);
}

void UpgradeIncreaser::OnRiseCompleted() {
    // The chase waits for this point so that the tween and Update never write the position at the
    // same time.
    _canMove = true;
    _moveUpSequence = {};
}

void UpgradeIncreaser::Update() {
    if (!_canMove) return;
    if (!_player) {
        // The player is gone (a planet change): nothing to fly to.
        _canMove = false;
        return;
    }
    engine::Transform* t = transform();
    // Aims a little above the player's origin and is worked out each frame, so a moving player is
    // followed.
    const engine::Vector3 target = _player->transform()->position() + engine::Vector3(0.0f, kChaseTargetHeight, 0.0f);
    // The step scales with frame time: at 60 frames a second it is 10 / 60, about 0.17, which is
    // below the arrival distance of 0.25.
    t->SetPosition(engine::Vector3::MoveTowards(t->position(), target, kChaseSpeed * engine::Time::deltaTime()));
    if (engine::Vector3::Distance(t->position(), target) < kArrivalDistance) Arrive();
}

void UpgradeIncreaser::Arrive() {
    // Stops the chase first, so no later Update can arrive a second time.
    _canMove = false;
    UpgradeIncreaserCollected.Raise();
    RaiseUpgrade();
    // The pickup goes even if RaiseUpgrade only logged an error or the pair was already high
    // enough.
    engine::Destroy(gameObject());
}

void UpgradeIncreaser::RaiseUpgrade() {
    GameUpgradesManager* manager = GameUpgradesManager::Instance();
    if (!manager) {
        engine::Log::Error("UpgradeIncreaser => no GameUpgradesManager to raise {}", PairText(upgradeType, targetId));
        return;
    }
    std::shared_ptr<Upgrade> upgrade = manager->GetUpgradeByUpgradeType(upgradeType, targetId);
    if (!upgrade) {
        engine::Log::Error("UpgradeIncreaser => no upgrade asset for {}", PairText(upgradeType, targetId));
        return;
    }
    // Goes one level at a time so each gets its own event and analytics. From 1 to 3 it applies
    // twice and reports 2, then 3; a pair at 4 with a goal of 2 skips the loop.
    for (int level = upgrade->GetCurrentLevel(); level < levelToIncrease; ++level) {
        upgrade->Apply(1);
        // Comes after Apply, so listeners that ask for the level already see the new one.
        Brindle::EventManager::Get<UpgradeApplied>().Execute(targetId, upgrade);
        SendUpgradeApplied(level + 1);
    }
}

// The sequence moves this transform and calls back into this component, so it must not outlive
// them.
void UpgradeIncreaser::OnDestroy() { _moveUpSequence.Kill(); }

void UpgradeIncreaser::SendUpgradeApplied(int level) const {
    GameEventManager::Instance()->UpgradeApplied(upgradeType, std::string(engine::EnumName(targetId)), level, false,
                                                 game_state::TotalPlaytime());
}
