/*
 * Declares the concrete quest types, each of which overrides OnEnable and OnDisable and has one
 * handler for the game event it counts. Some handlers take their event from the wider game, while
 * others depend on one particular object named in the settings. The latter also keep a private
 * record of what they are listening to, apart from the public setting. Describe passes the base
 * quest's settings on and adds a kind's own, so a kind without fields only inherits.
 */
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "framework/pool/pools.h"
#include "progression/quests/quest.h"
#include "progression/quests/quest_sources.h"

// This declaration fixes the underlying type, which makes the enum complete enough to be held by
// value below without its header. The type here must match the one in the full definition.
enum class ResourceType : int;
class BreakableResourceProvider;
class ResourceGatherController;
class Dome;

// Each kind turns one game event into progress while its component is enabled; a put-away quest
// counts nothing.

class ApplyUpgradeQuest : public Quest {
public:
    // The object carrying the upgrade building.
    engine::Ref<engine::GameObject> upgradeBuilding;
    int level = 0;
    static void Describe(engine::Settings<ApplyUpgradeQuest>& s);
    void OnEnable() override;
    void OnDisable() override;
    void OnUpgradeApplied(int newLevel, engine::Ref<Collector> collector);

protected:
    // Only this kind and CompleteResourceGathererTaskQuest override the two pan hooks; the other
    // kinds keep whatever Quest does when the camera arrives and when the pan ends.
    void CameraArrivedToPanDestinationActions() override;
    void PanSequenceCompletedActions() override;

private:
    IQuestUpgradeBuilding* Building() const;
    // A plain interface pointer cannot tell that its object has been destroyed, so _heardObject
    // stands beside it as the reference that can. The two belong together and must be set and
    // cleared as a pair.
    IQuestUpgradeBuilding* _heard = nullptr;
    engine::Ref<engine::GameObject> _heardObject;
};

class BreakResourceProvidersQuest : public Quest {
public:
    // The empty braces start the field at the enumerator with value 0, so a quest whose settings
    // leave it out still has a defined type.
    ResourceType resourceType{};
    static void Describe(engine::Settings<BreakResourceProvidersQuest>& s);
    void OnEnable() override;
    void OnDisable() override;
    void OnProviderDestroyed(engine::Ref<BreakableResourceProvider> provider);
};

class CollectResourceFromWarehouseBoxQuest : public Quest {
public:
    engine::Ref<engine::GameObject> warehouseBoxCollectController;
    static void Describe(engine::Settings<CollectResourceFromWarehouseBoxQuest>& s);
    void OnEnable() override;
    void OnDisable() override;
    void OnResourceCollected();

private:
    // Paired with _heardObject for the same reason as in ApplyUpgradeQuest: test the object
    // reference before using this pointer.
    IQuestWarehouseBoxCollectSource* _heard = nullptr;
    engine::Ref<engine::GameObject> _heardObject;
};

class CollectResourceQuest : public Quest {
public:
    ResourceType resourceType{};
    static void Describe(engine::Settings<CollectResourceQuest>& s);
    void OnEnable() override;
    void OnDisable() override;
    void OnResourceCollected(ResourceType type);
};

class CompleteResourceGathererTaskQuest : public Quest {
public:
    engine::Ref<ResourceGatherController> resourceGatherController;
    int taskIndex = 0;
    static void Describe(engine::Settings<CompleteResourceGathererTaskQuest>& s);
    void OnEnable() override;
    void OnDisable() override;
    void OnAllCurrentNeededResourcesGathered(int index);

protected:
    void CameraArrivedToPanDestinationActions() override;
    void PanSequenceCompletedActions() override;

private:
    // Kept apart from the public field, which can be reassigned while the quest is enabled; a
    // listener has to be removed from the object it was added to.
    engine::Ref<ResourceGatherController> _heard;
};

class ConvertResourceQuest : public Quest {
public:
    ResourceType toResourceType{};
    static void Describe(engine::Settings<ConvertResourceQuest>& s);
    void OnEnable() override;
    void OnDisable() override;
    void OnConverterProduceButtonClicked(ResourceType from, ResourceType to, int amountToConvert);
};

class EnterDomeQuest : public Quest {
public:
    engine::Ref<Dome> dome;
    static void Describe(engine::Settings<EnterDomeQuest>& s);
    void OnEnable() override;
    void OnDisable() override;
    void OnPlayerEnteredDome();

private:
    engine::Ref<Dome> _heard;
};

class KillEnemiesQuest : public Quest {
public:
    static void Describe(engine::Settings<KillEnemiesQuest>& s) { s.Inherit<Quest>(); }
    void OnEnable() override;
    void OnDisable() override;
    // The class has no setting for an enemy type, so there is no configured type to compare this
    // argument with.
    void OnEnemyKilled(Brindle::PoolManager::Pools::Types enemyType);
};

class LaunchSpaceshipQuest : public Quest {
public:
    static void Describe(engine::Settings<LaunchSpaceshipQuest>& s) { s.Inherit<Quest>(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnSpaceshipLaunched();
};

class ProduceCitizenQuest : public Quest {
public:
    static void Describe(engine::Settings<ProduceCitizenQuest>& s) { s.Inherit<Quest>(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnCitizenProduced();
};

class SellResourceQuest : public Quest {
public:
    static void Describe(engine::Settings<SellResourceQuest>& s) { s.Inherit<Quest>(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnResourceSold(int amount, int value);
};
