/*
 * Turns hits into a falling health value, and a health of zero into a death that only a revive
 * ends. Awake gathers the sibling components and sets the starting state through Initialize, and
 * OnEnable and OnDisable add and remove the event handlers. GetDamage calls Die once, the
 * animation event then opens the revive panel, and its button event leads to
 * OnReviveButtonClicked, which settles the price, switches the parts on and runs Initialize again.
 * _isDead is the shared gate: it stops regeneration and a second death, and lets a revive through.
 */
#include "actors/player/player_damage_controller.h"

#include <algorithm>

#include "actors/combat/animator_event_transmitter.h"
#include "actors/player/player.h"
#include "actors/player/player_health_bar_controller.h"
#include "economy/bags/resource_bag.h"
#include "economy/resources/resource_controller.h"
#include "engine/animation/animator.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/physics/collider.h"
#include "framework/pool/pool_manager.h"
#include "interface/hud/game_panel.h"
#include "interface/panels/ui_manager.h"
#include "progression/powerups/power_ups_controller.h"
#include "services/analytics/game_event_manager.h"
#include "world/flow/level_manager.h"

ENGINE_REGISTER_COMPONENT(PlayerDamageController);

namespace {
constexpr int kDead = engine::Animator::StringToHash("dead");
constexpr const char* kReviveEvent = "Revive";

int CurrentLevelId() {
    auto* levels = LevelManager::Instance();
    return levels ? levels->CurrentLevelID() : 0;
}

// A type of None means that no effect is configured, so nothing is spawned.
void SpawnEffect(Brindle::PoolManager::Pools::Types type, engine::Vector3 at) {
    if (type == Brindle::PoolManager::Pools::Types::None) return;
    if (auto* pools = Brindle::PoolManager::PoolManager::Instance())
        pools->Spawn(type, at, engine::Quaternion::identity());
}
}  // namespace

void PlayerDamageController::Describe(engine::Settings<PlayerDamageController>& s) {
    s.Field("maxHealth", &PlayerDamageController::maxHealth);
    s.Field("regenerationValue", &PlayerDamageController::regenerationValue);
    s.Field("undamagedDuration", &PlayerDamageController::undamagedDuration);
    s.Field("hitParticlePoolType", &PlayerDamageController::hitParticlePoolType);
    s.Field("respawnParticlePoolType", &PlayerDamageController::respawnParticlePoolType);
    s.Field("playerHealthBarController", &PlayerDamageController::playerHealthBarController);
}

void PlayerDamageController::Awake() {
    _player = GetComponent<Player>();
    _resourceBag = GetComponent<ResourceBag>();
    _animator = GetComponentInChildren<engine::Animator>(true);
    _collider = GetComponent<engine::Collider>();
    _animatorEventTransmitter = GetComponentInChildren<AnimatorEventTransmitter>(true);
    _activatables.clear();
    // IActivatable is not itself a component, so each part is kept as a component reference and
    // cast back in SetActivatables.
    for (IActivatable* part : GetComponents<IActivatable>())
        if (auto* component = dynamic_cast<engine::Component*>(part)) _activatables.emplace_back(component);
    // Last, because Initialize writes to the animator found above.
    Initialize();
}

void PlayerDamageController::OnEnable() {
    if (_animatorEventTransmitter)
        _animatorEventTransmitter->AnimationEventTriggered.Add(this, &PlayerDamageController::OnAnimationEventTriggered);
    Brindle::EventManager::Get<ReviveButtonClicked>().AddListener(this, &PlayerDamageController::OnReviveButtonClicked);
}

void PlayerDamageController::OnDisable() {
    if (_animatorEventTransmitter)
        _animatorEventTransmitter->AnimationEventTriggered.Remove(this,
                                                                  &PlayerDamageController::OnAnimationEventTriggered);
    Brindle::EventManager::Get<ReviveButtonClicked>().RemoveListener(this,
                                                                     &PlayerDamageController::OnReviveButtonClicked);
}

// Serves both the first start and the revive. _lastHitTimer can stay as it is, since Update reads
// it only below full health and each hit sets it to zero.
void PlayerDamageController::Initialize() {
    _isDead = false;
    if (_animator && _animator->hasController()) _animator->SetBool(kDead, false);
    _currentHealth = maxHealth;
    if (playerHealthBarController) playerHealthBarController->InitializeHealthBar();
}

