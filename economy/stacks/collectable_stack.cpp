/*
 * Keeps a pile of pickups in two views, an ordered list from bottom to top and an index by
 * resource type, and works out the grid slot for each place in the pile. Adding and removing must
 * update both views before the events are raised, so that handlers see a consistent stack. The
 * methods that change the pile first drop destroyed pickups, while the const queries work on the
 * lists as they stand. Positions are set on removal and on reorganizing, but not on adding.
 */
#include "economy/stacks/collectable_stack.h"

#include <algorithm>

#include "economy/collectables/collectable.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(CollectableStack);

namespace {
bool HasType(const std::vector<ResourceType>& types, ResourceType t) {
    return std::find(types.begin(), types.end(), t) != types.end();
}
}  // namespace

// Prunes both views without raising events or moving the survivors, so gaps in the pile stay until
// ReOrganizeItems runs.
void CollectableStack::DropDead() {
    std::erase_if(_stackItems, [](const engine::Ref<Collectable>& c) { return !c; });
    for (auto it = _itemTypeItemsDictionary.begin(); it != _itemTypeItemsDictionary.end();) {
        std::erase_if(it->second, [](const engine::Ref<Collectable>& c) { return !c; });
        // A type without pickups loses its key, because IsItemTypeExists tests for the key alone.
        it = it->second.empty() ? _itemTypeItemsDictionary.erase(it) : std::next(it);
    }
}

bool CollectableStack::AddItem(Collectable* item) {
    if (!item) return false;
    // Pruning comes before the capacity check so that destroyed pickups don't take up room.
    DropDead();
    if (ItemCount() >= stackCapacity) {
        engine::Log::Info("Stack Capacity Full!");
        return false;
    }
    // A second entry for the same pickup would count it twice and give it two slots.
    if (Contains(item)) {
        engine::Log::Info("Stack Item Already In The Stack!");
        return false;
    }
    _stackItems.emplace_back(item);
    _itemTypeItemsDictionary[item->GetResourceType()].emplace_back(item);
    // Both views already hold the item here, so the count passed on includes it.
    StackAmountChanged.Raise(ItemCount());
    ItemAdded.Raise(item);
    return true;
}

void CollectableStack::DropFromTypeIndex(Collectable* item) {
    // The lookup uses the item's present type, so that type must not change while the item is in
    // the stack; otherwise its old index entry would be left behind.
    auto it = _itemTypeItemsDictionary.find(item->GetResourceType());
    if (it == _itemTypeItemsDictionary.end()) return;
    std::erase_if(it->second, [item](const engine::Ref<Collectable>& c) { return c.get() == item; });
    if (it->second.empty()) _itemTypeItemsDictionary.erase(it);
}

void CollectableStack::RemoveItem(Collectable* itemToRemove) {
    DropDead();
    if (_stackItems.empty()) {
        engine::Log::Info("Stack Is Empty!");
        return;
    }
    for (int k = ItemCount() - 1; k >= 0; --k) {
        // An item that isn't in the stack, or null, matches nothing, so the call ends without an
        // event.
        if (_stackItems[k].get() != itemToRemove) continue;
        // The pile above the gap slides down one slot.
        for (int j = ItemCount() - 1; j > k; --j)
            _stackItems[j]->transform()->SetLocalPosition(_stackItems[j - 1]->transform()->localPosition());
        _stackItems.erase(_stackItems.begin() + k);
        DropFromTypeIndex(itemToRemove);
        StackAmountChanged.Raise(ItemCount());
        ItemRemoved.Raise();
        return;
    }
}

Collectable* CollectableStack::GetLastItem(bool remove) {
    DropDead();
    if (_stackItems.empty()) {
        engine::Log::Info("Stack Is Empty!");
        return nullptr;
    }
    Collectable* top = _stackItems.back().get();
    // The top has nothing above it, so RemoveItem moves no other pickup, but it still raises both
    // events before the pointer is returned.
    if (remove) RemoveItem(top);
    return top;
}

