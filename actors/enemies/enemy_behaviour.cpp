/*
 * Runs an enemy's behaviour as a loop from sensing to state to action. EnemyFieldOfView measures
 * the distance to the player each frame, and the transitions built by EnemyStateCreator read its
 * two range flags together with IsPlayerAvailableFor. The active state then orders
 * EnemyMovementController or EnemyAttackController about, and animation events come back through
 * SimpleMeleeHitWithoutWeapon to hurt the player and to end the attack. Idle is the crossroads:
 * both pursuit and attack lead back to it. The enemy must be bound to its player and dome area
 * before hunting can start, since without them the player counts as unavailable and the enemy only
 * wanders.
 */
#include "actors/enemies/enemy_behaviour.h"

#include <cmath>
#include <optional>

#include "actors/combat/animator_event_transmitter.h"
#include "actors/enemies/enemy.h"
#include "actors/player/player.h"
#include "actors/player/player_damage_controller.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/quaternion.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "world/dome/dome.h"
#include "world/dome/dome_area.h"

// Only the concrete components are registered. EnemyAttackBehaviour is abstract, and the four
// states are plain objects made in BuildStates.
ENGINE_REGISTER_COMPONENT(EnemyFieldOfView);
ENGINE_REGISTER_COMPONENT(EnemyMovementController);
ENGINE_REGISTER_COMPONENT(EnemyAttackController);
ENGINE_REGISTER_COMPONENT(SimpleMeleeHitWithoutWeapon);
ENGINE_REGISTER_COMPONENT(EnemyStateCreator);

using engine::Quaternion;
using engine::Vector3;

namespace EnemyStaticHashes {
// Hashed at compile time, so setting a parameter each time costs no string work. The texts must
// match the parameter names in the animator controller.
constexpr int Move = engine::Animator::StringToHash("move");
constexpr int Attack = engine::Animator::StringToHash("attack");
}  // namespace EnemyStaticHashes

namespace {
// Does nothing without an animator or a controller on it, so callers can pass whatever their
// lookup gave.
void SetAnimatorBool(engine::Animator* animator, int id, bool value) {
    if (animator && animator->hasController()) animator->SetBool(id, value);
}

// The turn about the vertical of a look along `dir`; nothing for a direction without a flat part.
std::optional<Quaternion> YawAlong(Vector3 dir) {
    // Dropping the height keeps the enemy upright: (3, 5, 4) becomes (3, 0, 4) and then the unit
    // direction (0.6, 0, 0.8).
    Vector3 flat(dir.x, 0.0f, dir.z);
    // The limit is on the squared length, so it means a flat part shorter than 0.00001. A target
    // straight overhead ends here, and callers keep the rotation they have.
    if (flat.sqrMagnitude() < 1e-10f) return std::nullopt;
    return Quaternion::LookRotation(flat.normalized());
}

// Looked up anew on each call, so the answer follows the player the enemy is bound to at that
// moment.
PlayerDamageController* PlayerHealthOf(const Enemy& enemy) {
    Player* player = enemy.GetPlayer();
    return player ? player->GetComponent<PlayerDamageController>() : nullptr;
}
}  // namespace

// Every missing link counts as unavailable: no player, no health component, no dome area or no
// dome. The transitions use this both to start a hunt and to break off a pursuit.
bool IsPlayerAvailableFor(const Enemy& enemy) {
    PlayerDamageController* health = PlayerHealthOf(enemy);
    if (!health || health->IsDead()) return false;
    DomeArea* area = enemy.GetDomeArea();
    Dome* dome = area ? area->GetDome() : nullptr;
    return dome && dome->IsPlayerInsideDome();
}

// ---- EnemyFieldOfView ----

void EnemyFieldOfView::Awake() { _enemy = GetComponent<Enemy>(); }

// Clears what the last life left behind, so a reused enemy does not start out believing the player
// is near. Update also calls it when there is no active player to measure.
void EnemyFieldOfView::ResetObject() {
    _isInPursueRange = false;
    _isInAttackRange = false;
}

