#pragma once

#include <memory>

#include "economy/buildings/building.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/tween/tween.h"
#include "framework/events/shared_interfaces.h"

namespace engine {
class Animator;
class NavMeshObstacle;
}  // namespace engine
class AnimatorEventTransmitter;
class Citizen;
class DnaBuildingResourceGatherController;
class ObjectSaveData;
class SavableObject;
class SleepingCitizen;
class TimerIndicator;

// What of a DNA building survives a restart, stored whole under "dnaBuildingSaveData": how many
// citizens have been paid for.
struct DnaBuildingSaveData {
    int CurrentIndexOfNeededResources = 0;

    static void Describe(engine::Settings<DnaBuildingSaveData>& s) {
        s.Field("CurrentIndexOfNeededResources", &DnaBuildingSaveData::CurrentIndexOfNeededResources);
    }
    friend bool operator==(const DnaBuildingSaveData&, const DnaBuildingSaveData&) = default;
};

// Breeds the planet's citizens: each paid cost grows a sleeping citizen in the tank for the production
// time, then the tank opens and the citizen walks out and joins the dome area. On a later start as
// many citizens as were paid for stand around the building at once.
class DnaBuilding : public Building, public IUnlockable {
public:
    static constexpr const char* kSaveKey = "dnaBuildingSaveData";
    static constexpr const char* kTankExtractFlag = "extract";
    static constexpr const char* kExtractEvent = "extract";
    static constexpr const char* kClosedEvent = "closed";
    static constexpr float kWalkOutDuration = 2.0f;
    static constexpr float kUnlockDuration = 0.5f;
    static constexpr float kRestoreMinRadius = 2.0f;
    static constexpr float kRestoreMaxRadius = 3.0f;

    int dnaBuildingId = 0;
    int maxCapacity = 0;
    engine::Ref<engine::GameObject> sleepingCitizenPrefab;
    float requiredTimeToCreateCitizen = 75.0f;
    engine::Ref<TimerIndicator> creationTimerIndicator;
    engine::Ref<engine::Transform> creationTankTransform;
    engine::Ref<engine::Transform> citizenDestinationTransform;
    engine::Ref<engine::Animator> tankAnimator;
    engine::Ref<engine::GameObject> citizenTestPrefab;

    static void Describe(engine::Settings<DnaBuilding>& s);

    DnaBuilding() { buildingId = ::BuildingId::Dna; }

    // When the tank has closed after a citizen walked out.
    engine::Event<> CitizenProduced;

    bool IsCreatingCitizen() const { return _isCreatingCitizen; }
    bool IsCreationActive() const { return _isCreationActive; }
    float CreationTimer() const { return _creationTimer; }
    SleepingCitizen* CurrentSleepingCitizen() const { return _currentSleepingCitizen.get(); }
    const DnaBuildingSaveData& Record() const { return *_saveData; }
    // Whether a citizen could be made: the planet's citizen templates or, without them, the test one.
    bool CanMakeCitizens() const;

    // Starts growing a citizen (the argument is not used).
    void ProduceCitizen(int index);
    void Unlock(bool withAnim) override;
    // One citizen at once on the ring around the building (restoring).
    void CreateCitizenImmediately();
    void SetDnaBuildingId(int id) { dnaBuildingId = id; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void OnLoading(std::shared_ptr<ObjectSaveData> data);
    void OnAnimationEventTriggered(std::string id);

private:
    void Save();
    void RefreshCarving();
    void OnUnlockGrown();
    void OnCitizenWalkedOut();
    // A citizen made from template `idx` of the planet (or the test template), placed at the pose given.
    Citizen* MakeCitizen(int idx, engine::Vector3 position, engine::Quaternion rotation);
    engine::GameObject* CitizenTemplate(int idx) const;

    bool _isCreatingCitizen = false;
    bool _isCreationActive = false;
    float _creationTimer = 0.0f;
    bool _isReadyToExtractCitizen = false;
    engine::Ref<SleepingCitizen> _currentSleepingCitizen;
    engine::Ref<engine::NavMeshObstacle> _navMeshObstacle;
    engine::Ref<AnimatorEventTransmitter> _animatorEventTransmitter;
    engine::Ref<SavableObject> _savableObject;
    engine::Ref<DnaBuildingResourceGatherController> _dnaBuildingResourceGatherController;
    std::shared_ptr<DnaBuildingSaveData> _saveData = std::make_shared<DnaBuildingSaveData>();
    engine::Tween _walkTween;
};
