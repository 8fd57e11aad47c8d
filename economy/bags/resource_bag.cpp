/*
 * Keeps per-type counts and a running total in step, tells listeners about changes and runs the
 * bag's indicator. ChangeCurrentAmount is the path for single changes: it moves count and total
 * together, shows the indicator, then raises the event. SetResources swaps the whole contents and
 * leaves both indicator and listeners alone. Update hides the indicator once no change has come
 * for the fade-out time.
 */
#include "economy/bags/resource_bag.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(ResourceBag);

int ResourceAmountMap::Get(ResourceType type) const {
    for (const auto& [t, n] : _entries)
        if (t == type) return n;
    return 0;
}

bool ResourceAmountMap::Contains(ResourceType type) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.first == type; });
}

int& ResourceAmountMap::operator[](ResourceType type) {
    for (auto& e : _entries)
        if (e.first == type) return e.second;
    _entries.emplace_back(type, 0);
    // The reference holds only until the next new type is added, as growing the vector can move
    // its entries.
    return _entries.back().second;
}

std::map<ResourceType, int> ResourceAmountMap::ToMap() const {
    std::map<ResourceType, int> out;
    for (const auto& [t, n] : _entries) out[t] = n;
    return out;
}

void ResourceBag::Awake() {
    ShowIndicator(false);
    if (auto* sign = infiniteIndicator.get()) sign->SetActive(false);
    // Runs after the sign was hidden above, so a sign left on in the scene stays on only for an
    // unlimited bag.
    if (hasUnlimitedCapacity)
        if (auto* sign = infiniteIndicator.get()) sign->SetActive(true);
}

void ResourceBag::Update() {
    if (!_indicatorShown) return;
    _resourceIndicatorShowTimer += engine::Time::deltaTime();
    // The timer keeps running while the bag is full, so a bag that stops being full through a
    // larger capacity can lose its indicator on the next update.
    if (_resourceIndicatorShowTimer >= resourceIndicatorFadeOutDuration && !IsFull()) ShowIndicator(false);
}

void ResourceBag::ChangeCurrentAmount(ResourceType type, int amount) {
    int& count = _resourceAmounts[type];
    const int before = count;
    count = std::max(0, count + amount);
    // The total moves by the clamped difference: with 3 held, a change of -5 leaves 0 and lowers
    // the total by 3, while the event below still carries -5.
    _currentAmount = std::max(0, _currentAmount + (count - before));
    UpdateIndicator();
    CurrentAmountChanged.Raise(_currentAmount, amount);
}

void ResourceBag::SetResources(const std::optional<ResourceAmountMap>& amounts) {
    _resourceAmounts.Clear();
    _currentAmount = 0;
    if (amounts) {
        _resourceAmounts = *amounts;
        int total = 0;
        for (const auto& [t, n] : _resourceAmounts) total += n;
        _currentAmount = std::max(0, total);
    }
}

void ResourceBag::SetResources(const std::map<ResourceType, int>& amounts) {
    ResourceAmountMap m;
    // Coming from a sorted map, the entries end up in enum value order, which
    // GetFirstNonZeroResourceType then follows.
    for (const auto& [t, n] : amounts) m[t] = n;
    SetResources(std::optional<ResourceAmountMap>(m));
}

void ResourceBag::SetCapacity(int value) {
    capacity = value;
    CapacityChanged.Raise(capacity);
}

void ResourceBag::SetUnlimitedCapacity(bool value) {
    hasUnlimitedCapacity = value;
    if (auto* sign = infiniteIndicator.get()) sign->SetActive(value);
}

ResourceType ResourceBag::GetFirstNonZeroResourceType() const {
    for (const auto& [t, n] : _resourceAmounts)
        if (n > 0) return t;
    return ResourceType::Money;
}

void ResourceBag::UpdateIndicator() {
    // Restarting the wait here gives each change the full fade-out time.
    _resourceIndicatorShowTimer = 0.0f;
    ShowIndicator(true);
    if (auto* ind = resourceIndicator.get()) ind->UpdateIndicator(_currentAmount, capacity);
}

void ResourceBag::ShowIndicator(bool show) {
    _indicatorShown = show;
    if (auto* ind = resourceIndicator.get()) ind->ShowResourceIndicator(show);
}
