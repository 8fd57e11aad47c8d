#pragma once

#include "economy/areas/interaction_area.h"
#include "economy/resources/resource_type.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"

class Collector;
class CollectableStack;

// Hands a stack's pickups to the collector standing at it, more per hand-over the longer it stays.
class StackCollectionController : public engine::Component {
public:
    engine::Ref<InteractionArea> interactionArea;
    engine::Ref<CollectableStack> collectableStack;
    float collectionFrequency = 0.1f;
    float moneyMoveDuration = 0.25f;

    static void Describe(engine::Settings<StackCollectionController>& s) {
        s.Field("interactionArea", &StackCollectionController::interactionArea);
        s.Field("collectableStack", &StackCollectionController::collectableStack);
        s.Field("collectionFrequency", &StackCollectionController::collectionFrequency);
        s.Field("moneyMoveDuration", &StackCollectionController::moneyMoveDuration);
    }

    // Pickups per hand-over after `t` seconds of being served.
    static int GetNByTime(float t);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnUserEntered(engine::GameObject* user);
    void OnUserExited(engine::GameObject* user);

    engine::Ref<Collector> _collector;
    bool _isInCollectorArea = false;
    float _collectionTimer = 0.0f;
    float _collectionTimer2 = 0.0f;
};

// Fills a stack with money pickups.
class MoneyStackCreator : public engine::Component {
public:
    static void Describe(engine::Settings<MoneyStackCreator>&) {}
    void CreateMoneysToStack(CollectableStack* moneyStack, int value);
};

// Marks a pickup kind on a pile piece.
class StackItem : public engine::Component {
public:
    ::ResourceType resourceType = ::ResourceType::Money;
    static void Describe(engine::Settings<StackItem>& s) { s.Field("resourceType", &StackItem::resourceType); }
    ::ResourceType ResourceType() const { return resourceType; }
};
