#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/routines/routine.h"
#include "engine/tween/tween.h"
#include "framework/events/game_events.h"

class Player;
class ResourceBag;
class BackPackController;
class UpgradableObject;
enum class UpgradeType : int;

// Decides the capacity of the player's bag (the bag-capacity upgrade, the extra capacity kept in the
// player record, the unlimited power-up), keeps the bag's contents in the record after every change,
// brings contents, backpack and capacity back shortly after start, and punches the bag on a gain.
class PlayerResourceBagController : public engine::Component {
public:
    static constexpr float kRestoreDelay = 1.0f;
    static constexpr int kCapacityPerCollectedPowerUp = 75;

    engine::Ref<engine::Transform> resourceBagTransform;

    static void Describe(engine::Settings<PlayerResourceBagController>& s);

    ::ResourceBag* ResourceBag() const { return _resourceBag.get(); }
    // True once the saved contents are back in the bag.
    bool IsRestored() const { return _restored; }
    // The capacity the bag has without upgrades: its own, as configured.
    int BaseCapacity() const { return _baseCapacity; }

    void RecalculateCapacity();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    static engine::Routine RestoreAfterDelay(engine::Ref<PlayerResourceBagController> self);
    void Restore();
    void OnPowerUpActivated(engine::Ref<PowerUp> powerUp);
    void OnPowerUpExpired(engine::Ref<PowerUp> powerUp);
    void OnBackPackChanged(BackPackType type);
    void OnClearDebug();
    void OnCurrentAmountChanged(int total, int change);
    void OnCapacityChanged(int capacity);
    void OnUpgradeApplied(UpgradeType type);
    void ShowBackPack(BackPackType type);
    void AddExtraCapacity(int amount);
    void CompletePunch();

    engine::Ref<Player> _player;
    engine::Ref<::ResourceBag> _resourceBag;
    engine::Ref<BackPackController> _backPackController;
    engine::Ref<UpgradableObject> _upgradableObject;
    engine::Tween _scaleUpTween;
    int _baseCapacity = 0;
    bool _restored = false;
};