void EnemyFieldOfView::Update() {
    Player* player = _enemy ? _enemy->GetPlayer() : nullptr;
    if (!player || !player->gameObject()->activeInHierarchy()) {
        ResetObject();
        return;
    }
    // With detectRange 10 and attackRange 2, a player 6 away sets only the pursue flag, and one
    // 1.5 away sets both. That is why the pursue transitions also ask for "not in attack range".
    // The limits themselves count as inside.
    const float d = Vector3::Distance(transform()->position(), player->transform()->position());
    _isInPursueRange = d <= detectRange;
    _isInAttackRange = d <= attackRange;
}

// ---- EnemyMovementController ----

void EnemyMovementController::Describe(engine::Settings<EnemyMovementController>& s) {
    s.Field("movementCheckLayers", &EnemyMovementController::movementCheckLayers);
    s.Field("wanderDistance", &EnemyMovementController::wanderDistance);
}

void EnemyMovementController::Awake() {
    _animator = GetComponentInChildren<engine::Animator>(true);
    _agent = GetComponent<engine::NavMeshAgent>();
    _rigidbody = GetComponent<engine::Rigidbody>();
    // The agent stays off until MoveToPosition or the end of a knockback turns it on.
    if (auto* agent = _agent.get()) agent->SetEnabled(false);
}

// Starts a walk: stuck tracking begins afresh from here, the agent is switched on if need be, and
// the walk animation goes on. Without an agent on the mesh no walk starts and the animation is
// left alone.
void EnemyMovementController::MoveToPosition(Vector3 position) {
    _lastMovePos = transform()->position();
    _stuckTimer = 0.0f;
    _isStuck = false;
    engine::NavMeshAgent* agent = _agent.get();
    if (!agent) return;
    if (!agent->enabled()) agent->SetEnabled(true);
    if (agent->isOnNavMesh()) {
        agent->SetDestination(position);
        SetAnimatorBool(_animator.get(), EnemyStaticHashes::Move, true);
        _isMoving = true;
    }
}

// Shifts the goal of a walk already begun. It leaves the animation, the agent's enabled state and
// the stuck timer alone, so it can run each frame without restarting the stuck count.
void EnemyMovementController::UpdateMovePosition(Vector3 position) {
    if (auto* agent = _agent.get(); agent && agent->isOnNavMesh()) agent->SetDestination(position);
}

void EnemyMovementController::StopMovement() {
    // The enemy is halted by making its own position the goal, which leaves the agent enabled for
    // the next walk. The flags below are cleared even when there is no agent.
    if (auto* agent = _agent.get(); agent && agent->isOnNavMesh()) agent->SetDestination(transform()->position());
    SetAnimatorBool(_animator.get(), EnemyStaticHashes::Move, false);
    _isMoving = false;
    _stuckTimer = 0.0f;
    _isStuck = false;
}

void EnemyMovementController::Update() {
    // Kept for whoever wants it: nothing acts on a stuck enemy yet.
    if (!_isMoving) return;
    const Vector3 here = transform()->position();
    // Measured from the last anchor point, not from the previous frame, so slow but steady walking
    // still counts. At 0.2 units a second the enemy leaves the 0.1 circle after about half a
    // second and the timer restarts; at 0.05 it is still inside after one second and counts as
    // stuck.
    if (Vector3::Distance(here, _lastMovePos) <= 0.1f) {
        _stuckTimer += engine::Time::deltaTime();
        if (_stuckTimer >= 1.0f) {
            _stuckTimer = 0.0f;
            // Stays set until MoveToPosition or StopMovement clears it.
            _isStuck = true;
        }
    } else {
        _stuckTimer = 0.0f;
        _lastMovePos = here;
    }
}

void EnemyMovementController::RotateToDirection(Vector3 direction, std::function<void()> onComplete) {
    if (direction.sqrMagnitude() < 1e-10f) return;
    std::optional<Quaternion> yaw = YawAlong(direction);
    // A direction straight up passes the length test above but has no yaw, so it ends here too.
    // Both exits come before the Kill, so a turn already under way goes on.
    if (!yaw) return;
    // One turn at a time: two tweens on the same transform would fight over its rotation.
    _rotateTween.Kill();
    _rotateTween = engine::Tween::Rotate(transform(), *yaw, kTurnDuration).SetEase(engine::Ease::Linear);
    if (onComplete) _rotateTween.OnComplete(std::move(onComplete), this);
}

