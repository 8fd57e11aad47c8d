/*
 * Declares the stack component, its grid settings and the events that report changes to it. A
 * pickup's index in the pile decides its slot, so adding a pickup means asking for the next
 * position, placing the pickup there and calling AddItem. Removal closes the gap by itself, and
 * changing a limit through the setters lays the whole pile out again. Code that writes the public
 * layout fields directly has to call ReOrganizeItems afterwards.
 */
#pragma once

#include <map>
#include <vector>

#include "economy/resources/resource_type.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"

class Collectable;

// Values start at 1; a number outside the three yields a zero direction and a zero step.
enum class StackDimension : int { Height = 1, Width = 2, Depth = 3 };
ENGINE_ENUM_NAMES(StackDimension, {StackDimension::Height, "Height"}, {StackDimension::Width, "Width"},
                  {StackDimension::Depth, "Depth"});

struct StackDimensionLimitEntry {
    StackDimension stackDimension = StackDimension::Height;
    // 0 or less: no end along this axis.
    int dimensionLimit = 0;

    static void Describe(engine::Settings<StackDimensionLimitEntry>& s) {
        s.Field("stackDimension", &StackDimensionLimitEntry::stackDimension);
        s.Field("dimensionLimit", &StackDimensionLimitEntry::dimensionLimit);
    }
};

// A pile of pickups laid out on a grid of up to three axes, filled axis after axis.
class CollectableStack : public engine::Component {
public:
    // Order matters: the first entry fills first, and entries after the third are not used for
    // layout.
    std::vector<StackDimensionLimitEntry> dimensions;
    int stackCapacity = 30;
    // Gap added to the item's size on whichever axis is stepped along: a height of 0.2 gives
    // layers 0.25 apart.
    float space = 0.05f;
    engine::Vector3 itemSize{0.5f, 0.2f, 0.3f};
    engine::Vector3 itemRotation;

    static void Describe(engine::Settings<CollectableStack>& s) {
        s.Field("dimensions", &CollectableStack::dimensions);
        s.Field("stackCapacity", &CollectableStack::stackCapacity);
        s.Field("space", &CollectableStack::space);
        s.Field("itemSize", &CollectableStack::itemSize);
        s.Field("itemRotation", &CollectableStack::itemRotation);
    }

    // Carries the new count, and is raised before ItemAdded or ItemRemoved.
    engine::Event<int> StackAmountChanged;
    engine::Event<Collectable*> ItemAdded;
    // Does not say which pickup left; a batch removal raises it once.
    engine::Event<> ItemRemoved;

    bool HasCapacity() const { return ItemCount() < stackCapacity; }
    // Includes pickups destroyed since the last pruning, and so do the capacity figures built on
    // it.
    int ItemCount() const { return static_cast<int>(_stackItems.size()); }
    int StackCapacity() const { return stackCapacity; }
    // Goes negative when the capacity is set below the present count: 10 with 12 stacked gives -2.
    int RemainingCapacity() const { return stackCapacity - ItemCount(); }
    bool IsCloseToAdd() const { return _isClosedToAdd; }

    // False for null, a full stack or a pickup already in it; in those cases no event is raised.
    bool AddItem(Collectable* item);
    void RemoveItem(Collectable* itemToRemove);
    Collectable* GetLastItem(bool remove);
    std::vector<Collectable*> GetLastNItems(int n, bool remove);
    Collectable* GetLastItemByTypes(const std::vector<ResourceType>& types, bool remove);
    std::vector<Collectable*> GetItemsByTypes(const std::vector<ResourceType>& types) const;
    bool Contains(const Collectable* item) const;
    Collectable* GetItemByIndex(int index) const;
    bool IsItemTypeExists(ResourceType type) const;
    bool IsItemTypesExists(const std::vector<ResourceType>& types) const;
    int GetItemAmountByType(ResourceType type) const;
    std::vector<ResourceType> GetCollectableData() const;
    engine::Vector3 GetNextItemPosition() const;
    static engine::Vector3 GetDirectionFromDimension(StackDimension dimension);
    float GetSizeAmountFromDimension(StackDimension dimension) const;
    void ReOrganizeItems();
    // Lowering it removes nothing; AddItem just refuses until the count falls below the new value.
    void SetStackCapacity(int capacity) { stackCapacity = capacity; }
    void SetDimensionLimits(int x, int y, int z);
    void SetDimensionLimit(StackDimension dimension, int limit);
    int GetDimensionLimit(StackDimension dimension) const;
    void SetIsClosedToAdd(bool value) { _isClosedToAdd = value; }

private:
    // The slot of the n-th pickup, in the stack's own space.
    engine::Vector3 SlotPosition(int n) const;
    void DropFromTypeIndex(Collectable* item);
    // Pickups destroyed elsewhere leave the lists.
    void DropDead();

    // AddItem does not look at this flag, so a caller that wants it respected must ask
    // IsCloseToAdd first.
    bool _isClosedToAdd = false;
    // Bottom to top; the index is also the slot number given to SlotPosition.
    std::vector<engine::Ref<Collectable>> _stackItems;
    // The same pickups grouped by type. Any change to one container has to be made in the other
    // too.
    std::map<ResourceType, std::vector<engine::Ref<Collectable>>> _itemTypeItemsDictionary;
};
