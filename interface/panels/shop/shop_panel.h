#pragma once

#include <map>
#include <vector>

#include "economy/buildings/resource_sell_building.h"
#include "economy/resources/resource_type.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "interface/panels/panel.h"

namespace engine {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine
class Collector;
class ShopPanel;

// One resource on sale: its picture, how many to sell (a slider from 1 to what was held when the row
// was made) and what that brings, and a sell button.
class ResourceSellHolder : public engine::Component {
public:
    engine::Ref<engine::Image> resourceImage;
    engine::Ref<engine::Text> resourceAmountText;
    engine::Ref<engine::Text> moneyAmountText;
    engine::Ref<engine::Slider> quantitySlider;
    engine::Ref<engine::Button> sellButton;

    static void Describe(engine::Settings<ResourceSellHolder>& s);

    void Initialize(ResourceType type, int amount, ShopPanel* shop);
    // Sells at most what the store still holds, pays for what was sold and reports it.
    void SellResource(int amount, bool sellAll);
    void SellAll();
    void OnSellButtonClicked();
    void OnSliderValueChanged(float value);

    ResourceType GetResourceType() const { return _resourceType; }
    int Price() const { return _price; }
    int MaxAmount() const { return _maxAmount; }
    int AmountToSell() const { return _amountToSell; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshTexts();

    ResourceType _resourceType = ResourceType::Money;
    int _price = 0;
    int _maxAmount = 0;
    int _amountToSell = 0;
    engine::Ref<ShopPanel> _shop;
};

// The shop over the HUD while the player stands in the sell building: a row per resource with a price
// that the store holds, and Sell All with the value of everything listed.
class ShopPanel : public Brindle::UIManager::Panel, public IShopPanel {
public:
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> sellAllButton;
    engine::Ref<engine::GameObject> noItemsToSellObj;
    engine::Ref<ResourceSellHolder> resourceSellHolderTemplate;
    engine::Ref<engine::Transform> resourceSellHolderContainer;
    engine::Ref<engine::Text> sellAllTotalValue;

    static void Describe(engine::Settings<ShopPanel>& s);

    void SetCollector(Collector* collector) override;
    Collector* GetCollector() const { return _collector.get(); }

    void SellAll();
    virtual void OnCloseButtonClicked();
    // Rebuilds the rows from the store.
    void UpdateRows();

    // The row of a type, or null.
    ResourceSellHolder* RowOf(ResourceType type) const;
    std::vector<ResourceSellHolder*> Rows() const;
    int TotalValue() const { return _totalValue; }
    const std::vector<ResourceType>& TradableResourceTypes() const { return _tradableResourceTypes; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void BuildTradableList();

    engine::Ref<Collector> _collector;
    std::vector<ResourceType> _tradableResourceTypes;
    std::map<ResourceType, engine::Ref<ResourceSellHolder>> _resourceTypeResourceSellHolders;
    int _totalValue = 0;
};
