#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "economy/resources/resource_type.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "interface/indicators/resource_indicator.h"

// Per-type counts in insertion order. Keys are never removed except by replacing the whole bag.
class ResourceAmountMap {
public:
    using Entry = std::pair<ResourceType, int>;
    // The count, 0 for a type never put in.
    int Get(ResourceType type) const;
    bool Contains(ResourceType type) const;
    // The count's slot, made (at 0, appended) when missing.
    int& operator[](ResourceType type);
    void Clear() { _entries.clear(); }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return _entries.end(); }
    const std::vector<Entry>& Entries() const { return _entries; }
    std::map<ResourceType, int> ToMap() const;
    friend bool operator==(const ResourceAmountMap&, const ResourceAmountMap&) = default;

private:
    std::vector<Entry> _entries;
};

// What an actor or a building carries, counted per type, with a capacity that callers check (the bag
// itself never refuses).
class ResourceBag : public engine::Component {
public:
    int capacity = 10;
    engine::Ref<ResourceIndicator> resourceIndicator;
    // The sign shown while the capacity is unlimited (optional).
    engine::Ref<engine::GameObject> infiniteIndicator;
    float resourceIndicatorFadeOutDuration = 2.0f;
    bool hasUnlimitedCapacity = false;

    static void Describe(engine::Settings<ResourceBag>& s) {
        s.Field("capacity", &ResourceBag::capacity);
        s.Field("resourceIndicator", &ResourceBag::resourceIndicator);
        s.Field("infiniteIndicator", &ResourceBag::infiniteIndicator);
        s.Field("resourceIndicatorFadeOutDuration", &ResourceBag::resourceIndicatorFadeOutDuration);
        s.Field("hasUnlimitedCapacity", &ResourceBag::hasUnlimitedCapacity);
    }

    // (new total, change asked for).
    engine::Event<int, int> CurrentAmountChanged;
    engine::Event<int> CapacityChanged;

    int CurrentAmount() const { return _currentAmount; }
    int Capacity() const { return capacity; }
    // Total at or above capacity, unlimited or not.
    bool IsFull() const { return _currentAmount >= capacity; }
    // May be negative when the bag was filled past its capacity.
    int RemainingAmount() const { return capacity - _currentAmount; }
    bool HasUnlimitedCapacity() const { return hasUnlimitedCapacity; }
    // The live counts.
    const ResourceAmountMap& ResourceAmounts() const { return _resourceAmounts; }
    int GetResourceAmount(ResourceType type) const { return _resourceAmounts.Get(type); }

    // Adds or takes (negative) units of a type; the count never goes below 0 and the total changes by
    // what was really taken. No capacity check.
    void ChangeCurrentAmount(ResourceType type, int amount);
    // Replaces the contents (nothing for null) without raising an event; the total is floored at 0.
    void SetResources(const std::optional<ResourceAmountMap>& amounts);
    void SetResources(const std::map<ResourceType, int>& amounts);
    void SetCapacity(int value);
    void SetUnlimitedCapacity(bool value);
    // The first type with a count above 0 in insertion order, Money when there is none.
    ResourceType GetFirstNonZeroResourceType() const;

    void Awake() override;
    void Update() override;

private:
    void UpdateIndicator();
    void ShowIndicator(bool show);

    ResourceAmountMap _resourceAmounts;
    int _currentAmount = 0;
    float _resourceIndicatorShowTimer = 0.0f;
    bool _indicatorShown = false;
};
