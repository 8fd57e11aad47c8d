#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"

#include "economy/stacks/collectable_stack.h"

// The village's pile of money pickups and the base it stands on.
class VillageMoneyStackController : public engine::Component {
public:
    engine::Ref<CollectableStack> moneyStack;
    engine::Ref<engine::GameObject> bg;

    static void Describe(engine::Settings<VillageMoneyStackController>& s) {
        s.Field("moneyStack", &VillageMoneyStackController::moneyStack);
        s.Field("bg", &VillageMoneyStackController::bg);
    }

    // Rebuilds a saved pile; the pickups stay collectable. What the pile has no room for goes back
    // to the pool.
    void CreateSavedStack(int amount);
    // Adds fresh pickups that wait in the pile, as many as it takes; the rest go back to the pool.
    void AddMoneyToStack(int amount);
    void ActivateMoneyStackBackground(bool value);
    int GetMoneyAmountInStack() const;
    bool IsMoneyBgActive() const;

private:
    // One pickup from the pool placed at the pile's next slot and added; false when none came or the
    // pile refused it (then it is back in its pool).
    bool AddOne(bool collectable);
};
