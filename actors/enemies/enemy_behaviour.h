/*
 * Declares the components that sense, move and attack for an enemy, and the four states that use
 * them. The states hold no transition rules of their own: EnemyStateCreator wires those between
 * them from the field of view's flags and the attack's completion. Movement and attack controllers
 * only carry out orders, so one state at a time decides what the enemy does. The components that
 * keep leftovers from a life clear them in ResetObject, because the same objects are used again
 * for later spawns.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/physics/layer_mask.h"
#include "engine/routines/routine.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "engine/tween/tween.h"
#include "framework/events/shared_interfaces.h"
#include "framework/statemachine/state_controller.h"

namespace engine {
class Animator;
class NavMeshAgent;
class Rigidbody;
}  // namespace engine
class Enemy;
class PlayerDamageController;
class AnimatorEventTransmitter;
class EnemyAttackController;
class EnemyFieldOfView;

// The player can be hunted: alive and inside this enemy's dome.
bool IsPlayerAvailableFor(const Enemy& enemy);

// Whether the player is within pursue range and within bite range (straight-line distances).
class EnemyFieldOfView : public engine::Component, public IResetable {
public:
    // Both ranges include their limit. At the default of 0 a range is met only when the two
    // positions coincide.
    float detectRange = 0.0f;
    float attackRange = 0.0f;

    static void Describe(engine::Settings<EnemyFieldOfView>& s) {
        s.Field("detectRange", &EnemyFieldOfView::detectRange);
        s.Field("attackRange", &EnemyFieldOfView::attackRange);
    }

    bool IsInPursueRange() const { return _isInPursueRange; }
    bool IsInAttackRange() const { return _isInAttackRange; }
    void ResetObject() override;

    void Awake() override;
    void Update() override;

private:
    engine::Ref<Enemy> _enemy;
    // Written by Update and ResetObject alone; between updates they hold the last measurement.
    bool _isInPursueRange = false;
    bool _isInAttackRange = false;
};

// Walks the enemy over the nav mesh, turns it, and lets weapon hits knock it back for a moment.
class EnemyMovementController : public engine::Component, public IInitializable, public IResetable,
                                public IKnockbackable, public IMovementController {
public:
    // Seconds during which physics, not the agent, moves the enemy.
    static constexpr float kKnockbackDuration = 0.5f;
    static constexpr float kTurnDuration = 0.1f;

    // What blocks the wander probe in WanderEnemyState::ChooseTarget.
    engine::LayerMask movementCheckLayers;
    // Length of each wander probe. Twice this is the search distance for the nav mesh around its
    // end, so 5 searches within 10.
    float wanderDistance = 5.0f;

    static void Describe(engine::Settings<EnemyMovementController>& s);

    engine::LayerMask MovementCheckLayers() const { return movementCheckLayers; }
    float WanderDistance() const { return wanderDistance; }
    bool IsMoving() const override { return _isMoving; }
    bool IsStuck() const { return _isStuck; }
    // The routine handle doubles as the flag: it is filled by Knockback and emptied by
    // EndKnockback.
    bool IsKnockbackRunning() const { return static_cast<bool>(_knockbackWaitingCoroutine); }

    void MoveToPosition(engine::Vector3 position);
    // Call MoveToPosition first; this neither enables the agent nor starts the animation.
    void UpdateMovePosition(engine::Vector3 position);
    void StopMovement();
    // No turn and no callback for a zero direction.
    void RotateToDirection(engine::Vector3 direction, std::function<void()> onComplete);
    void Knockback(engine::Vector3 direction, float strength) override;
    void Initialize() override {}
    void ResetObject() override;

    void Awake() override;
    void Update() override;

private:
    engine::Routine KnockbackWait();
    void EndKnockback();

    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::NavMeshAgent> _agent;
    engine::Ref<engine::Rigidbody> _rigidbody;
    bool _isMoving = false;
    // Anchor of the stuck test. It moves only once the enemy is more than 0.1 away from it.
    engine::Vector3 _lastMovePos;
    float _stuckTimer = 0.0f;
    bool _isStuck = false;
    engine::RoutineHandle _knockbackWaitingCoroutine;
    // Kept so that a newer turn or a reset can kill the one in progress, along with what it would
    // start.
    engine::Tween _rotateTween;
};

// One way of attacking; its completion is what ends an attack.
class EnemyAttackBehaviour : public engine::Component {
public:
    bool IsAttackBehaviourCompleted() const { return isAttackBehaviourCompleted; }
    virtual void ExecuteBehaviour() = 0;
    virtual void StopBehaviour() = 0;

protected:
    // Raised by the concrete attack when it is over. An implementation must lower it when it
    // starts, or the state machine leaves the new attack at once.
    bool isAttackBehaviourCompleted = false;
};

// Stands between the attack state and one exchangeable attack behaviour, so the state needs no
// knowledge of how the attack is done.
class EnemyAttackController : public engine::Component, public IResetable {
public:
    engine::Ref<EnemyAttackBehaviour> enemyAttackBehaviour;
    // When false, AttackEnemyState leaves the rotation alone and the enemy attacks in the
    // direction it already faces.
    bool rotateWhileAttacking = true;

    static void Describe(engine::Settings<EnemyAttackController>& s) {
        s.Field("enemyAttackBehaviour", &EnemyAttackController::enemyAttackBehaviour);
        s.Field("rotateWhileAttacking", &EnemyAttackController::rotateWhileAttacking);
    }

    // A missing behaviour counts as not completed.
    bool IsAttackCompleted() const { return enemyAttackBehaviour && enemyAttackBehaviour->IsAttackBehaviourCompleted(); }
    bool RotateWhileAttacking() const { return rotateWhileAttacking; }
    void StartAttacking();
    void StopAttacking();
    void ResetObject() override;
};

// A bite timed by the attack animation: "Attack" hurts the player when still in reach,
// "AttackCompleted" ends the attack.
class SimpleMeleeHitWithoutWeapon : public EnemyAttackBehaviour {
public:
    // Dealt once per "Attack" event, so a clip with two such events can hurt twice in one attack.
    float damage = 10.0f;

    static void Describe(engine::Settings<SimpleMeleeHitWithoutWeapon>& s) {
        s.Field("damage", &SimpleMeleeHitWithoutWeapon::damage);
    }

    void ExecuteBehaviour() override;
    void StopBehaviour() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAnimationEvent(std::string id);

    engine::Ref<Enemy> _enemy;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<AnimatorEventTransmitter> _relay;
    engine::Ref<EnemyAttackController> _attackController;
    engine::Ref<EnemyFieldOfView> _fieldOfView;
};

// Builds the enemy's behaviour once and starts it in Idle at every spawn.
class EnemyStateCreator : public engine::Component, public IInitializable {
public:
    static void Describe(engine::Settings<EnemyStateCreator>&) {}

    // Needs the enemy's parts on it or its children. If one is lacking it logs an error and
    // changes no state.
    void Initialize() override;
    Brindle::StateMachine::StateController* StateController() const { return _enemyStateController.get(); }

private:
    void BuildStates();

    engine::Ref<Enemy> _enemy;
    engine::Ref<Brindle::StateMachine::StateController> _enemyStateController;
    engine::Ref<EnemyFieldOfView> _enemyFieldOfView;
    engine::Ref<EnemyAttackController> _enemyAttackController;
    engine::Ref<PlayerDamageController> _playerDamageController;
    // Guards against adding the same states and transitions again when the pooled enemy is spawned
    // anew.
    bool _built = false;
};

// Does nothing itself; it is where the machine starts and where it chooses between wandering,
// pursuing and attacking.
class IdleEnemyState : public Brindle::StateMachine::IState {
public:
    std::string StateID() const override { return "Idle"; }
    void OnEnter() override {}
    void UpdateState() override {}
    void FixedUpdateState() override {}
    void OnExit() override {}
};

// Strolls from target to target with a long pause after a run of arrivals. It serves whenever the
// player is out of range or cannot be hunted.
class WanderEnemyState : public Brindle::StateMachine::IState {
public:
    static constexpr int kArrivalsBeforePause = 10;
    // Close enough to count as arrived, so the walk need not end exactly on the target.
    static constexpr float kArrivalDistance = 0.25f;

    explicit WanderEnemyState(Enemy* enemy);
    std::string StateID() const override { return "Wander"; }
    void OnEnter() override;
    void UpdateState() override;
    void FixedUpdateState() override {}
    void OnExit() override;

    // The probe walk: the first of ten directions (forward turned by 0, 20, ... 180 degrees) that is
    // clear and stays inside the dome, snapped to the nav mesh; the own position when none is.
    engine::Vector3 ChooseTarget() const;
    float WaitingTime() const { return _waitingTime; }
    bool IsWaiting() const { return _isWaiting; }
    engine::Vector3 Target() const { return _lastPos; }

private:
    void RequestNewTarget();

    engine::Ref<Enemy> _enemy;
    // Fetched once in the constructor, from the same object that carries the Enemy.
    engine::Ref<EnemyMovementController> _enemyMovementController;
    engine::Vector3 _lastPos;
    bool _isArrivedToWanderPosition = false;
    int _arriveCounter = 0;
    bool _isWaiting = false;
    // Length of a pause, drawn on entry; _waitingTimer below counts up to it.
    float _waitingTime = 0.0f;
    float _waitingTimer = 0.0f;
    // True from the request for a target until the turn's callback has chosen one.
    bool _isRandPosSearching = false;
};

// Follows the player by renewing the goal on each update; the transitions decide when to give up
// or attack.
class PursuePlayerEnemyState : public Brindle::StateMachine::IState {
public:
    explicit PursuePlayerEnemyState(Enemy* enemy);
    std::string StateID() const override { return "PursuePlayer"; }
    void OnEnter() override;
    void UpdateState() override;
    void FixedUpdateState() override {}
    void OnExit() override;

private:
    engine::Ref<Enemy> _enemy;
    engine::Ref<EnemyMovementController> _enemyMovementController;
};

// Starts the attack on entry, turns towards the player while it plays and stops it on exit. It
// deals no damage itself.
class AttackEnemyState : public Brindle::StateMachine::IState {
public:
    AttackEnemyState(Enemy* enemy, EnemyAttackController* attackController);
    std::string StateID() const override { return "Attack"; }
    void OnEnter() override;
    void UpdateState() override;
    void FixedUpdateState() override {}
    void OnExit() override;

private:
    engine::Ref<Enemy> _enemy;
    engine::Ref<EnemyAttackController> _enemyAttackController;
};
