#pragma once

#include <memory>

#include "engine/core/object.h"
#include "framework/events/event_manager.h"
#include "framework/events/shared_interfaces.h"
#include "framework/pool/pools.h"

// The game's events: facts several areas react to, each a class of its own fetched with
// Brindle::EventManager::Get<T>(). Events named ...SequenceCallback carry true when a camera
// sequence begins and false when it ends; player movement ignores input in between.
//
// Payloads that belong to the areas above the framework are declared here only as far as the events
// need them; each area defines its own. Scene components travel as engine::Ref, data records as
// shared pointers. The enums are declared opaque with int underlying type, so the area that owns one
// defines it as `enum class ResourceType : int { ... }` (or without the `: int`, which means the same).
// The mount kinds are the namespace-level MountType; the mount controller names them with
// `using MountType = ::MountType;`.

// Scene components.
class Planet;
class GrowableObject;
class PlanetCharacterSpawnPoint;
class EnemySpawnPoint;
class Tutorial;
class Enemy;
class Dome;
class Quest;
class BreakableResourceProvider;
class PowerUp;
class CitizenHouse;
class DnaBuilding;
class Citizen;
// Data.
class Upgrade;
class SpecialOfferAcceptedData;
// Identifiers.
enum class UpgradeTargetId : int;
enum class ResourceType : int;
enum class PowerUpID : int;
enum class MountType : int;
enum class BackPackType : int;
enum class SpecialOfferType : int;

// ---- no payload ----
class LevelTransitionStarted : public Brindle::EventManager::AEvent<> {};
class LevelTransitionMid : public Brindle::EventManager::AEvent<> {};
class PlanetSelectionTransitionStarted : public Brindle::EventManager::AEvent<> {};
class PlanetSelectionTransitionCompleted : public Brindle::EventManager::AEvent<> {};
class PopUpPanelShown : public Brindle::EventManager::AEvent<> {};
class AdvertisementShown : public Brindle::EventManager::AEvent<> {};
class PumpMachineRocketLaunched : public Brindle::EventManager::AEvent<> {};
class SpaceshipLaunched : public Brindle::EventManager::AEvent<> {};
class CitizenProduced : public Brindle::EventManager::AEvent<> {};
class PowerUpOfferPanelClosed : public Brindle::EventManager::AEvent<> {};
class SpecialOfferPanelClosed : public Brindle::EventManager::AEvent<> {};
class CitizenHouseUnlocked : public Brindle::EventManager::AEvent<> {};
class ClearPlayerResourceBagDebug : public Brindle::EventManager::AEvent<> {};

// ---- one payload value ----
class LevelTransitionCompleted : public Brindle::EventManager::AEvent<engine::Ref<Planet>> {};
class GrowableObjectGrown : public Brindle::EventManager::AEvent<engine::Ref<GrowableObject>> {};
class PlanetCharacterSpawnPointGetIntoDomeArea
    : public Brindle::EventManager::AEvent<engine::Ref<PlanetCharacterSpawnPoint>> {};
class PlanetEnemySpawnPointGetIntoDomeArea : public Brindle::EventManager::AEvent<engine::Ref<EnemySpawnPoint>> {};
class TutorialStarted : public Brindle::EventManager::AEvent<engine::Ref<Tutorial>> {};
class TutorialEnded : public Brindle::EventManager::AEvent<engine::Ref<Tutorial>> {};
class EnemyDied : public Brindle::EventManager::AEvent<engine::Ref<Enemy>> {};
// The planet id.
class PlanetDomeSizeReachedMax : public Brindle::EventManager::AEvent<int> {};
class MountSelected : public Brindle::EventManager::AEvent<MountType> {};
// True when the revive is paid with a rewarded ad.
class ReviveButtonClicked : public Brindle::EventManager::AEvent<bool> {};
class DomeSizeIncreased : public Brindle::EventManager::AEvent<engine::Ref<Dome>> {};
// The dome id.
class DomeChanged : public Brindle::EventManager::AEvent<int> {};
class RepairSpaceShipTutorialCameraMovementSequenceCallback : public Brindle::EventManager::AEvent<bool> {};
// The dome id.
class DomeAreaOpened : public Brindle::EventManager::AEvent<int> {};
class QuestPanSequenceCallback : public Brindle::EventManager::AEvent<bool> {};
class MountOfferSequenceCallback : public Brindle::EventManager::AEvent<bool> {};
class QuestManagerStateUpdated : public Brindle::EventManager::AEvent<engine::Ref<Quest>> {};
class BreakableResourceProviderDestroyed
    : public Brindle::EventManager::AEvent<engine::Ref<BreakableResourceProvider>> {};
class ResourceCollected : public Brindle::EventManager::AEvent<ResourceType> {};
class EnemyKilled : public Brindle::EventManager::AEvent<Brindle::PoolManager::Pools::Types> {};
class PowerUpActivated : public Brindle::EventManager::AEvent<engine::Ref<PowerUp>> {};
class PowerUpExpired : public Brindle::EventManager::AEvent<engine::Ref<PowerUp>> {};
class PowerUpOfferPanelOpened : public Brindle::EventManager::AEvent<PowerUpID> {};
class BackPackChanged : public Brindle::EventManager::AEvent<BackPackType> {};
class SpecialOfferPanelOpened : public Brindle::EventManager::AEvent<SpecialOfferType> {};
class SpecialOfferAccepted : public Brindle::EventManager::AEvent<std::shared_ptr<SpecialOfferAcceptedData>> {};
class CitizenHouseUpgraded : public Brindle::EventManager::AEvent<engine::Ref<CitizenHouse>> {};
class WeaponPropertyChangeDebug : public Brindle::EventManager::AEvent<std::shared_ptr<IWeaponDebugProperties>> {};

// ---- two payload values ----
class UpgradeApplied : public Brindle::EventManager::AEvent<UpgradeTargetId, std::shared_ptr<Upgrade>> {};
// Planet id; true when paid with a rewarded ad.
class CivilizationLevelUpButtonClicked : public Brindle::EventManager::AEvent<int, bool> {};
// Dome id; true when the camera sequence starts.
class DomeSizeIncreaseSequenceCallback : public Brindle::EventManager::AEvent<int, bool> {};
// Amount sold, money received.
class ResourceSold : public Brindle::EventManager::AEvent<int, int> {};
// A duration of 0 or less means the power-up's own.
class PowerUpCollected : public Brindle::EventManager::AEvent<PowerUpID, float> {};
class CitizenSpawned : public Brindle::EventManager::AEvent<engine::Ref<DnaBuilding>, engine::Ref<Citizen>> {};
// Population, capacity.
class PopulationChanged : public Brindle::EventManager::AEvent<int, int> {};

// ---- three payload values ----
// From, to, amount.
class ConverterProduceButtonClicked : public Brindle::EventManager::AEvent<ResourceType, ResourceType, int> {};
