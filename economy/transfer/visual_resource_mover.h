#pragma once

#include <functional>
#include <vector>

#include "economy/resources/resource_type.h"
#include "economy/transfer/resource_gather_movement.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/routines/routine.h"
#include "framework/events/shared_interfaces.h"


// A pooled cloud of pickups that pops up around the mover and homes onto a collector; shown only,
// the caller books the reward in its completion action.
class VisualResourceMover : public engine::Component, public IDespawnable {
public:
    int amount = 10;
    float moveSpeed = 15.0f;
    float radius = 2.5f;

    static void Describe(engine::Settings<VisualResourceMover>& s) {
        s.Field("amount", &VisualResourceMover::amount);
        s.Field("moveSpeed", &VisualResourceMover::moveSpeed);
        s.Field("radius", &VisualResourceMover::radius);
    }

    // `amount` 0 takes the setting. The completion action runs once, when every pickup has arrived
    // (or at once when the collector is gone, so the caller's reward is never lost).
    void Initialize(engine::GameObject* collector, ResourceType resourceType, int amount,
                    std::function<void()> onMovementCompleted);
    void ResetAndDespawn() override;

    bool IsMoving() const { return _canMove; }
    size_t CreatedResourceCount() const { return _createdResources.size(); }

    void Update() override;

private:
    void OnScatterDone();
    void Finish();

    std::vector<engine::Ref<engine::GameObject>> _createdResources;
    engine::Ref<engine::GameObject> _collector;
    bool _canMove = false;
    bool _hadCollector = false;
    int _scattering = 0;
    std::function<void()> _movementCompletedCallback;
};

// Sends a row of visuals from one point to another, one every few seconds.
class MultiResourceMovementController : public engine::Component, public IDespawnable {
public:
    engine::Ref<ResourceGatherMovement> movement;

    static void Describe(engine::Settings<MultiResourceMovementController>& s) {
        s.Field("movement", &MultiResourceMovementController::movement);
    }

    // Ignored while a run is active.
    void MoveResources(int amount, ResourceType resourceType, engine::Transform* fromPosition,
                       engine::Transform* toPosition, float waitDuration);
    void ResetAndDespawn() override { _isActive = false; }
    bool IsActive() const { return _isActive; }

private:
    engine::Routine Run(int amount, ResourceType resourceType, engine::Ref<engine::Transform> from,
                        engine::Ref<engine::Transform> to, float waitDuration);

    bool _isActive = false;
};