void EnemyMovementController::Knockback(Vector3 direction, float strength) {
    // Hits that land during a knockback add no push, so quick fire cannot pile up speed or
    // lengthen the wait.
    if (_knockbackWaitingCoroutine) return;
    // The agent must let go of the transform and the body must stop being kinematic before the
    // push, because a kinematic body does not respond to forces.
    if (auto* agent = _agent.get()) agent->SetEnabled(false);
    if (auto* body = _rigidbody.get()) {
        body->SetIsKinematic(false);
        // The height is dropped so the enemy slides along the ground. Direction (0.6, 0.5, 0.8)
        // with strength 5 gives a speed change of (3, 0, 4), whatever the body's mass.
        body->AddForce(Vector3(direction.x * strength, 0.0f, direction.z * strength), engine::ForceMode::VelocityChange);
    }
    if (gameObject()->activeInHierarchy()) _knockbackWaitingCoroutine = StartRoutine(KnockbackWait());
}

engine::Routine EnemyMovementController::KnockbackWait() {
    co_await engine::Seconds(kKnockbackDuration);
    EndKnockback();
}

// Undoes Knockback: the body is kinematic and still again and the agent steers. Shared by the
// routine and by ResetObject, which needs it when the wait is cut short.
void EnemyMovementController::EndKnockback() {
    if (auto* body = _rigidbody.get()) {
        body->SetIsKinematic(true);
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
    }
    if (auto* agent = _agent.get()) agent->SetEnabled(true);
    // The handle is also the "knockback running" flag, so emptying it is what lets the next hit
    // push again.
    _knockbackWaitingCoroutine = {};
}

void EnemyMovementController::ResetObject() {
    // A stopped routine never reaches its own EndKnockback, so it is called here; otherwise the
    // enemy would go to its pool with a loose body and its agent off.
    if (_knockbackWaitingCoroutine) {
        StopRoutine(_knockbackWaitingCoroutine);
        EndKnockback();
    }
    // A turn finishing after the enemy went back to its pool must not set it walking.
    _rotateTween.Kill();
    // Comes after EndKnockback has switched the agent back on, so an old goal can still be
    // overwritten.
    StopMovement();
}

// ---- EnemyAttackController ----

void EnemyAttackController::StartAttacking() {
    // Without a behaviour assigned, starting and stopping do nothing.
    if (auto* behaviour = enemyAttackBehaviour.get()) behaviour->ExecuteBehaviour();
}

void EnemyAttackController::StopAttacking() {
    if (auto* behaviour = enemyAttackBehaviour.get()) behaviour->StopBehaviour();
}

// Drops the attack animation and the completed flag, so neither carries over into the next spawn.
void EnemyAttackController::ResetObject() { StopAttacking(); }

// ---- SimpleMeleeHitWithoutWeapon ----

void SimpleMeleeHitWithoutWeapon::Awake() {
    _enemy = GetComponentInParent<Enemy>(true);
    // The search starts at the enemy's root, so the animator, relay, controller and field of view
    // may sit on other children than this one. With no enemy above, it starts at this object.
    engine::Component* root = _enemy ? static_cast<engine::Component*>(_enemy.get()) : this;
    _animator = root->GetComponentInChildren<engine::Animator>(true);
    _relay = root->GetComponentInChildren<AnimatorEventTransmitter>(true);
    _attackController = root->GetComponentInChildren<EnemyAttackController>(true);
    _fieldOfView = root->GetComponentInChildren<EnemyFieldOfView>(true);
}

// Listening lasts only while the component is enabled. OnDisable removes the same pair, so an
// object switched off and on again hears each event once.
void SimpleMeleeHitWithoutWeapon::OnEnable() {
    if (auto* relay = _relay.get()) relay->AnimationEventTriggered.Add(this, &SimpleMeleeHitWithoutWeapon::OnAnimationEvent);
}