std::vector<Collectable*> CollectableStack::GetLastNItems(int n, bool remove) {
    DropDead();
    std::vector<Collectable*> out;
    if (_stackItems.empty()) {
        engine::Log::Info("Stack Is Empty!");
        return out;
    }
    if (n <= 0) return out;
    if (ItemCount() < n) {
        for (const auto& c : _stackItems) out.push_back(c.get());
        if (remove) _stackItems.clear();
    } else {
        // Taken from the top down: with 5 pickups and n = 2, this gives indexes 4 and 3. What
        // remains below needs no sliding.
        for (int i = 0; i < n; ++i) out.push_back(_stackItems[ItemCount() - 1 - i].get());
        if (remove) _stackItems.resize(_stackItems.size() - static_cast<size_t>(n));
    }
    if (remove) {
        for (Collectable* c : out) DropFromTypeIndex(c);
        // A batch raises each event once, however many pickups left, so listeners should use the
        // count and not tally the events.
        StackAmountChanged.Raise(ItemCount());
        ItemRemoved.Raise();
    }
    return out;
}

Collectable* CollectableStack::GetLastItemByTypes(const std::vector<ResourceType>& types, bool remove) {
    DropDead();
    if (_stackItems.empty()) {
        engine::Log::Info("Stack Is Empty!");
        return nullptr;
    }
    // Answered from the type index, which spares a walk through the pile when none of the types is
    // present.
    if (!IsItemTypesExists(types)) {
        engine::Log::Info("Item Types Does Not Exists!");
        return nullptr;
    }
    // Searches from the top, so the match nearest the top wins. Removing it from the middle makes
    // the pickups above slide down.
    for (int k = ItemCount() - 1; k >= 0; --k) {
        Collectable* c = _stackItems[k].get();
        if (!HasType(types, c->GetResourceType())) continue;
        if (remove) RemoveItem(c);
        return c;
    }
    return nullptr;
}

std::vector<Collectable*> CollectableStack::GetItemsByTypes(const std::vector<ResourceType>& types) const {
    std::vector<Collectable*> out;
    if (_stackItems.empty()) {
        engine::Log::Info("Stack Is Empty!");
        return out;
    }
    // Lists matches from the top down. The null test is needed because this const method cannot
    // prune destroyed pickups.
    for (int k = ItemCount() - 1; k >= 0; --k)
        if (Collectable* c = _stackItems[k].get(); c && HasType(types, c->GetResourceType())) out.push_back(c);
    return out;
}

bool CollectableStack::Contains(const Collectable* item) const {
    return std::any_of(_stackItems.begin(), _stackItems.end(),
                       [item](const engine::Ref<Collectable>& c) { return c.get() == item; });
}

Collectable* CollectableStack::GetItemByIndex(int index) const {
    if (index < 0 || index >= ItemCount()) return nullptr;
    // Can still be null for a valid index if that pickup was destroyed after the last pruning.
    return _stackItems[index].get();
}

bool CollectableStack::IsItemTypeExists(ResourceType type) const { return _itemTypeItemsDictionary.count(type) != 0; }

bool CollectableStack::IsItemTypesExists(const std::vector<ResourceType>& types) const {
    return std::any_of(types.begin(), types.end(), [this](ResourceType t) { return IsItemTypeExists(t); });
}

int CollectableStack::GetItemAmountByType(ResourceType type) const {
    auto it = _itemTypeItemsDictionary.find(type);
    return it == _itemTypeItemsDictionary.end() ? 0 : static_cast<int>(it->second.size());
}

std::vector<ResourceType> CollectableStack::GetCollectableData() const {
    std::vector<ResourceType> out;
    // Types come out from bottom to top, one per live pickup, so a type repeats as often as it is
    // stacked.
    for (const auto& c : _stackItems)
        if (c) out.push_back(c->GetResourceType());
    return out;
}

engine::Vector3 CollectableStack::GetDirectionFromDimension(StackDimension dimension) {
    switch (dimension) {
        case StackDimension::Height: return {0, 1, 0};
        case StackDimension::Width: return {-1, 0, 0};
        case StackDimension::Depth: return {0, 0, 1};
    }
    return {};
}