void PlayerDamageController::GetDamage(float amount, engine::GameObject* /*source*/, engine::Vector3 /*hitDirection*/,
                                       engine::Vector3 hitPosition) {
    // The clamp absorbs overkill: at 40 health a hit of 60 gives 0, not -20. The same clamp keeps
    // the value from going above maxHealth.
    _currentHealth = std::clamp(_currentHealth - amount, 0.0f, maxHealth);
    if (auto* hud = Brindle::UIManager::UIManager::Get<GamePanel>(Brindle::UIManager::PanelType::Game))
        hud->ShowDamageIndicator();
    SpawnEffect(hitParticlePoolType, hitPosition);
    if (playerHealthBarController) playerHealthBarController->UpdateHealthBar(_currentHealth, maxHealth);
    if (_currentHealth <= 0.0f && !_isDead) Die();
    _lastHitTimer = 0.0f;
}

void PlayerDamageController::Update() {
    // At full health the bar gets no more updates, which is what lets its fade-out finish.
    if (_isDead || _currentHealth >= maxHealth) return;
    const float dt = engine::Time::deltaTime();
    _lastHitTimer += dt;
    // With a duration of 2, a timer of 1.5 gives 0.75 and the refill waits. A duration of zero or
    // less skips both the wait and the division.
    if (undamagedDuration > 0.0f && _lastHitTimer / undamagedDuration < 1.0f) return;
    // Scaled by the frame time, so regenerationValue is health per second.
    _currentHealth = std::clamp(_currentHealth + dt * regenerationValue, 0.0f, maxHealth);
    if (playerHealthBarController) playerHealthBarController->UpdateHealthBar(_currentHealth, maxHealth);
}

void PlayerDamageController::SetActivatables(bool value) {
    for (const auto& part : _activatables)
        if (auto* activatable = dynamic_cast<IActivatable*>(part.get())) activatable->SetObjectActive(value);
}

// Called from GetDamage only while _isDead is false, so the mount is stored and the death reported
// once per death.
void PlayerDamageController::Die() {
    _isDead = true;
    SetActivatables(false);
    if (_collider) _collider->SetEnabled(false);
    // Must be read before the event below, which sets the saved mount to None. In the other order
    // there would be nothing left to bring back.
    _currentMountType = _player ? _player->playerSaveData().currentMount : MountType::None;
    Brindle::EventManager::Get<MountSelected>().Execute(MountType::None);
    if (_animator && _animator->hasController()) _animator->SetBool(kDead, true);
    if (auto* analytics = GameEventManager::Instance()) analytics->SendPlayerDieEvent(CurrentLevelId());
}

void PlayerDamageController::OnAnimationEventTriggered(std::string id) {
    if (id == kReviveEvent) Brindle::UIManager::UIManager::Show(Brindle::UIManager::PanelType::Revive, false);
}

void PlayerDamageController::OnReviveButtonClicked(bool withRewarded) {
    // Only a dead player comes back.
    if (!_isDead) return;
    if (auto* analytics = GameEventManager::Instance()) analytics->SendPlayerReviveEvent(CurrentLevelId(), withRewarded);
    if (withRewarded) {
        // The memory is emptied before the event goes out, so one death gives its mount back at
        // most once.
        const MountType mount = _currentMountType;
        _currentMountType = MountType::None;
        Brindle::EventManager::Get<MountSelected>().Execute(mount);
    } else {
        LoseShareOfResources();
        if (auto* powerUps = PowerUpsController::Instance()) powerUps->ExpireAllActivePowerUps();
    }
    // Switching the movement part on also puts the player back at the start pose, so the respawn
    // effect below appears there and not at the place of death.
    SetActivatables(true);
    if (_collider) _collider->SetEnabled(true);
    Initialize();
    SpawnEffect(respawnParticlePoolType, transform()->position());
}

void PlayerDamageController::LoseShareOfResources() {
    auto* store = ResourceController::Instance();
    if (!store) return;
    // The call itself takes the share from the store and returns what was taken for each type. The
    // loop only brings the bag into line, so the store pays even without a bag.
    for (const auto& entry : store->LosePercentageOfAllResource()) {
        if (!_resourceBag || entry.amount <= 0) continue;
        const ResourceInfo* info = store->GetResourceInfo(entry.resourceType);
        if (!info || !info->storedInResourceBag) continue;
        // The store can hold more than is carried (rewards paid to the store only): the bag loses at
        // most what it holds, so its total keeps matching its contents.
        const int carried = _resourceBag->GetResourceAmount(entry.resourceType);
        // If the store loses 20 and the bag holds 10, the bag gives up 10. If the bag holds 40 and
        // the loss is 10, it keeps 30.
        const int lost = std::min(entry.amount, carried);
        if (lost > 0) _resourceBag->ChangeCurrentAmount(entry.resourceType, -lost);
    }
}
