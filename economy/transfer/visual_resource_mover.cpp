/*
 * Flies pooled pickups about as pure show. In the cloud, Initialize spawns and scatters them,
 * OnScatterDone turns homing on, Update pulls them to the collector, and Finish runs the caller's
 * action before handing everything back to the pools. The row sender is a routine that launches
 * one visual per wait, guarded by an active flag so runs cannot overlap.
 */
#include "economy/transfer/visual_resource_mover.h"

#include "economy/transfer/resource_gather_movement.h"
#include "economy/transfer/resource_visuals.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/tween/tween.h"
#include "framework/pool/pool_manager.h"
#include "framework/utility/utility.h"

ENGINE_REGISTER_COMPONENT(VisualResourceMover);
ENGINE_REGISTER_COMPONENT(MultiResourceMovementController);

namespace {
constexpr float kArrivalDistance = 0.2f;
constexpr float kScatterDuration = 0.5f;
}  // namespace

void VisualResourceMover::Initialize(engine::GameObject* collector, ResourceType resourceType, int count,
                                     std::function<void()> onMovementCompleted) {
    _collector = collector;
    // Lets Update tell a collector destroyed in flight, which completes the run, from none given,
    // which does not.
    _hadCollector = collector != nullptr;
    _movementCompletedCallback = std::move(onMovementCompleted);
    _canMove = false;
    const int n = count == 0 ? amount : count;
    const engine::Vector3 origin = transform()->position();
    _scattering = 0;
    for (int i = 0; i < n; ++i) {
        engine::GameObject* visual = ResourceVisuals::Spawn(resourceType, origin);
        // A failed spawn is left out of both the list and the scatter count, so it cannot hold up
        // completion. If none spawn, the action runs before Initialize returns.
        if (!visual) continue;
        _createdResources.emplace_back(visual);
        const engine::Vector3 to = Utility::GetUpDirectionWithNoise(origin, radius, 2.0f);
        ++_scattering;
        engine::Tween::Move(visual->transform(), to, kScatterDuration)
            .SetEase(engine::Ease::InOutSine)
            .OnComplete(this, &VisualResourceMover::OnScatterDone);
    }
    // Nothing to show: the reward is still booked.
    if (_scattering == 0) Finish();
}

void VisualResourceMover::OnScatterDone() {
    if (_scattering > 0) --_scattering;
    // Homing starts with the first pickup whose scatter ended; the rest join as they land.
    _canMove = true;
}

void VisualResourceMover::Update() {
    if (!_canMove) return;
    engine::GameObject* collector = _collector.get();
    if (!collector) {
        // The collector went away (a planet change): the reward is still the caller's to book.
        if (_hadCollector) Finish();
        return;
    }
    const engine::Vector3 target = collector->transform()->position() + engine::Vector3::up();
    const float step = moveSpeed * engine::Time::deltaTime();
    // Pickups still scattering block completion, even when the others have all arrived.
    bool allArrived = _scattering == 0;
    for (auto& ref : _createdResources) {
        engine::GameObject* visual = ref.get();
        // A pickup destroyed elsewhere counts as arrived.
        if (!visual) continue;
        engine::Transform* t = visual->transform();
        // At 0.02 s a frame and speed 15 the step is 0.3: a pickup 0.45 away ends 0.15 away,
        // inside the 0.2 limit.
        t->SetPosition(engine::Vector3::MoveTowards(t->position(), target, step));
        if (engine::Vector3::Distance(t->position(), target) > kArrivalDistance) allArrived = false;
    }
    if (allArrived) Finish();
}

void VisualResourceMover::Finish() {
    _canMove = false;
    // Moved out before the call, so a nested Finish finds no action and cannot run it twice.
    std::function<void()> done = std::move(_movementCompletedCallback);
    _movementCompletedCallback = nullptr;
    if (done) done();
    ResetAndDespawn();
}

// Called directly, this drops a pending action without running it; only Finish runs it.
void VisualResourceMover::ResetAndDespawn() {
    _movementCompletedCallback = nullptr;
    _canMove = false;
    _scattering = 0;
    _collector = nullptr;
    _hadCollector = false;
    std::vector<engine::Ref<engine::GameObject>> created = std::move(_createdResources);
    _createdResources.clear();
    for (auto& ref : created) ResourceVisuals::Despawn(ref.get());
    if (auto* pools = Brindle::PoolManager::PoolManager::Instance())
        pools->Despawn(Brindle::PoolManager::Pools::Types::VisualResourceMover, gameObject());
    else
        engine::Destroy(gameObject());
}

void MultiResourceMovementController::MoveResources(int count, ResourceType resourceType,
                                                    engine::Transform* fromPosition, engine::Transform* toPosition,
                                                    float waitDuration) {
    if (_isActive) return;
    // Set before the routine starts, since Run with a count of 0 clears it without waiting.
    _isActive = true;
    if (!movement) movement = GetComponent<ResourceGatherMovement>();
    StartRoutine(Run(count, resourceType, fromPosition, toPosition, waitDuration));
}

engine::Routine MultiResourceMovementController::Run(int count, ResourceType resourceType,
                                                     engine::Ref<engine::Transform> from,
                                                     engine::Ref<engine::Transform> to, float waitDuration) {
    for (int i = 0; i < count; ++i) {
        // Both ends are Refs because either may be destroyed during a wait; losing the start ends
        // the row.
        if (!from) break;
        ResourceVisuals::Fly(resourceType, from->position(), to.get(), movement.get());
        co_await engine::Seconds(waitDuration);
    }
    _isActive = false;
}