void SimpleMeleeHitWithoutWeapon::OnDisable() {
    if (auto* relay = _relay.get())
        relay->AnimationEventTriggered.Remove(this, &SimpleMeleeHitWithoutWeapon::OnAnimationEvent);
}

void SimpleMeleeHitWithoutWeapon::ExecuteBehaviour() {
    // Must be lowered before the attack plays: a flag left from an earlier attack would let the
    // attack-to-idle transition fire at once.
    isAttackBehaviourCompleted = false;
    SetAnimatorBool(_animator.get(), EnemyStaticHashes::Attack, true);
}

void SimpleMeleeHitWithoutWeapon::StopBehaviour() {
    SetAnimatorBool(_animator.get(), EnemyStaticHashes::Attack, false);
    isAttackBehaviourCompleted = false;
}

void SimpleMeleeHitWithoutWeapon::OnAnimationEvent(std::string id) {
    if (id == "Attack") {
        // Range is checked again at the moment of the bite, not only when the attack began. A
        // player who stepped back during the swing takes no damage, while the attack still runs on
        // to its "AttackCompleted" event.
        if (!_fieldOfView || !_fieldOfView->IsInAttackRange() || !_enemy) return;
        PlayerDamageController* health = PlayerHealthOf(*_enemy);
        if (!health) return;
        // The hit is reported from the controller's transform, the same one AttackEnemyState turns
        // towards the player, so its forward serves as the hit direction.
        engine::Transform* t = _attackController ? _attackController->transform() : transform();
        health->GetDamage(damage, t->gameObject(), t->forward(), t->position());
    } else if (id == "AttackCompleted") {
        isAttackBehaviourCompleted = true;
    }
}

// ---- EnemyStateCreator ----

void EnemyStateCreator::Initialize() {
    // Parts are looked up only while missing, so later spawns of the same pooled object skip the
    // search.
    if (!_enemy) _enemy = GetComponent<Enemy>();
    if (!_enemyStateController) _enemyStateController = GetComponent<Brindle::StateMachine::StateController>();
    if (!_enemyFieldOfView) _enemyFieldOfView = GetComponentInChildren<EnemyFieldOfView>(true);
    if (!_enemyAttackController) _enemyAttackController = GetComponentInChildren<EnemyAttackController>(true);
    _playerDamageController = _enemy ? PlayerHealthOf(*_enemy) : nullptr;
    // Leaves before BuildStates, so _built stays false and a later spawn tries again.
    if (!_enemy || !_enemyStateController || !_enemyFieldOfView || !_enemyAttackController) {
        engine::Log::Error("Enemy '{}' lacks a part of its behaviour (enemy, state controller, field of view or "
                           "attack controller): it stands still",
                           name());
        return;
    }
    if (!_built) BuildStates();
    // Runs at every spawn, also when the states already exist, so a reused enemy does not resume
    // the state it died in. The text must equal IdleEnemyState's StateID.
    _enemyStateController->ChangeState(_enemyStateController->GetStateByID("Idle"));
}

void EnemyStateCreator::BuildStates() {
    _built = true;
    Enemy* enemy = _enemy.get();
    auto idle = std::make_shared<IdleEnemyState>();
    auto wander = std::make_shared<WanderEnemyState>(enemy);
    auto pursue = std::make_shared<PursuePlayerEnemyState>(enemy);
    auto attack = std::make_shared<AttackEnemyState>(enemy, _enemyAttackController.get());

    // The conditions below hold their own copies of these references and test them before use, so
    // a part that is gone reads as false.
    engine::Ref<EnemyFieldOfView> fov = _enemyFieldOfView;
    engine::Ref<EnemyAttackController> attacker = _enemyAttackController;
    engine::Ref<Enemy> self = _enemy;
    auto P = [self] { return self && IsPlayerAvailableFor(*self); };
    auto inPursue = [fov] { return fov && fov->IsInPursueRange(); };
    auto inAttack = [fov] { return fov && fov->IsInAttackRange(); };

    auto* machine = _enemyStateController.get();
    machine->SetStates({idle, wander, pursue, attack});
    // The three ways out of Idle cover every case and never overlap. With no available player it
    // is wander; otherwise attack when in attack range, pursue when only in pursue range, and
    // wander when in neither.
    machine->AddTransition(idle, wander, [=] { return (!inPursue() && !inAttack()) || !P(); });
    machine->AddTransition(idle, pursue, [=] { return inPursue() && !inAttack() && P(); });
    machine->AddTransition(idle, attack, [=] { return inAttack() && P(); });
    machine->AddTransition(wander, pursue, [=] { return inPursue() && !inAttack() && P(); });
    machine->AddTransition(wander, attack, [=] { return inAttack() && P(); });
    // Losing the player goes through Idle, which then picks wander by its own rule.
    machine->AddTransition(pursue, idle, [=] { return !inPursue() || !P(); });
    machine->AddTransition(pursue, attack, [=] { return inAttack() && P(); });
    // Completion is the only way out of an attack, so one that has begun plays out even if the
    // player runs off or dies. If the player is still in reach, Idle leads straight into the next
    // attack.
    machine->AddTransition(attack, idle, [attacker] { return attacker && attacker->IsAttackCompleted(); });
    machine->SetInitialState(idle);
}

