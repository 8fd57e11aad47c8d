#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "engine/render/sprite.h"
#include "engine/ui/rect_transform.h"
#include "framework/events/shared_interfaces.h"
#include "progression/quests/quest_save_data.h"

enum class QuestRewardType : int { Resource = 0 };
ENGINE_ENUM_NAMES(QuestRewardType, {QuestRewardType::Resource, "Resource"});

// What a quest hands out when its reward is claimed; a component on the quest's own object.
class QuestReward : public engine::Component {
public:
    QuestRewardType questRewardType = QuestRewardType::Resource;

    static void Describe(engine::Settings<QuestReward>& s) { s.Field("questRewardType", &QuestReward::questRewardType); }

    QuestRewardType GetQuestRewardType() const { return questRewardType; }
    virtual void GiveReward(std::function<void()> onCompletedCallback) = 0;
};

// The marker left at a quest's target; it goes when the player leaves the planet.
class QuestIndicator : public engine::Component {
public:
    static void Describe(engine::Settings<QuestIndicator>&) {}
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLevelTransitionStarted();
};

// One quest of a planet's chain: counts progress toward an amount, hands out its reward on a claim and
// can show its target with a camera pan.
class Quest : public engine::Component, public ISequenceable {
public:
    int questId = 0;
    std::string questName;
    std::string questDescription;
    engine::AssetRef<engine::Sprite> questIcon;
    int amountForCompletion = 1;
    bool canUpdatedOnBackground = true;
    engine::Ref<engine::Transform> objectToPan;
    engine::Vector3 panOffset{0.0f, 15.0f, -8.0f};
    engine::Ref<engine::Transform> questIndicatorCreationPoint;

    static void Describe(engine::Settings<Quest>& s) {
        s.Field("questId", &Quest::questId);
        s.Field("questName", &Quest::questName);
        s.Field("questDescription", &Quest::questDescription);
        s.Field("questIcon", &Quest::questIcon);
        s.Field("amountForCompletion", &Quest::amountForCompletion);
        s.Field("canUpdatedOnBackground", &Quest::canUpdatedOnBackground);
        s.Field("objectToPan", &Quest::objectToPan);
        s.Field("panOffset", &Quest::panOffset);
        s.Field("questIndicatorCreationPoint", &Quest::questIndicatorCreationPoint);
    }

    engine::Event<engine::Ref<Quest>> QuestProgressUpdated;
    engine::Event<engine::Ref<Quest>> RewardCollected;

    int QuestId() const { return questId; }
    const std::string& QuestDescription() const { return questDescription; }
    engine::Sprite* QuestIcon() const { return questIcon.get(); }
    int AmountForCompletion() const { return amountForCompletion; }
    ::QuestReward* QuestReward() const { return _questReward.get(); }
    const std::shared_ptr<::QuestSaveData>& QuestSaveData() const { return _questSaveData; }
    bool IsCompleted() const { return _questSaveData->isCompleted; }
    bool IsPanning() const { return _isPanning; }
    engine::GameObject* QuestIndicatorObject() const { return _questIndicator.get(); }

    void Awake() override;
    void OnDisable() override;

    virtual void IncreaseQuestProgress(int amount);
    virtual void LoadQuestSaveData(std::shared_ptr<::QuestSaveData> record);
    // Once per quest: a second claim, or a claim before completion, hands out nothing.
    void GiveReward();
    // The first pan waits in the game sequence queue; later ones run only while the camera follows.
    void Pan(bool isFirstPan);
    void PanActions();
    void CreateQuestIndicator();

protected:
    virtual void CameraArrivedToPanDestinationActions() {}
    virtual void PanSequenceCompletedActions() {}

private:
    void OnCameraArrived();
    void OnPanWaitEnded();
    void OnCameraBack();
    void EndPan();
    int LevelId() const;

    engine::Ref<::QuestReward> _questReward;
    std::shared_ptr<::QuestSaveData> _questSaveData = std::make_shared<::QuestSaveData>();
    bool _isPanning = false;
    bool _panIsFar = false;
    float _panCurve = 0.0f;
    engine::Ref<engine::GameObject> _questIndicator;
};

// The bend rule of a pan: the bend eased to while the camera looks at a target `distance` from the
// pivot on a planet bent by `curve`, or nothing when the target is near.
struct QuestPanBend {
    bool far = false;
    float outbound = 0.0f;
    static QuestPanBend For(float distance, float curve);
};
