/*
 * Turns the store's priced resources into rows and trades their units for Money. Enabling the
 * panel lists the priced types and then builds the rows; each row copies its price and amount at
 * that moment and looks at the store again only when it sells. A sale from one row updates the bag
 * and the store, reports the sale and has the panel rebuild, which destroys that row. Selling
 * everything holds the rebuild back until all rows are done. Both ways out show the Game panel,
 * and the UI manager closes the shop as part of that.
 */
#include "interface/panels/shop/shop_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "economy/bags/resource_bag.h"
#include "economy/collectables/collector.h"
#include "economy/resources/resource_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/utility/utility.h"
#include "interface/panels/ui_manager.h"
#include "interface/widgets/template_copy.h"
#include "services/haptics/game_vibration_manager.h"

ENGINE_REGISTER_COMPONENT(ResourceSellHolder);
ENGINE_REGISTER_COMPONENT(ShopPanel);

using Brindle::UIManager::PanelType;
using Brindle::UIManager::UIManager;

// ---- ResourceSellHolder ----

void ResourceSellHolder::Describe(engine::Settings<ResourceSellHolder>& s) {
    s.Field("resourceImage", &ResourceSellHolder::resourceImage);
    s.Field("resourceAmountText", &ResourceSellHolder::resourceAmountText);
    s.Field("moneyAmountText", &ResourceSellHolder::moneyAmountText);
    s.Field("quantitySlider", &ResourceSellHolder::quantitySlider);
    s.Field("sellButton", &ResourceSellHolder::sellButton);
}

// Paired with OnDisable, so a hidden row hears nothing and showing it again does not add a second
// listener. A row without a slider or button is accepted.
void ResourceSellHolder::OnEnable() {
    if (auto* s = quantitySlider.get()) s->onValueChanged.Add(this, &ResourceSellHolder::OnSliderValueChanged);
    if (auto* b = sellButton.get()) b->onClick.Add(this, &ResourceSellHolder::OnSellButtonClicked);
}

void ResourceSellHolder::OnDisable() {
    if (auto* s = quantitySlider.get()) s->onValueChanged.Remove(this, &ResourceSellHolder::OnSliderValueChanged);
    if (auto* b = sellButton.get()) b->onClick.Remove(this, &ResourceSellHolder::OnSellButtonClicked);
}

// Without a store, or without settings for the type, the price is 0 and the picture stays the
// template's.
void ResourceSellHolder::Initialize(ResourceType type, int amount, ShopPanel* shop) {
    _shop = shop;
    _resourceType = type;
    ResourceController* store = ResourceController::Instance();
    ResourceInfo* info = store ? store->GetResourceInfo(type) : nullptr;
    _price = info ? info->value : 0;
    _maxAmount = amount;
    // Half the stock, rounded up: 7 gives (7 + 1) / 2 = 4 and 1 gives 1. An amount of 0 still
    // gives 1, and SellResource cuts that down to what the store holds.
    _amountToSell = std::max(1, (amount + 1) / 2);
    // Set by code, so no haptic: only the player's drags vibrate.
    if (auto* s = quantitySlider.get()) {
        // The limits go in before the value, so the value is not held against the template's old
        // range. The upper limit is at least 1 and so never falls below the lower one.
        s->SetMinValue(1.0f);
        s->SetMaxValue(static_cast<float>(std::max(1, _maxAmount)));
        s->SetValueWithoutNotify(static_cast<float>(_amountToSell));
    }
    if (auto* i = resourceImage.get(); i && info) i->SetSprite(info->resourceSprite);
    RefreshTexts();
}

void ResourceSellHolder::RefreshTexts() {
    // Widened before multiplying: 1,000,000,000 units at 3 make 3,000,000,000, which is more than
    // a 32-bit int can hold.
    if (auto* t = moneyAmountText.get())
        t->SetText(Utility::ToKMB(static_cast<int64_t>(_price) * _amountToSell));
    if (auto* t = resourceAmountText.get()) t->SetText(Utility::ToKMB(_amountToSell));
}

// With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. The texts show this whole
// number, not the slider's raw position.
void ResourceSellHolder::OnSliderValueChanged(float value) {
    // Halves go to the even neighbour.
    _amountToSell = static_cast<int>(std::nearbyint(value));
    RefreshTexts();
    GameVibrationManager::Instance()->Vibrate(VibrationType::SoftImpact);
}

void ResourceSellHolder::OnSellButtonClicked() { SellResource(_amountToSell, false); }

// Sells the whole amount the row was made with, whatever the slider says, and leaves the rebuild
// to the caller.
void ResourceSellHolder::SellAll() { SellResource(_maxAmount, true); }

void ResourceSellHolder::SellResource(int amount, bool sellAll) {
    ResourceController* store = ResourceController::Instance();
    if (!store) return;
    // The row was made from an older count: what left the store since (a revive penalty while the shop
    // is open) is not sold, and not paid for.
    const int sold = std::min(amount, store->GetResourceAmount(_resourceType));
    ShopPanel* shop = _shop.get();
    // With nothing left to sell there is no payment and no event, but a single-row sale still goes
    // on to the rebuild, which removes the outdated row.
    if (sold > 0) {
        // No collector just means no bag to empty; the store is still charged and paid.
        Collector* collector = shop ? shop->GetCollector() : nullptr;
        if (collector && store->IsStoredInResourceBag(_resourceType))
            if (ResourceBag* bag = collector->resourceBag.get()) bag->ChangeCurrentAmount(_resourceType, -sold);
        // Uses the price copied when the row was made: 4 units at 3 bring 12.
        const int money = sold * _price;
        store->IncreaseResourceAmount(ResourceType::Money, money);
        store->DecreaseResourceAmount(_resourceType, sold);
        // Reported last, so a listener that reads the store finds both the Money and the reduced
        // stock.
        Brindle::EventManager::Get<ResourceSold>().Execute(sold, money);
    }
    // Stops here because a rebuild now would destroy the rows that ShopPanel::SellAll has yet to
    // sell.
    if (sellAll) return;
    // This destroys the row that is running, so nothing after it may use the row's fields.
    if (shop) shop->UpdateRows();
    GameVibrationManager::Instance()->Vibrate(VibrationType::MediumImpact);
}

