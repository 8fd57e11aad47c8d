#pragma once

#include <string>
#include <vector>

#include "actors/aiming/aim_controller.h"
#include "actors/aiming/aimable.h"
#include "actors/combat/field_of_view.h"
#include "actors/weapons/weapon_controller.h"
#include "actors/weapons/weapon.h"
#include "engine/core/component.h"
#include "engine/core/vector.h"
#include "engine/testing/engine_fixture.h"
#include "framework/events/shared_interfaces.h"
#include "framework/pool/pool_manager.h"


namespace engine {
class Animator;
}

namespace combat::testing {

// The layer the fixture targets stand on.
inline constexpr int kTargetLayer = 8;
inline constexpr int kTargetMask = 1 << kTargetLayer;

// A target that takes damage, knockback and shakes and writes them down.
class DummyTarget : public engine::Component, public IDamagable, public IKnockbackable, public IShakable {
public:
    struct Hit {
        float amount;
        engine::GameObject* source;
        engine::Vector3 direction;
        engine::Vector3 position;
    };
    float health = 100.0f;
    std::vector<Hit> hits;
    std::vector<std::pair<engine::Vector3, float>> knockbacks;
    std::vector<std::pair<engine::Vector3, float>> shakes;

    float Health() const override { return health; }
    void GetDamage(float amount, engine::GameObject* source, engine::Vector3 hitDirection,
                   engine::Vector3 hitPosition) override {
        health -= amount;
        hits.push_back({amount, source, hitDirection, hitPosition});
    }
    void Knockback(engine::Vector3 dir, float strength) override { knockbacks.emplace_back(dir, strength); }
    void Shake(engine::Vector3 dir, float strength) override { shakes.emplace_back(dir, strength); }

    float TotalDamage() const {
        float sum = 0.0f;
        for (const Hit& h : hits) sum += h.amount;
        return sum;
    }
};

// A weapon that writes down what its controller tells it.
class RecordingWeapon : public Weapon {
public:
    struct Call {
        std::string what;  // "Attack", "StopAttack", "InitializeWeapon"
        engine::GameObject* target = nullptr;
        bool isFirstAttack = false;
    };
    std::vector<Call> calls;

    void InitializeWeapon(engine::GameObject* holder) override {
        Weapon::InitializeWeapon(holder);
        calls.push_back({"InitializeWeapon", holder, false});
    }
    void Attack(engine::GameObject* target, engine::Vector3, bool isFirstAttack) override {
        calls.push_back({"Attack", target, isFirstAttack});
    }
    void StopAttack() override { calls.push_back({"StopAttack", nullptr, false}); }

    int Count(const std::string& what) const {
        int n = 0;
        for (const Call& c : calls) n += c.what == what ? 1 : 0;
        return n;
    }
};

// A movement controller whose moving flag the test sets.
class FakeMovement : public engine::Component, public IMovementController {
public:
    bool moving = false;
    bool IsMoving() const override { return moving; }
};

struct TargetOptions {
    float radius = 0.5f;
    bool damagable = true;
    // Below 0: no Aimable.
    float aimRange = 100.0f;
    int priority = 0;
    int layer = kTargetLayer;
};

// A sphere collider on the target layer, with a DummyTarget and an Aimable as asked.
engine::GameObject* MakeTarget(const std::string& name, engine::Vector3 position, TargetOptions options = {});
DummyTarget* DummyOf(engine::GameObject* target);

// An actor as the player carries its combat parts: a field of view, an aim controller and a weapon
// controller on one object at the origin facing +z, weapons under its "Weapons" child. Made inactive:
// add weapons (and a FakeMovement) first, then Activate.
struct Holder {
    engine::GameObject* go = nullptr;
    FieldOfView* fov = nullptr;
    AimController* aim = nullptr;
    WeaponController* controller = nullptr;
    engine::Transform* weapons = nullptr;

    template <class W>
    W* AddWeapon(::WeaponId id, const std::string& name) {
        engine::GameObject* w = engine::GameObject::Create(name, weapons);
        W* weapon = w->AddComponent<W>();
        weapon->weaponId = id;
        return weapon;
    }
    void Activate() { go->SetActive(true); }
};
Holder MakeHolder(float viewRadius = 10.0f);

// A body animator: the trigger "attack" plays "Shoot" (0.1 s, its "Attack" event at 0.05 s, counted in
// "ShotsPlayed" on the same object); the bool "meleeAttack"; a layer "Aim" that starts at weight 0.
// Under `parent`, with an event relay unless told otherwise.
engine::Animator* AddBodyAnimator(engine::Transform* parent, bool withRelay = true);

// Counts the "Attack" events an animator's clips send.
class ShotCounter : public engine::Component {
public:
    int shots = 0;
    void OnMessage(const std::string& m) override { shots += m == "Attack" ? 1 : 0; }
};

// On a pooled template: every copy writes itself down when it is taken out.
class SpawnLog : public engine::Component {
public:
    struct Entry {
        engine::Ref<engine::GameObject> object;
        float time;
    };
    static std::vector<Entry>& Entries();
    void OnEnable() override;
};

// An inactive pellet prototype for the pool LaserShotgunBullet: a kinematic body flown by physics, a
// range limit, a sphere probe on `hitMask` with the impact effect ShotgunBulletImpactParticle, damage
// and knockback behaviours, and a SpawnLog.
engine::GameObject* MakePelletTemplate(int hitMask);

// A pool manager with one pool per (kind, template) given; the templates are inactive prototypes.
Brindle::PoolManager::PoolManager* MakePools(
    const std::vector<std::pair<Brindle::PoolManager::Pools::Types, engine::GameObject*>>& pools, int copies = 4);

bool Near(engine::Vector3 a, engine::Vector3 b, float eps = 1e-3f);

}  // namespace combat::testing
