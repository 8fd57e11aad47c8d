#pragma once

#include "engine/core/event.h"
#include "engine/core/vector.h"

namespace engine {
class GameObject;
}

// Small interfaces through which components of different areas drive each other. Components
// implement them beside engine::Component; lookups go through GetComponents<IInterface>().

// Switches a component's behaviour on or off (the player's death and revive, tutorials).
class IActivatable {
public:
    virtual ~IActivatable() = default;
    virtual void SetObjectActive(bool value) = 0;
};

// A pooled object resets itself and goes back to its pool of its own kind.
class IDespawnable {
public:
    virtual ~IDespawnable() = default;
    virtual void ResetAndDespawn() = 0;
};

// Called each time the actor that owns the component is set going (spawned, or given its dome area).
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

// Puts one part of an actor or pooled object back to its initial state before it is reused.
class IResetable {
public:
    virtual ~IResetable() = default;
    virtual void ResetObject() = 0;
};

class IKnockbackable {
public:
    virtual ~IKnockbackable() = default;
    virtual void Knockback(engine::Vector3 dir, float knockbackStrength) = 0;
};

class IMovementController {
public:
    virtual ~IMovementController() = default;
    // A collector that moves takes or gives nothing.
    virtual bool IsMoving() const = 0;
};

class IShakable {
public:
    virtual ~IShakable() = default;
    virtual void Shake(engine::Vector3 dir, float strength) = 0;
};

// What an unlock pad opens when it is paid.
class IUnlockable {
public:
    virtual ~IUnlockable() = default;
    virtual void Unlock(bool withAnim) = 0;
};

// The owner of a camera sequence: raises SequenceCompleteCallback when its sequence has ended, which
// lets the game sequence queue start the next one.
class ISequenceable {
public:
    virtual ~ISequenceable() = default;
    engine::Event<> SequenceCompleteCallback;
};

// Everything that takes damage takes it through here.
class IDamagable {
public:
    virtual ~IDamagable() = default;
    virtual float Health() const = 0;
    // `source` is the object that dealt the hit (a weapon passes its holder); it may be null.
    virtual void GetDamage(float amount, engine::GameObject* source, engine::Vector3 hitDirection,
                           engine::Vector3 hitPosition) = 0;
};

class IAimable {
public:
    virtual ~IAimable() = default;
    // The object whose position is aimed at.
    virtual engine::GameObject* TargetPoint() const = 0;
    virtual float Range() const = 0;
    virtual int Priority() const = 0;
    virtual bool IsInRange(engine::Vector3 pos) const = 0;
};

// Settings the developer tools push to a weapon (payload of WeaponPropertyChangeDebug).
class IWeaponDebugProperties {
public:
    virtual ~IWeaponDebugProperties() = default;
};