// ---- WanderEnemyState ----

WanderEnemyState::WanderEnemyState(Enemy* enemy)
    : _enemy(enemy), _enemyMovementController(enemy ? enemy->GetComponent<EnemyMovementController>() : nullptr) {}

void WanderEnemyState::OnEnter() {
    _isArrivedToWanderPosition = false;
    _arriveCounter = 0;
    // Drawn once on entry, so every pause within one stay in this state has the same length, from
    // 5 to 15 seconds.
    _waitingTime = engine::Random::Range(5.0f, 15.0f);
    RequestNewTarget();
}

void WanderEnemyState::RequestNewTarget() {
    Enemy* enemy = _enemy.get();
    EnemyMovementController* movement = _enemyMovementController.get();
    if (!enemy || !movement) return;
    // Holds UpdateState back until the turn is done and a target chosen; without it the arrival
    // test would run against the previous target.
    _isRandPosSearching = true;
    // Each new leg starts with a turn of 30 degrees to one side or the other, so the path winds
    // instead of running straight.
    const float angle = engine::Random::Range(0, 2) == 0 ? 30.0f : -30.0f;
    const Vector3 dir = Quaternion::AngleAxis(angle, Vector3::up()) * enemy->transform()->forward();
    // Captured by reference to the state, which lives as long as the enemy's machine.
    movement->RotateToDirection(dir, [this] {
        EnemyMovementController* mover = _enemyMovementController.get();
        if (!mover) return;
        // Chosen only after the turn, so the first probe looks along the new heading.
        _lastPos = ChooseTarget();
        _isRandPosSearching = false;
        mover->MoveToPosition(_lastPos);
    });
}

Vector3 WanderEnemyState::ChooseTarget() const {
    Enemy* enemy = _enemy.get();
    EnemyMovementController* movement = _enemyMovementController.get();
    if (!enemy || !movement) return Vector3::zero();
    const Vector3 origin = enemy->transform()->position();
    const Vector3 forward = enemy->transform()->forward();
    const float distance = movement->WanderDistance();
    DomeArea* area = enemy->GetDomeArea();
    Dome* dome = area ? area->GetDome() : nullptr;
    for (int step = 0; step <= 9; ++step) {
        const Vector3 dir = Quaternion::AngleAxis(20.0f * static_cast<float>(step), Vector3::up()) * forward;
        // Sweeps a ball of the enemy's own radius, so a gap too narrow for its body counts as
        // blocked.
        if (engine::Physics::SphereCast(origin, enemy->EnemyRadius(), dir, distance, movement->MovementCheckLayers(),
                                        engine::Triggers::UseGlobal, enemy->gameObject()))
            continue;
        const Vector3 end = origin + dir * distance;
        // Without a dome every direction is refused and the enemy stays where it is. The radius is
        // passed along so that the body, not just its centre, is tested.
        if (!dome || !dome->IsInsideDome(end, enemy->EnemyRadius())) continue;
        // No mesh near the clear point: stay, as when every probe fails.
        return engine::NavMesh::SamplePosition(end, 2.0f * distance).value_or(origin);
    }
    // Staying put does not hang the walk: the distance to the target is then 0, so UpdateState
    // counts an arrival and asks for another turn.
    return origin;
}

