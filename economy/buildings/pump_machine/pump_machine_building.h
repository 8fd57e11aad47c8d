#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "economy/buildings/building.h"
#include "economy/resources/resource_type.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/routines/routine.h"
#include "engine/tween/tween.h"
#include "framework/events/shared_interfaces.h"

namespace engine {
class MeshRenderer;
}
class Collector;
class Dome;
class ObjectSaveData;
class ResourceGatherController;
class SavableObject;
class PumpMachineTopPartMover;

// What of a pump survives a restart, stored whole under "pumpMachineSaveData". Field order is the
// stored order.
struct PumpMachineBuildingSaveData {
    std::map<ResourceType, int> LastNeededResourceTypesAndAmounts;
    int CurrentIndexOfNeededResources = 0;
    bool AreAllNeededResourcesGathered = false;
    bool isPlayerEnteredDomeFirstTime = false;

    static void Describe(engine::Settings<PumpMachineBuildingSaveData>& s);
    friend bool operator==(const PumpMachineBuildingSaveData&, const PumpMachineBuildingSaveData&) = default;
};

// The two places the camera visits while one stage grows the dome.
struct CameraMovementPoints {
    engine::Ref<engine::Transform> fromPoint;
    engine::Ref<engine::Transform> toPoint;

    static void Describe(engine::Settings<CameraMovementPoints>& s) {
        s.Field("fromPoint", &CameraMovementPoints::fromPoint);
        s.Field("toPoint", &CameraMovementPoints::toPoint);
    }
};

// The building that grows its area's dome stage by stage: each paid stage plays a camera sequence in
// which the dome grows, a shock wave runs out and the pump's top part sinks one step.
class PumpMachineBuilding : public Building, public ISequenceable {
public:
    static constexpr const char* kSaveKey = "pumpMachineSaveData";
    static constexpr float kCameraFlightDuration = 1.0f;
    static constexpr float kLookDuration = 1.0f;
    static constexpr float kSaveInterval = 2.0f;

    // The dome this pump grows, and its uniform scale after each paid stage.
    engine::Ref<Dome> dome;
    std::vector<float> domeSizes;
    std::vector<CameraMovementPoints> cameraMovementPoints;
    float domeSizeIncreaseSequenceDuration = 1.0f;

    static void Describe(engine::Settings<PumpMachineBuilding>& s);

    PumpMachineBuilding() { buildingId = ::BuildingId::PumpMachine; }

    engine::Event<> DomeSizeIncreaseSequenceStarted;
    engine::Event<> DomeSizeIncreaseSequenceCompleted;

    // Hides the top part before the area opens with its animation.
    virtual void CloseTopPart();
    // At start: the dome takes its size at once and the pump loads its record. Otherwise the dome shows
    // again and grows from zero over `duration` while the top part rises.
    virtual void Initialize(bool atStart, float duration);
    ::ResourceGatherController* ResourceGatherController() const;
    void DoInitialShockWave(float radius, float duration);
    void Save();

    int StageCount() const;
    const PumpMachineBuildingSaveData& Record() const { return *_saveData; }
    // Whether a stage's sequence is queued or playing.
    bool IsInSequence() const { return _sequencesPending > 0; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine OpeningRoutine(bool atStart, float duration);
    void FindParts();
    void SetGathering(bool value);
    void OnLoading(std::shared_ptr<ObjectSaveData> data);
    void OnCollectorExitedInteractionArea(Collector* collector);
    void OnAllCurrentNeededResourcesGathered(int index);
    void OnAllNeededResourcesGathered();
    void OnPlayerEnteredDome();
    void PumpMachineDomeSizeIncreaseActions(int index);
    void OnTopPartLowered(int index);
    engine::Routine WaitThenReturnCamera(int index);
    void OnCameraReturned(int index);
    void CopyLiveAmountsIntoRecord();
    void WriteRecord();
    engine::Transform* DomeTransform() const;

    engine::Ref<::ResourceGatherController> _resourceGatherController;
    engine::Ref<SavableObject> _savableObject;
    engine::Ref<PumpMachineTopPartMover> _topPartMover;
    std::shared_ptr<PumpMachineBuildingSaveData> _saveData = std::make_shared<PumpMachineBuildingSaveData>();
    float _saveTimer = 0.0f;
    int _sequencesPending = 0;
    bool _recordLoaded = false;
    bool _enteredBeforeLoad = false;
};

// Lowers the pump's top part toward its base one step per paid stage.
class PumpMachineTopPartMover : public engine::Component {
public:
    engine::Ref<engine::Transform> topPart;
    engine::Ref<engine::Transform> basePart;

    static void Describe(engine::Settings<PumpMachineTopPartMover>& s) {
        s.Field("topPart", &PumpMachineTopPartMover::topPart);
        s.Field("basePart", &PumpMachineTopPartMover::basePart);
    }

    void Initialize(int domeScaleStepCount, int currentStepIndex);
    void Close();
    void MoveTopPartDown(int currentStepIndex, float duration, std::function<void()> onCompleteCallback);
    void MoveTopPartToInitialPosition(float duration);
    engine::Vector3 CalculateMovementPosition(int index) const;

private:
    void Measure();

    float _distBetweenTopAndBaseParts = 0.0f;
    float _movementForEachStep = 0.0f;
    engine::Vector3 _topPartInitialLocalPos;
    engine::Tween _raiseTween;
    bool _isTopPartInitialPosCalculated = false;
};

// A pooled ring that grows out of a dome's centre and fades away.
class PumpShockWave : public engine::Component, public IDespawnable {
public:
    float duration = 1.0f;

    static void Describe(engine::Settings<PumpShockWave>& s) { s.Field("duration", &PumpShockWave::duration); }

    void InitializeShockWave(float radius, float duration);
    void ResetShockWave();
    void ResetAndDespawn() override;

    void Awake() override;

private:
    engine::Ref<engine::MeshRenderer> _renderer;
    engine::Color _initialColor;
    engine::Sequence _sequence;
};
