#pragma once

#include <functional>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include "economy/resources/resource_type.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "framework/events/shared_interfaces.h"

namespace engine {
class ParticleSystem;
}
class Collector;
class DomeArea;
class ObjectSaveData;
class PumpMachineRocketFuse;
class PumpMachineRocketMovementController;
class ResourceGatherController;
class SavableObject;

// What of a rocket survives a restart, stored whole under "pumpMachineRocketSaveData". Field order is
// the stored order.
struct PumpMachineRocketSaveData {
    std::map<ResourceType, int> LastNeededResourceTypesAndAmounts;
    int CurrentIndexOfNeededResources = 0;
    bool IsLaunched = false;

    static void Describe(engine::Settings<PumpMachineRocketSaveData>& s);
    friend bool operator==(const PumpMachineRocketSaveData&, const PumpMachineRocketSaveData&) = default;
};

// A rocket standing in an open dome area, the way into a closed one. The player pays its stages like
// a building's; the last one queues the launch: the rocket flies to its connected area, drops its side
// boosters and the area opens with its dome growing from nothing. A rocket flies once.
class PumpMachineRocket : public engine::Component, public ISequenceable {
public:
    static constexpr const char* kSaveKey = "pumpMachineRocketSaveData";
    // Seconds between two saves while a collector pays.
    static constexpr float kSaveInterval = 2.0f;
    // How far behind the landing place the camera watches from when no point is set.
    static constexpr float kCameraBackOffset = 15.0f;

    int pumpMachineRocketId = 0;
    engine::Ref<DomeArea> connectedDomeArea;
    // Names the area among the planet's objects when the reference cannot be made (the rocket comes
    // in a template of its own, and the area lives in the planet's file).
    std::string connectedDomeAreaName;
    float delayBeforeLaunch = 0.5f;
    float cameraMoveDelayOnStart = 0.5f;
    float cameraMoveDurationToConnectedDome = 1.0f;
    float cameraMoveDurationToFollowPos = 1.0f;
    float camShakeDurationMoveUp = 1.0f;
    float camShakeStrMoveUp = 1.0f;
    int camShakeVibratoMoveUp = 20;
    float camShakeDurationMoveDown = 1.0f;
    float camShakeStrMoveDown = 1.0f;
    int camShakeVibratoMoveDown = 20;
    float delayAfterRocketSeparation = 2.0f;
    std::vector<engine::Ref<engine::GameObject>> rocketParticles;
    engine::Ref<engine::Transform> camMovePoint;
    engine::Ref<engine::Transform> rocketModel;
    float launchParticleDelay = 0.1f;
    engine::Ref<engine::ParticleSystem> rocketLaunchAndLandParticle;
    std::vector<engine::Ref<PumpMachineRocketFuse>> rockets;

    static void Describe(engine::Settings<PumpMachineRocket>& s);

    // The launch sequence, run from the game sequence queue.
    void LaunchRocket();
    void ArrivedToConnectedDomeArea();
    // Releases every booster; the callback runs delayAfterRocketSeparation real-time seconds later.
    void SeparateRockets(std::function<void()> onCompleteCallback);
    void Save();
    void SetId(int id) { pumpMachineRocketId = id; }
    // Developer command: every booster drops at once.
    void SeparateTest();

    bool IsLaunched() const { return _isLaunched; }
    const PumpMachineRocketSaveData& Record() const { return *_saveData; }
    ::ResourceGatherController* ResourceGatherController() const;
    // The area the rocket opens (found by name on first use when only the name is set).
    DomeArea* ConnectedDomeArea();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void OnAllCurrentNeededResourcesGathered(int index);
    void OnCollectorExitedInteractionArea(Collector* collector);
    void OnLoading(std::shared_ptr<ObjectSaveData> data);
    void SetGathering(bool value);
    // The record takes what remains of the stage being paid, as the controller has it now.
    void CopyLiveAmountsIntoRecord();
    void StartFlight(engine::Vector3 landing);
    void MoveCameraToLanding(engine::Vector3 landing);
    void OpenConnectedArea();
    void OnConnectedAreaOpened();
    void OnCameraReturned();

    engine::Ref<::ResourceGatherController> _resourceGatherController;
    engine::Ref<SavableObject> _savableObject;
    engine::Ref<PumpMachineRocketMovementController> _movementController;
    std::shared_ptr<PumpMachineRocketSaveData> _saveData = std::make_shared<PumpMachineRocketSaveData>();
    float _saveTimer = 0.0f;
    bool _isLaunched = false;
};