float CollectableStack::GetSizeAmountFromDimension(StackDimension dimension) const {
    switch (dimension) {
        case StackDimension::Height: return itemSize.y + space;
        case StackDimension::Width: return itemSize.x + space;
        case StackDimension::Depth: return itemSize.z + space;
    }
    return 0.0f;
}

// The count equals the index the next pickup will get, so ask for this before AddItem; afterwards
// it points one slot further.
engine::Vector3 CollectableStack::GetNextItemPosition() const { return SlotPosition(ItemCount()); }

engine::Vector3 CollectableStack::SlotPosition(int n) const {
    // Raises the slot by half an item's height, 0.1 with the default size.
    const engine::Vector3 lift = engine::Vector3::up() * (itemSize.y * 0.5f);
    // A stack without axes piles everything on its origin.
    if (dimensions.empty()) return lift;
    auto axis = [this](size_t k) {
        const StackDimension d = dimensions[k].stackDimension;
        return GetDirectionFromDimension(d) * GetSizeAmountFromDimension(d);
    };
    const int l0 = dimensions[0].dimensionLimit;
    // A first axis without a limit takes the whole pile, and later axes are never reached.
    if (l0 <= 0) return axis(0) * static_cast<float>(n) + lift;
    // Splits n like digits, with the first axis changing fastest. With Width 2, Depth 3 and an
    // open Height, n = 7 gives i0 = 1, q = 3, i1 = 0 and i2 = 7 / 6 = 1. At the default size and
    // space that is (-0.55, 0.35, 0), lift included.
    const int i0 = n % l0;
    const int q = n / l0;
    if (dimensions.size() < 2) return axis(0) * static_cast<float>(i0) + lift;
    const int l1 = dimensions[1].dimensionLimit;
    // An open second axis takes all further rows, so a third axis stays unused.
    if (l1 <= 0) return axis(0) * static_cast<float>(i0) + axis(1) * static_cast<float>(q) + lift;
    const int i1 = q % l1;
    int i2 = n / (l0 * l1);
    if (dimensions.size() < 3)
        return axis(0) * static_cast<float>(i0) + axis(1) * static_cast<float>(i1) + lift;
    const int l2 = dimensions[2].dimensionLimit;
    // A limited third axis starts over when the grid is full: limits 2, 3 and 4 make 24 slots, and
    // n = 24 lands on slot 0 again.
    if (l2 > 0) i2 %= l2;
    return axis(0) * static_cast<float>(i0) + axis(1) * static_cast<float>(i1) + axis(2) * static_cast<float>(i2) +
           lift;
}

void CollectableStack::ReOrganizeItems() {
    DropDead();
    if (_stackItems.empty()) return;
    // Looping over a copy keeps the iteration valid even if the stack's own list changes
    // meanwhile.
    const auto items = _stackItems;
    for (size_t i = 0; i < items.size(); ++i) items[i]->transform()->SetLocalPosition(SlotPosition(static_cast<int>(i)));
}

void CollectableStack::SetDimensionLimits(int x, int y, int z) {
    // The limits go to the first three entries by position, whichever directions those have. With
    // fewer than three axes they are ignored, but the pile is still laid out again.
    if (dimensions.size() > 2) {
        dimensions[0].dimensionLimit = x;
        dimensions[1].dimensionLimit = y;
        dimensions[2].dimensionLimit = z;
    }
    ReOrganizeItems();
}

void CollectableStack::SetDimensionLimit(StackDimension dimension, int limit) {
    for (auto& d : dimensions) {
        if (d.stackDimension != dimension) continue;
        d.dimensionLimit = limit;
        ReOrganizeItems();
        return;
    }
}

int CollectableStack::GetDimensionLimit(StackDimension dimension) const {
    for (const auto& d : dimensions)
        if (d.stackDimension == dimension) return d.dimensionLimit;
    // Means the stack has no such axis; a stored limit of 0 or less means the axis has no end.
    return -1;
}
