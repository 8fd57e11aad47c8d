#pragma once

#include <memory>
#include <vector>

#include "economy/areas/interaction_area.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/tween/tween.h"
#include "framework/savable/object_save_data.h"
#include "world/unlock/area_requirement.h"
#include "world/unlock/unlock_area_id.h"
#include "world/unlock/unlock_area_resource_point.h"

class Collector;
class ResizeUnlockArea;
class SavableObject;

// A floor plate that takes resources from the collector standing on it, faster the longer it stays,
// and opens what it unlocks once every cost is paid. Its progress persists through its savable object.
class UnlockArea : public engine::Component {
public:
    std::vector<engine::Ref<Misc::UnlockAreaResourcePoint>> resourcePoints;
    std::vector<AreaRequirement> areaRequirements;
    float offsetBetweenArea = 1.5f;
    float resourceGatherFrequency = 0.1f;
    engine::Ref<InteractionArea> interactionArea;
    std::vector<engine::Ref<engine::GameObject>> unlockableObjects;
    UnlockAreaId areaId = UnlockAreaId::None;
    float delayBeforeUnlock = 0.5f;

    static void Describe(engine::Settings<UnlockArea>& s) {
        s.Field("resourcePoints", &UnlockArea::resourcePoints);
        s.Field("areaRequirements", &UnlockArea::areaRequirements);
        s.Field("offsetBetweenArea", &UnlockArea::offsetBetweenArea);
        s.Field("resourceGatherFrequency", &UnlockArea::resourceGatherFrequency);
        s.Field("interactionArea", &UnlockArea::interactionArea);
        s.Field("unlockableObjects", &UnlockArea::unlockableObjects);
        s.Field("areaId", &UnlockArea::areaId);
        s.Field("delayBeforeUnlock", &UnlockArea::delayBeforeUnlock);
    }

    static constexpr const char* kIsUnlockedKey = "isUnlocked";
    static constexpr const char* kResourceSpentKey = "resourceSpent";

    // (amount just paid, amount still to pay), once per payment of one cost, before the store drops.
    engine::Event<int, int> ResourceGathered;
    // When the unlock actions run, also when the pad loads as unlocked.
    engine::Event<> Unlocked;

    bool IsUnlocked() const { return _isUnlocked; }
    float Timer() const { return _timer; }

    // Units a payment tick takes after `seconds` of standing.
    static int RampAmount(float seconds);

    void OnInteractionAreaUserEnteredArea(engine::GameObject* user);
    void OnInteractionAreaUserExitedArea(engine::GameObject* user);
    void OnLoading(std::shared_ptr<ObjectSaveData> data);
    void ReorderAreas();
    void CheckUnlocked();
    void UnlockActions(bool withAnim);
    void SaveDataChange();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void RunDelayedUnlock();

    engine::Ref<ResizeUnlockArea> _resize;
    engine::Ref<SavableObject> _savable;
    engine::Ref<Collector> _collector;
    bool _isUnlocked = false;
    float _timer = 0.0f;
    float _gatherTimer = 0.0f;
    engine::Tween _unlockDelay;
};
