/*
 * Keeps the player's resource amounts in one save record and carries each change on to the HUD,
 * the listeners and the save store. On waking it loads the record, drops types the settings no
 * longer list, builds the info table, then fills in the types the record lacks. Later changes go
 * through the increase and decrease methods, and payments and the revive penalty are built on the
 * latter. The record holds the amounts and discovered flags, while a separate order list decides
 * the sequence in which types are shown and penalised.
 */
#include "economy/resources/resource_controller.h"

#include <algorithm>
#include <cmath>

#include "economy/bags/resource_bag.h"
#include "economy/resources/resource_interface.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "framework/save/save_manager.h"

ENGINE_REGISTER_COMPONENT(ResourceController);

// Set in Awake and cleared in OnDestroy, so Instance() gives null before the first store wakes and
// after it has gone.
engine::Ref<ResourceController> ResourceController::_instance;

// The order matters: the record must be loaded before the resource dictionary is built, because an
// empty record is what marks a first start. A second store destroys its own object and returns
// before it touches the record or the HUD.
void ResourceController::Awake() {
    if (_instance && _instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    _instance = this;
    LoadResourceData();
    CreateResourcePoolTypesDictionary();
    CreateResourcesDictionary();
}

// The queued write calls back into this object to read _saveData, so it has to run while the
// object still exists.
void ResourceController::OnDestroy() {
    // What changed this frame is written before the store goes.
    if (auto* store = Brindle::SaveManager::SaveManager::Instance()) store->WriteNow(kSaveId);
    // A store that is not the live one must leave the pointer alone, or its removal would unset
    // the store in charge.
    if (_instance.get() == this) _instance = nullptr;
}

// Leaves the record empty when there is no save store or nothing can be loaded;
// CreateResourcesDictionary then treats the game as newly started. The same happens when pruning
// removes every saved type.
void ResourceController::LoadResourceData() {
    _saveData = ResourceControllerSaveData{};
    _order.clear();
    auto* store = Brindle::SaveManager::SaveManager::Instance();
    if (!store) return;
    auto loaded = store->LoadSaveData<ResourceControllerSaveData>(kSaveId);
    if (!loaded) return;
    _saveData = *loaded.value();
    auto& dict = _saveData.ResourceTypesAndAmounts;
    // The iterator moves on in one of two ways: erase returns the next entry, and a kept entry is
    // stepped over. The pruned record is not written here; it goes out with the next save.
    for (auto it = dict.begin(); it != dict.end();) {
        const bool listed = std::any_of(resources.begin(), resources.end(),
                                        [&](const auto& e) { return e.resourceType == it->first; });
        if (!listed) {
            engine::Log::Info("Removed => {0}", ResourceTypeName(it->first));
            it = dict.erase(it);
        } else {
            ++it;
        }
    }
    // The record keeps no order of its own: held types follow the editor list, as when first made.
    for (const auto& e : resources)
        if (dict.count(e.resourceType) && std::find(_order.begin(), _order.end(), e.resourceType) == _order.end())
            _order.push_back(e.resourceType);
}

// Stops at the first repeated type: the rows before it stay usable, and those after it are not
// added, so GetResourceInfo gives null for them.
void ResourceController::CreateResourcePoolTypesDictionary() {
    _resourceTypeResourceInfoDictionary.clear();
    for (const auto& row : resourceInfos) {
        const bool duplicate = std::any_of(_resourceTypeResourceInfoDictionary.begin(),
                                           _resourceTypeResourceInfoDictionary.end(),
                                           [&](const auto& p) { return p.first == row.resourceType; });
        if (duplicate) {
            engine::Log::Error("ResourceController: resource info for {0} listed twice", ResourceTypeName(row.resourceType));
            _configurationBroken = true;
            return;
        }
        _resourceTypeResourceInfoDictionary.emplace_back(row.resourceType, row.resourceInfo);
    }
}

// Works in two ways. With a loaded record, saved amounts are shown, newly listed types are added
// at their starting amounts, and nothing is saved. With an empty record, the whole list is taken
// at its starting amounts and saved. Both begin with a hidden HUD row and end with one sort.
void ResourceController::CreateResourcesDictionary() {
    IResourceInterfaceManager* ui = ResourceInterface::Current();
    IResourceCurrencyRow* row = ui ? ui->GetCurrencyRow() : nullptr;
    if (row) row->HideAllResources();
    auto& dict = _saveData.ResourceTypesAndAmounts;
    // Looks only at entries before i, so the first copy of a type passes and the second is the one
    // reported.
    auto listedTwice = [&](size_t i) {
        for (size_t j = 0; j < i; ++j)
            if (resources[j].resourceType == resources[i].resourceType) return true;
        return false;
    };
    if (!dict.empty()) {
        for (ResourceType type : _order) {
            // The false marks a slot that was already discovered in an earlier session. Types
            // saved as undiscovered are left to UpdateUI, which reveals them if their amount is
            // not 0.
            if (row && dict[type].isDiscovered) row->ShowDiscoveredResource(type, false);
            UpdateUI(type);
        }
        for (size_t i = 0; i < resources.size(); ++i) {
            const auto& e = resources[i];
            // The saved amount wins over the list: with 7 saved and a starting amount of 50, the
            // store keeps 7.
            if (dict.count(e.resourceType)) continue;
            if (listedTwice(i)) {
                engine::Log::Error("ResourceController: resource {0} listed twice", ResourceTypeName(e.resourceType));
                _configurationBroken = true;
                break;
            }
            dict[e.resourceType] = ResourceSaveData{e.amount, false};
            _order.push_back(e.resourceType);
            UpdateUI(e.resourceType);
        }
        if (row) row->SortCurrencyAmountHolders();
        return;
    }
    dict.clear();
    _order.clear();
    for (size_t i = 0; i < resources.size(); ++i) {
        const auto& e = resources[i];
        // For Money 1 followed by Money 2, the first row is stored, the second ends the loop, and
        // Money stays at 1. Rows after the repeat are not taken.
        if (listedTwice(i)) {
            engine::Log::Error("ResourceController: resource {0} listed twice", ResourceTypeName(e.resourceType));
            _configurationBroken = true;
            break;
        }
        dict[e.resourceType] = ResourceSaveData{e.amount, false};
        _order.push_back(e.resourceType);
        UpdateUI(e.resourceType);
    }
    if (row) row->SortCurrencyAmountHolders();
    SaveResourceData();
}

// Discovery happens here: the first time a type has an amount other than 0 it is flagged and its
// slot revealed, and the flag is not taken back at 0. Without an interface manager the method
// returns before that, so flags stay as they were. With a manager but no currency row, the flag is
// still set.
void ResourceController::UpdateUI(ResourceType resourceType) {
    IResourceInterfaceManager* ui = ResourceInterface::Current();
    if (!ui) return;
    IResourceCurrencyRow* row = ui->GetCurrencyRow();
    ResourceSaveData* data = Find(resourceType);
    if (!data) return;
    if (!data->isDiscovered) {
        // An undiscovered type at 0 gets neither a slot nor a text.
        if (data->amount == 0) return;
        data->isDiscovered = true;
        if (row) row->ShowDiscoveredResource(resourceType, true);
    }
    if (row) row->SetCurrencyAmountText(resourceType, data->amount);
}

void ResourceController::SortUIHolders(ResourceType resourceType) {
    IResourceInterfaceManager* ui = ResourceInterface::Current();
    if (!ui) return;
    if (IResourceCurrencyRow* row = ui->GetCurrencyRow()) row->SortCurrencyAmountHoldersIfOrderChanged(resourceType);
}

// The callback reads _saveData when the write is made, not when it is queued, so later changes in
// the same frame are included.
void ResourceController::SaveResourceData() {
    // Many changes in one frame (a burst of pickups) make one write at its end.
    if (auto* store = Brindle::SaveManager::SaveManager::Instance())
        store->SaveDataAtEndOfFrame(kSaveId, [this] { return engine::RecordPtr::View(_saveData); });
}

// Gives a pointer into the record, or null for a type not held. It uses find because operator[]
// would add the missing type to the record.
ResourceSaveData* ResourceController::Find(ResourceType resourceType) {
    auto& dict = _saveData.ResourceTypesAndAmounts;
    auto it = dict.find(resourceType);
    return it == dict.end() ? nullptr : &it->second;
}

const ResourceSaveData* ResourceController::Find(ResourceType resourceType) const {
    const auto& dict = _saveData.ResourceTypesAndAmounts;
    auto it = dict.find(resourceType);
    return it == dict.end() ? nullptr : &it->second;
}

// The HUD is brought up to date before listeners are told, and UpdateUI may set the discovered
// flag, so it has to come before the save.
int ResourceController::IncreaseResourceAmount(ResourceType resourceType, int amount) {
    ResourceSaveData* data = Find(resourceType);
    if (!data) return 0;
    data->amount += amount;
    UpdateUI(resourceType);
    SortUIHolders(resourceType);
    ResourceAmountIncreased.Raise(resourceType, amount);
    SaveResourceData();
    // Looked up again because a listener may have changed the store in the meantime; the result is
    // the amount after the listeners ran.
    data = Find(resourceType);
    return data ? data->amount : 0;
}

// Listeners hear the amount asked for, not the amount taken: with 3 held and 5 asked, the store
// ends at 0 and the event carries 5. They run after the amount has dropped but before the HUD
// shows it.
int ResourceController::DecreaseResourceAmount(ResourceType resourceType, int amount) {
    ResourceSaveData* data = Find(resourceType);
    if (!data) return 0;
    data->amount -= amount;
    if (data->amount < 0) data->amount = 0;
    ResourceAmountDecreased.Raise(resourceType, amount);
    UpdateUI(resourceType);
    SortUIHolders(resourceType);
    SaveResourceData();
    data = Find(resourceType);
    return data ? data->amount : 0;
}

int ResourceController::GetResourceAmount(ResourceType resourceType) const {
    const ResourceSaveData* data = Find(resourceType);
    return data ? data->amount : 0;
}

bool ResourceController::IsHeld(ResourceType resourceType) const { return Find(resourceType) != nullptr; }

bool ResourceController::IsDiscovered(ResourceType resourceType) const {
    const ResourceSaveData* data = Find(resourceType);
    return data && data->isDiscovered;
}

ResourceInfo* ResourceController::GetResourceInfo(ResourceType resourceType) const {
    for (const auto& [type, info] : _resourceTypeResourceInfoDictionary)
        if (type == resourceType) return info.get();
    return nullptr;
}

bool ResourceController::IsStoredInResourceBag(ResourceType resourceType) const {
    const ResourceInfo* info = GetResourceInfo(resourceType);
    return info && info->storedInResourceBag;
}

// A type not held counts as 0, so a cost above 0 in it fails. An empty cost is always held.
bool ResourceController::HoldsAll(const ResourceTypesAndAmounts& cost) const {
    for (const auto& e : cost.resourceTypeResourceAmountEntries)
        if (GetResourceAmount(e.resourceType) < e.amount) return false;
    return true;
}

void ResourceController::Pay(const ResourceTypesAndAmounts& cost, ResourceBag* payerBag) {
    for (const auto& e : cost.resourceTypeResourceAmountEntries) Pay(e.resourceType, e.amount, payerBag);
}

// Does not check that the amount is there; callers ask HoldsAll first, as a short store would
// simply end at 0. The bag keeps its own count, so it has to be lowered separately.
void ResourceController::Pay(ResourceType resourceType, int amount, ResourceBag* payerBag) {
    DecreaseResourceAmount(resourceType, amount);
    if (payerBag && IsStoredInResourceBag(resourceType)) payerBag->ChangeCurrentAmount(resourceType, -amount);
}

std::vector<ResourceTypeResourceAmountEntry> ResourceController::GetResourceTypeAmountEntryByTypes(
    const std::vector<ResourceType>& types) const {
    std::vector<ResourceTypeResourceAmountEntry> out;
    for (ResourceType type : types) {
        // Types not held read as 0, so the one test below drops them together with the empty ones.
        const int amount = GetResourceAmount(type);
        if (amount > 0) out.push_back({type, amount});
    }
    return out;
}

std::vector<ResourceTypeResourceAmountEntry> ResourceController::LosePercentageOfAllResource() {
    std::vector<ResourceTypeResourceAmountEntry> out;
    // A copy, because each decrease raises an event while the loop is running.
    const std::vector<ResourceType> held = _order;
    for (ResourceType type : held) {
        const ResourceInfo* info = GetResourceInfo(type);
        // The percentage is a fraction of 1, so 0.25 of 10 gives 2.5. A type without an info row
        // loses nothing but is still listed.
        const float percentage = info ? info->lossPercentage : 0.0f;
        const float raw = percentage * static_cast<float>(GetResourceAmount(type));
        // Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
        const int loss = static_cast<int>(std::nearbyint(raw));
        DecreaseResourceAmount(type, loss);
        out.push_back({type, loss});
    }
    return out;
}