// Handles one phase per call, in this order: turning, pausing, having arrived, walking. An arrival
// is noted in one update and acted on in the next.
void WanderEnemyState::UpdateState() {
    Enemy* enemy = _enemy.get();
    if (!enemy || _isRandPosSearching) return;
    if (_isWaiting) {
        _waitingTimer += engine::Time::deltaTime();
        if (_waitingTimer >= _waitingTime) {
            _waitingTimer = 0.0f;
            _isWaiting = false;
        }
        return;
    }
    if (_isArrivedToWanderPosition) {
        ++_arriveCounter;
        // Arrivals one to nine each lead to a new target; the tenth sets the count back to 0 and
        // starts the pause. The arrived flag stays up meanwhile, so the first update after the
        // pause asks for the next target.
        if (_arriveCounter >= kArrivalsBeforePause) {
            _arriveCounter = 0;
            _isWaiting = true;
            if (auto* movement = _enemyMovementController.get()) movement->StopMovement();
            return;
        }
        _isArrivedToWanderPosition = false;
        RequestNewTarget();
        return;
    }
    if (Vector3::Distance(enemy->transform()->position(), _lastPos) <= kArrivalDistance)
        _isArrivedToWanderPosition = true;
}

// Clears the walk's progress and halts the enemy, so the next state does not inherit a wander
// target.
void WanderEnemyState::OnExit() {
    _isArrivedToWanderPosition = false;
    _arriveCounter = 0;
    _isWaiting = false;
    if (auto* movement = _enemyMovementController.get()) movement->StopMovement();
}

// ---- PursuePlayerEnemyState ----

PursuePlayerEnemyState::PursuePlayerEnemyState(Enemy* enemy)
    : _enemy(enemy), _enemyMovementController(enemy ? enemy->GetComponent<EnemyMovementController>() : nullptr) {}

void PursuePlayerEnemyState::OnEnter() {
    Player* player = _enemy ? _enemy->GetPlayer() : nullptr;
    // MoveToPosition is called once here because it enables the agent and starts the walk
    // animation; UpdateState then only moves the goal.
    if (player && _enemyMovementController) _enemyMovementController->MoveToPosition(player->transform()->position());
}

void PursuePlayerEnemyState::UpdateState() {
    Player* player = _enemy ? _enemy->GetPlayer() : nullptr;
    if (player && _enemyMovementController)
        _enemyMovementController->UpdateMovePosition(player->transform()->position());
}

void PursuePlayerEnemyState::OnExit() {
    // Also ends the walk animation, which would otherwise play on into the attack.
    if (_enemyMovementController) _enemyMovementController->StopMovement();
}

// ---- AttackEnemyState ----

AttackEnemyState::AttackEnemyState(Enemy* enemy, EnemyAttackController* attackController)
    : _enemy(enemy), _enemyAttackController(attackController) {}

void AttackEnemyState::OnEnter() {
    if (_enemyAttackController) _enemyAttackController->StartAttacking();
}

void AttackEnemyState::UpdateState() {
    EnemyAttackController* attacker = _enemyAttackController.get();
    Player* player = _enemy ? _enemy->GetPlayer() : nullptr;
    if (!attacker || !player || !attacker->RotateWhileAttacking()) return;
    engine::Transform* t = attacker->transform();
    // Only the flat direction counts, so a player standing higher or lower does not tilt the
    // enemy.
    std::optional<Quaternion> yaw = YawAlong(player->transform()->position() - t->position());
    if (!yaw) return;
    // Closes a share of the remaining angle on each call, so the turn is quick at first and eases
    // in. With a fixed step of 0.02 seconds the share is 0.4: 90 degrees off becomes 54, then
    // 32.4.
    t->SetRotation(Quaternion::Slerp(t->rotation(), *yaw, engine::Time::fixedDeltaTime() * 20.0f));
}

void AttackEnemyState::OnExit() {
    // Lowers the attack animation and the completed flag together.
    if (_enemyAttackController) _enemyAttackController->StopAttacking();
}
