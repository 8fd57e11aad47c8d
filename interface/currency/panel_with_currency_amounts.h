#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/settings.h"
#include "engine/ui/rect_transform.h"
#include "interface/currency/currency_amount_holder.h"
#include "interface/currency/currency_amount_holder_id.h"
#include "interface/currency/panel_with_currency_amounts_settings.h"
#include "interface/panels/panel.h"

// A panel with the currency row: one slot per resource kind, kept sorted by amount (largest first),
// with text animations and bursts of flying icons that land in a slot. The resource store writes the
// amounts; the panel stores nothing.
class PanelWithCurrencyAmounts : public Brindle::UIManager::Panel {
public:
    // Settings.
    std::vector<engine::Ref<CurrencyAmountHolder>> currencyAmountHolders;
    engine::AssetRef<PanelWithCurrencyAmountsSettings> panelSettings;
    // The flying icon to copy while no pool of flying icons exists.
    engine::Ref<engine::GameObject> flyingCurrencyTemplate;
    // The two developer test actions.
    CurrencyAmountHolderID currencyAmountHolderIDTest = CurrencyAmountHolderID::Money;
    CurrencyAnimationType animationTypeTest = CurrencyAnimationType::Normal;
    int finalAmountTest = 0;
    engine::Ref<engine::RectTransform> initialRectForFlyingCurrenciesTest;

    static void Describe(engine::Settings<PanelWithCurrencyAmounts>& s) {
        s.Inherit<Brindle::UIManager::Panel>();
        s.Field("currencyAmountHolders", &PanelWithCurrencyAmounts::currencyAmountHolders);
        s.Field("panelSettings", &PanelWithCurrencyAmounts::panelSettings);
        s.Field("flyingCurrencyTemplate", &PanelWithCurrencyAmounts::flyingCurrencyTemplate);
        s.Field("currencyAmountHolderIDTest", &PanelWithCurrencyAmounts::currencyAmountHolderIDTest);
        s.Field("animationTypeTest", &PanelWithCurrencyAmounts::animationTypeTest);
        s.Field("finalAmountTest", &PanelWithCurrencyAmounts::finalAmountTest);
        s.Field("initialRectForFlyingCurrenciesTest", &PanelWithCurrencyAmounts::initialRectForFlyingCurrenciesTest);
    }

    void SetCurrencyAmountText(CurrencyAmountHolderID holderID, int currentCurrencyAmount);
    void SetCurrencyAmountHolderActive(CurrencyAmountHolderID holderID, bool active);
    void SortCurrencyAmountHolders();
    void SortCurrencyAmountHoldersIfOrderChanged(CurrencyAmountHolderID holderId);
    // Animates a slot's text toward a new amount. A missing or busy slot does nothing and the callback
    // never comes.
    void AnimateCurrencyAmountText(CurrencyAmountHolderID holderID, CurrencyAnimationType animType, int finalAmount,
                                   CurrencyAnimationCompleted onAnimationCompleted = {});
    // Flies a burst of icons from a rectangle into a slot. False when the flight was refused (no slot,
    // or the slot is busy): the callback never comes then, and whoever pays on arrival must pay now.
    // A flight that started always calls back once, also when a later flight takes its icons first.
    bool CreateFlyingCurrencies(CurrencyAmountHolderID holderID, CurrencyAnimationType animType, int finalAmount,
                                engine::RectTransform* initialTransformForFlyingCurrencies,
                                CurrencyAnimationCompleted onAnimationCompleted = {});
    virtual void ResetPanel();
    CurrencyAmountHolder* GetCurrencyAmountHolder(CurrencyAmountHolderID holderID) const;

    // The developer test actions, with the test settings.
    void AnimateCurrencyAmountText_Test();
    void CreateFlyingCurrencies_Test();

    // Icons of the flights still in the air.
    int FlyingCurrencyCount() const;

    const PanelWithCurrencyAmountsSettings& Settings() const;

    void Awake() override;
    void OnEnable() override;

protected:
    struct FlyingIcon {
        engine::Ref<engine::GameObject> icon;
        bool arrived = false;
    };
    struct Flight {
        CurrencyAmountHolderID holderID = CurrencyAmountHolderID::Money;
        CurrencyAnimationType animType = CurrencyAnimationType::None;
        int finalAmount = 0;
        CurrencyAnimationCompleted onAnimationCompleted;
        std::vector<FlyingIcon> icons;  // in creation order
        bool finished = false;  // the caller was told
        bool cleared = false;   // a later flight into the slot took over; its icons are back
    };

    void ClearCreatedFlyingCurrencies(CurrencyAmountHolderID holderID);
    void OnFlyingCurrencySpreadCompleted(std::shared_ptr<Flight> flight, size_t index);
    void OnFlyingCurrencyReachThePosition(std::shared_ptr<Flight> flight, size_t index);
    void FinishFlight(Flight& flight, CurrencyAmountHolder* holder);

    // The icons of each id's last flight.
    std::map<CurrencyAmountHolderID, std::shared_ptr<Flight>> _createdFlyingCurrencies;
};
