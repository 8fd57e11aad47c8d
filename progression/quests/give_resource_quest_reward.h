#pragma once

#include "engine/core/object.h"
#include "progression/quests/quest.h"

enum class ResourceType : int;

// An amount of one resource. The icons fly to the HUD's currency row; the amount reaches the store
// when they arrive, or at once when the flight cannot start.
class GiveResourceQuestReward : public QuestReward {
public:
    ResourceType resourceType{};
    int amount = 0;

    static void Describe(engine::Settings<GiveResourceQuestReward>& s);

    int Amount() const { return amount; }
    void SetRectForFlyingCurrencies(engine::RectTransform* rect);
    // The resource's picture; null without a store or a record of the type.
    engine::AssetRef<engine::Sprite> GetResourceSprite() const;
    void GiveReward(std::function<void()> onCompletedCallback) override;

private:
    engine::Ref<engine::RectTransform> _rect;
};
