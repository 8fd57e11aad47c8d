/*
 * Builds a small HUD in code, piece by piece, for tests that need no content files. The pool, the
 * HUD and the panel manager are each created inactive, wired through their fields and only then
 * activated, so their enable handlers see finished settings. The pool comes up first, then the
 * HUD, then the manager that lists it. The helpers read the live scene, so they show what the code
 * under test did to the row and the icons.
 */
#include "interface/testing/hud_fixture.h"

#include "engine/core/game_object.h"
#include "engine/testing/pointer_script.h"
#include "engine/ui/layout.h"
#include "interface/currency/flying_resource_image.h"

using engine::testing::UiBuilder;

void HudTest::SetUp() {
    canvas = UiBuilder::MakeOverlayCanvas("HUD Canvas");

    // Created inactive and never activated here: it serves only as the object the pool copies.
    iconTemplate = engine::CreateUIObject("Flying Icon", nullptr, false);
    auto* iconImage = iconTemplate->AddComponent<engine::Image>();
    iconTemplate->AddComponent<FlyingResourceImage>()->resourceImage = iconImage;
    Brindle::PoolManager::ObjectPool pool;
    pool.objectTemplate = iconTemplate;
    pool.maximumInstances = 30;
    pool.poolType = Brindle::PoolManager::Pools::Types::FlyingResourceImage;
    engine::GameObject* poolObject = engine::GameObject::Create("Pools", nullptr, false);
    pools = poolObject->AddComponent<Brindle::PoolManager::PoolManager>();
    // The list takes a copy of the local pool, so its fields must be filled before this line.
    pools->pools = {pool};
    poolObject->SetActive(true);

    // Stays inactive until all its children and references are in place; slots added below it do
    // not enable before then.
    engine::GameObject* hudObject = engine::CreateUIObject("HUD", canvas->transform(), false);
    hud = hudObject->AddComponent<GamePanel>();
    hud->panelType = Brindle::UIManager::PanelType::Game;
    row = UiBuilder::MakeRect(hudObject->transform(), "Row", {0, 900}, {1000, 80});
    row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    // The loop index doubles as the slot's id. Slot() indexes by id, so slots must be pushed in
    // this order: id 2 is found at slots[2].
    for (int i = 0; i < kCurrencyAmountHolderCount; ++i) {
        engine::RectTransform* slotRect = UiBuilder::MakeRect(row, "Slot", {}, {100, 80});
        engine::Image* icon = UiBuilder::MakeImage(slotRect, "Icon", {-25, 0}, {50, 50});
        engine::GameObject* textObject = engine::CreateUIObject("Amount", slotRect);
        auto* text = textObject->AddComponent<engine::Text>();
        text->SetText("0");
        auto* slot = slotRect->gameObject()->AddComponent<CurrencyAmountHolder>();
        slot->holderID = static_cast<CurrencyAmountHolderID>(i);
        slot->currencyImage = icon;
        slot->currencyAmountText = text;
        // The same pointer goes into two lists. A test may remove it from the panel's list, while
        // the fixture's own list keeps it reachable.
        hud->currencyAmountHolders.push_back(slot);
        slots.push_back(slot);
    }
    flightStart = UiBuilder::MakeRect(hudObject->transform(), "Flight Start", {0, -400}, {100, 100});
    auto* edges = hudObject->AddComponent<Brindle::UIManager::Utilities::DynamicDamageIndicator>();
    edges->topDamageIndicator = UiBuilder::MakeImage(hudObject->transform(), "Top", {}, {1080, 250});
    edges->bottomDamageIndicator = UiBuilder::MakeImage(hudObject->transform(), "Bottom", {}, {1080, 250});
    edges->leftDamageIndicator = UiBuilder::MakeImage(hudObject->transform(), "Left", {}, {250, 1920});
    edges->rightDamageIndicator = UiBuilder::MakeImage(hudObject->transform(), "Right", {}, {250, 1920});
    hud->dynamicDamageIndicator = edges;
    hud->dragToMoveIndicator = engine::CreateUIObject("Drag To Move", hudObject->transform(), false);
    hudObject->SetActive(true);

    engine::GameObject* uiObject = engine::GameObject::Create("UI", nullptr, false);
    ui = uiObject->AddComponent<Brindle::UIManager::UIManager>();
    // Filled before activation, so the manager already has the HUD in its list when it wakes.
    ui->_allPanels = {hud};
    uiObject->SetActive(true);
}

void HudTest::TearDown() {}

// Walks the row's children rather than the slots list, so reordering in the hierarchy shows up.
// Children without a holder component are skipped.
std::vector<CurrencyAmountHolderID> HudTest::RowOrder() const {
    std::vector<CurrencyAmountHolderID> ids;
    for (int i = 0; i < row->childCount(); ++i)
        if (auto* slot = row->GetChild(i)->gameObject()->GetComponent<CurrencyAmountHolder>()) ids.push_back(slot->holderID);
    return ids;
}

// The cast lets this const helper call engine() on a non-const fixture; the search itself changes
// no fixture field.
int HudTest::ActivePoolIcons() const {
    return static_cast<int>(const_cast<HudTest*>(this)->engine().FindObjectsOfType<FlyingResourceImage>().size());
}