// ---- ShopPanel ----

void ShopPanel::Describe(engine::Settings<ShopPanel>& s) {
    s.Inherit<Brindle::UIManager::Panel>();
    s.Field("closeButton", &ShopPanel::closeButton);
    s.Field("sellAllButton", &ShopPanel::sellAllButton);
    s.Field("noItemsToSellObj", &ShopPanel::noItemsToSellObj);
    s.Field("resourceSellHolderTemplate", &ShopPanel::resourceSellHolderTemplate);
    s.Field("resourceSellHolderContainer", &ShopPanel::resourceSellHolderContainer);
    s.Field("sellAllTotalValue", &ShopPanel::sellAllTotalValue);
}

void ShopPanel::SetCollector(Collector* collector) { _collector = collector; }

void ShopPanel::OnEnable() {
    if (auto* b = closeButton.get()) b->onClick.Add(this, &ShopPanel::OnCloseButtonClicked);
    if (auto* b = sellAllButton.get()) b->onClick.Add(this, &ShopPanel::SellAll);
    // Must come before UpdateRows, which asks the store only for the types on this list. Prices
    // that become positive later are picked up the next time the panel is enabled.
    BuildTradableList();
    UpdateRows();
}

void ShopPanel::OnDisable() {
    if (auto* b = closeButton.get()) b->onClick.Remove(this, &ShopPanel::OnCloseButtonClicked);
    if (auto* b = sellAllButton.get()) b->onClick.Remove(this, &ShopPanel::SellAll);
}

void ShopPanel::BuildTradableList() {
    _tradableResourceTypes.clear();
    ResourceController* store = ResourceController::Instance();
    if (!store) return;
    for (const auto& [type, name] : engine::EnumNames<ResourceType>::entries) {
        // The shop pays in Money: selling Money for Money would only spin the count.
        if (type == ResourceType::Money) continue;
        ResourceInfo* info = store->GetResourceInfo(type);
        if (info && info->value > 0) _tradableResourceTypes.push_back(type);
    }
}

void ShopPanel::UpdateRows() {
    // Emptied first, so RowOf and Rows cannot hand out a row that is about to be destroyed.
    _resourceTypeResourceSellHolders.clear();
    if (engine::Transform* container = resourceSellHolderContainer.get())
    {
        // Walks a copy, since destroying a child may change the container's own list.
        const std::vector<engine::Transform*> children = container->children();
        for (engine::Transform* child : children) engine::Destroy(child->gameObject());
    }
    ResourceController* store = ResourceController::Instance();
    const std::vector<ResourceTypeResourceAmountEntry> entries =
        store ? store->GetResourceTypeAmountEntryByTypes(_tradableResourceTypes)
              : std::vector<ResourceTypeResourceAmountEntry>{};
    const bool none = entries.empty();
    // The note and the Sell All button are opposites: exactly one of them is switched on.
    if (auto* note = noItemsToSellObj.get()) note->SetActive(none);
    if (auto* b = sellAllButton.get()) b->gameObject()->SetActive(!none);
    if (none) return;
    _totalValue = 0;
    engine::Transform* parent = resourceSellHolderContainer ? resourceSellHolderContainer.get() : transform();
    for (const auto& e : entries) {
        ResourceSellHolder* row = ActiveCopyOf(resourceSellHolderTemplate.get(), parent);
        // Without a template there is no copy, and the entry adds nothing to the total.
        if (!row) continue;
        row->Initialize(e.resourceType, e.amount, this);
        // Counts the full amount, not the slider's half: 7 Iron at 3 and 2 Copper at 5 make 21 +
        // 10 = 31. Price() is valid only after Initialize.
        _totalValue += e.amount * row->Price();
        _resourceTypeResourceSellHolders[e.resourceType] = row;
    }
    if (auto* t = sellAllTotalValue.get()) t->SetText(Utility::ToKMB(_totalValue));
}

void ShopPanel::SellAll() {
    // The rows go when the shop rebuilds: sell from a copy.
    std::vector<engine::Ref<ResourceSellHolder>> rows;
    for (auto& [type, row] : _resourceTypeResourceSellHolders) rows.push_back(row);
    // The map keeps the rows sorted by type, so sales are reported in that order. A row destroyed
    // in the meantime reads as null and is skipped.
    for (auto& row : rows)
        if (ResourceSellHolder* r = row.get()) r->SellResource(r->MaxAmount(), true);
    UpdateRows();
    // Shown as a main panel and not as a popup, which makes the manager close the open panels,
    // this one included.
    UIManager::Show(PanelType::Game, false);
}

void ShopPanel::OnCloseButtonClicked() { UIManager::Show(PanelType::Game, false); }

// Null covers both a type that was never listed and a row that has since been destroyed.
ResourceSellHolder* ShopPanel::RowOf(ResourceType type) const {
    auto it = _resourceTypeResourceSellHolders.find(type);
    return it == _resourceTypeResourceSellHolders.end() ? nullptr : it->second.get();
}

std::vector<ResourceSellHolder*> ShopPanel::Rows() const {
    std::vector<ResourceSellHolder*> out;
    for (const auto& [type, row] : _resourceTypeResourceSellHolders)
        if (ResourceSellHolder* r = row.get()) out.push_back(r);
    return out;
}
