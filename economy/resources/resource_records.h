#pragma once

#include <map>
#include <memory>
#include <vector>

#include "economy/resources/resource_type.h"
#include "engine/core/asset_ref.h"
#include "engine/core/object.h"
#include "engine/core/settings.h"
#include "engine/render/sprite.h"
#include "framework/pool/pools.h"

namespace engine {
class GameObject;
}

// The settings of one resource type that the whole economy reads.
struct ResourceInfo {
    // Pool kind of the type's pickup and of every flying visual of the type.
    Brindle::PoolManager::Pools::Types resourcePoolType = Brindle::PoolManager::Pools::Types::None;
    engine::AssetRef<engine::Sprite> resourceSprite;
    // The type takes bag space: every payment and gift changes the carrier's bag as well as the store.
    bool storedInResourceBag = false;
    // Sell price of one unit, in Money.
    int value = 0;
    // Fraction of the held amount lost when the player revives (0.25 takes a quarter).
    float lossPercentage = 0.0f;
    // The pile shown where a building stocks the type.
    engine::Ref<engine::GameObject> resourcePilePrefab;

    static void Describe(engine::Settings<ResourceInfo>& s) {
        s.Field("resourcePoolType", &ResourceInfo::resourcePoolType);
        s.Field("resourceSprite", &ResourceInfo::resourceSprite);
        s.Field("storedInResourceBag", &ResourceInfo::storedInResourceBag);
        s.Field("value", &ResourceInfo::value);
        s.Field("lossPercentage", &ResourceInfo::lossPercentage);
        s.Field("resourcePilePrefab", &ResourceInfo::resourcePilePrefab);
    }
};

// One type with an amount: starting amounts, costs, rewards, stage entries, loss lists.
struct ResourceTypeResourceAmountEntry {
    ResourceType resourceType = ResourceType::Money;
    int amount = 0;

    static void Describe(engine::Settings<ResourceTypeResourceAmountEntry>& s) {
        s.Field("resourceType", &ResourceTypeResourceAmountEntry::resourceType);
        s.Field("amount", &ResourceTypeResourceAmountEntry::amount);
    }
    friend bool operator==(const ResourceTypeResourceAmountEntry&, const ResourceTypeResourceAmountEntry&) = default;
};

// One cost or one stage; a type stands at most once in it.
struct ResourceTypesAndAmounts {
    std::vector<ResourceTypeResourceAmountEntry> resourceTypeResourceAmountEntries;

    static void Describe(engine::Settings<ResourceTypesAndAmounts>& s) {
        s.Field("resourceTypeResourceAmountEntries", &ResourceTypesAndAmounts::resourceTypeResourceAmountEntries);
    }
};

// A row of the store's info table.
struct ResourceTypeResourceInfoEntry {
    ResourceType resourceType = ResourceType::Money;
    std::shared_ptr<ResourceInfo> resourceInfo = std::make_shared<ResourceInfo>();

    static void Describe(engine::Settings<ResourceTypeResourceInfoEntry>& s) {
        s.Field("resourceType", &ResourceTypeResourceInfoEntry::resourceType);
        s.Field("resourceInfo", &ResourceTypeResourceInfoEntry::resourceInfo);
    }
};

// What the store keeps per type.
struct ResourceSaveData {
    int amount = 0;
    bool isDiscovered = false;

    static void Describe(engine::Settings<ResourceSaveData>& s) {
        s.Field("amount", &ResourceSaveData::amount);
        s.Field("isDiscovered", &ResourceSaveData::isDiscovered);
    }
};

// The record saved under "ResourceData".
struct ResourceControllerSaveData {
    std::map<ResourceType, ResourceSaveData> ResourceTypesAndAmounts;

    static void Describe(engine::Settings<ResourceControllerSaveData>& s) {
        s.Field("ResourceTypesAndAmounts", &ResourceControllerSaveData::ResourceTypesAndAmounts);
    }
};
