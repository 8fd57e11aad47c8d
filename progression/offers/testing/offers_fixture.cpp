/*
 * Builds the small scene that offer tests run in and gives them ways to act on it. The constructor
 * prepares the stores, the pools and an empty power-up catalogue; a test then adds the power-ups,
 * controller, game data, player, offer objects and pop-ups it needs. Several builders assemble
 * their objects while inactive, so that fields are filled before the components wake. Tests act
 * through area events or pointer clicks and can read the outcome from the recorded analytics.
 */
#include "progression/offers/testing/offers_fixture.h"

#include "economy/areas/interaction_area.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "engine/physics/collider.h"
#include "engine/testing/physics_fixture.h"
#include "engine/testing/pointer_script.h"
#include "engine/ui/canvas.h"
#include "interface/panels/offers/player_revive_panel.h"
#include "interface/panels/offers/power_up_offer_panel.h"
#include "interface/panels/offers/special_offer_panel.h"
#include "interface/panels/ui_manager.h"
#include "framework/savable/savable_object.h"
#include "progression/powerups/power_up.h"
#include "progression/powerups/power_ups_controller.h"
#include "progression/powerups/power_ups_data_manager.h"
#include "services/remote_config/game_data_manager.h"

namespace offers::testing {

OffersTest::OffersTest() {
    engine::Platform::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    MakeSaveStore();
    MakeResourceStore();
    MakePools();
    // The parent of the templates is inactive so that their PowerUp components do not run. A
    // running template would have a running time of 0 and would expire, destroying itself, at its
    // first Update.
    _templates = engine::GameObject::Create("Power-up Templates", nullptr, false);
    engine::GameObject* go = engine::GameObject::Create("Catalogue");
    catalogue = go->AddComponent<PowerUpsDataManager>();
}

// Time scale and reachability are set through static calls and would outlive the fixture, so both
// go back to normal here for the next test, whatever this one changed.
OffersTest::~OffersTest() {
    engine::Time::SetTimeScale(1.0f);
    engine::Platform::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

std::shared_ptr<PowerUpData> OffersTest::AddPowerUp(PowerUpID id, float duration, bool isFreeForFirstUsage) {
    engine::GameObject* t = engine::GameObject::Create(std::string(engine::EnumName(id)), _templates->transform());
    // The template carries the same id as its catalogue entry, so a power-up made from it reports
    // the id it was looked up by.
    t->AddComponent<PowerUp>()->powerUpID = id;
    PowerUpIDPowerUpDataEntry entry;
    entry.powerUpID = id;
    entry.powerUpData->name = std::string(engine::EnumName(id));
    entry.powerUpData->description = "Power for {duration}";
    entry.powerUpData->duration = duration;
    entry.powerUpData->isFreeForFirstUsage = isFreeForFirstUsage;
    entry.powerUpData->powerUpPrefab = t;
    // The list gets a copy of the entry, but both copies share one PowerUpData through the
    // pointer. A test that edits the returned record therefore changes what the catalogue holds.
    catalogue->powerUpIDInfoEntries.push_back(entry);
    return entry.powerUpData;
}

PowerUpsController* OffersTest::MakePowerUpsController() {
    auto* controller = engine::GameObject::Create("PowerUps")->AddComponent<PowerUpsController>();
    // A controller that has not loaded within the 0.5 limit fails the test, but EXPECT_TRUE does
    // not stop it: the controller is returned all the same.
    EXPECT_TRUE(StepUntil([controller] { return controller->IsSaveDataLoaded(); }, 0.5f));
    return controller;
}

GameDataManager* OffersTest::MakeGameData(bool canRegen, float firstShow, float regen) {
    // Starts inactive so that the three settings are in place before the component wakes at
    // SetActive(true).
    engine::GameObject* go = engine::GameObject::Create("Game Data", nullptr, false);
    auto* data = go->AddComponent<GameDataManager>();
    data->canResourceRewardedOffersRegen = canRegen;
    data->mountRewardedFirstShowTime = firstShow;
    data->mountRewardedRegenTime = regen;
    go->SetActive(true);
    return data;
}

economytest::CollectorParts OffersTest::MakePlayer(engine::Vector3 position) {
    engine::testing::ShapeOptions o;
    o.body = engine::testing::ShapeOptions::Body::Kinematic;
    o.record = false;
    engine::GameObject* body = engine::testing::MakeSphere("Player", position, 0.4f, o);
    economytest::CollectorParts parts = MakeCollector("Player Parts", position);
    // One object carries everything an area looks for on the collider's own object.
    body->AddComponent<economytest::TestAreaUser>();
    auto* bag = body->AddComponent<ResourceBag>();
    bag->capacity = 50;
    auto* collector = body->AddComponent<Collector>();
    collector->collectionPoint = parts.collector->collectionPoint;
    collector->resourceBag = bag;
    engine::Destroy(parts.object);
    // The result names the components on the sphere itself, not those of the helper object
    // destroyed just above.
    return {body, collector, bag, body->GetComponent<economytest::TestAreaUser>()};
}

engine::GameObject* OffersTest::MakeOfferObject(const std::string& name, engine::Vector3 position, bool savable) {
    engine::testing::ShapeOptions o;
    o.trigger = true;
    o.record = false;
    engine::GameObject* go = engine::testing::MakeBox(name, position, {2, 2, 2}, o);
    // Goes off before the area is added, so that the area wakes together with the holder the
    // caller adds later.
    go->SetActive(false);
    go->AddComponent<InteractionArea>();
    if (savable) go->AddComponent<SavableObject>();
    return go;
}

InteractionArea* OffersTest::AreaOf(engine::GameObject* offer) const { return offer->GetComponent<InteractionArea>(); }

// Judged by the collider's enabled flag alone: an offer without a collider counts as off, and
// whether the object itself is active is not asked.
bool OffersTest::AreaIsOn(engine::GameObject* offer) const {
    const auto* c = offer->GetComponent<engine::Collider>();
    return c && c->enabled();
}

// Raising the event directly needs no overlapping colliders and no physics step, so a test
// controls exactly when a user comes and goes.
void OffersTest::Enter(InteractionArea* area, engine::GameObject* user) { area->InteractionAreaUserEnteredArea.Raise(user); }
void OffersTest::Exit(InteractionArea* area, engine::GameObject* user) { area->InteractionAreaUserExitedArea.Raise(user); }

namespace {

using engine::testing::UiBuilder;

RewardedButton* MakeRewardedButton(engine::Transform* parent, engine::Vector2 at) {
    engine::Button* b = UiBuilder::MakeButton(parent, "Watch Ad", at, {400, 150});
    // Off while its parts are made, so that RewardedButton wakes with its button, loading image
    // and ad icon already assigned.
    b->gameObject()->SetActive(false);
    UiBuilder::MakeImage(b->transform(), "Label", {0, 0}, {200, 50});
    engine::Image* loading = UiBuilder::MakeImage(b->transform(), "Loading", {-100, 0}, {50, 50});
    engine::Image* icon = UiBuilder::MakeImage(b->transform(), "Ad Icon", {100, 0}, {50, 50});
    auto* rewarded = b->gameObject()->AddComponent<RewardedButton>();
    rewarded->button = b;
    rewarded->loadingImage = loading;
    rewarded->adIconLoading = icon->gameObject();
    b->gameObject()->SetActive(true);
    rewarded->SetLoadingActive(false);
    return rewarded;
}

engine::Text* MakeText(engine::Transform* parent, const std::string& name) {
    auto* text = UiBuilder::MakeRect(parent, name, {0, 300}, {600, 100})->gameObject()->AddComponent<engine::Text>();
    text->SetRaycastTarget(false);
    return text;
}

Brindle::UIManager::Utilities::WarningText* MakeWarning(engine::Transform* parent) {
    engine::GameObject* go = UiBuilder::MakeRect(parent, "Warning", {0, -400}, {600, 100})->gameObject();
    auto* w = go->AddComponent<Brindle::UIManager::Utilities::WarningText>();
    w->warningText = go->AddComponent<engine::Text>();
    // A warning floats over the buttons without taking their taps.
    w->warningText->SetRaycastTarget(false);
    return w;
}

// Expects a canvas that is still inactive. The component is added before its type and pop-up flag
// are set, so under an active canvas it would wake without them.
template <class P>
P* MakePanel(engine::Transform* canvas, const std::string& name, Brindle::UIManager::PanelType type) {
    engine::RectTransform* rect = UiBuilder::MakeRect(canvas, name, {0, 0}, {1080, 1920});
    auto* panel = rect->gameObject()->AddComponent<P>();
    panel->panelType = type;
    panel->isAlwaysPopup = true;
    return panel;
}

}  // namespace

void OffersTest::MakeOfferPanels(bool reviveHasFreeButton) {
    using Brindle::UIManager::PanelType;
    engine::Canvas* canvas = UiBuilder::MakeOverlayCanvas("Popups", 20);
    // Built out of sight: the manager closes every panel before anything of them runs.
    canvas->gameObject()->SetActive(false);
    engine::Transform* root = canvas->transform();

    revivePanel = MakePanel<PlayerRevivePanel>(root, "Revive Panel", PanelType::Revive);
    revivePanel->rewardedButton = MakeRewardedButton(revivePanel->transform(), {0, 0});
    // Without the free button the field is simply left unassigned, which lets a test run the
    // revive panel with the rewarded button alone.
    if (reviveHasFreeButton)
        revivePanel->getFreeButton = UiBuilder::MakeButton(revivePanel->transform(), "Free", {0, -300}, {400, 150});

    powerUpPanel = MakePanel<PowerUpOfferPanel>(root, "Power-up Offer Panel", PanelType::PowerUpOffer);
    powerUpPanel->rewardedButton = MakeRewardedButton(powerUpPanel->transform(), {0, 0});
    powerUpPanel->getFreeButton = UiBuilder::MakeButton(powerUpPanel->transform(), "Free", {0, -200}, {400, 150});
    powerUpPanel->noThanksButton = UiBuilder::MakeButton(powerUpPanel->transform(), "No Thanks", {0, -600}, {400, 100});
    powerUpPanel->warningText = MakeWarning(powerUpPanel->transform());
    powerUpPanel->powerUpImage = UiBuilder::MakeImage(powerUpPanel->transform(), "Icon", {0, 500}, {200, 200});
    powerUpPanel->powerUpDescriptionText = MakeText(powerUpPanel->transform(), "Description");

    moneyPanel = MakePanel<MoneySpecialOfferPanel>(root, "Money Offer Panel", PanelType::MoneySpecialOffer);
    moneyPanel->rewardedButton = MakeRewardedButton(moneyPanel->transform(), {0, 0});
    moneyPanel->noThanksButton = UiBuilder::MakeButton(moneyPanel->transform(), "No Thanks", {0, -600}, {400, 100});
    moneyPanel->warningText = MakeWarning(moneyPanel->transform());
    moneyPanel->descriptionText = MakeText(moneyPanel->transform(), "Description");

    engine::GameObject* m = engine::GameObject::Create("UIManager", nullptr, false);
    ui = m->AddComponent<Brindle::UIManager::UIManager>();
    // The manager must have the full list before it is activated; a panel added to the canvas but
    // left out here would not be among those it closes.
    ui->_allPanels = {revivePanel, powerUpPanel, moneyPanel};
    // The manager goes on before the canvas. In the other order the panels would wake while still
    // open.
    m->SetActive(true);
    canvas->gameObject()->SetActive(true);
}

// A missing button gives false instead of a crash, so a test can also check that a panel offers no
// such button. Otherwise the answer is that of the click.
bool OffersTest::Press(engine::Button* button) {
    return button && engine::testing::PointerScript().Click(button->gameObject());
}

// Two pointers may be null here: the wrapper is checked before Button() is called, and the inner
// button by the other overload.
bool OffersTest::Press(RewardedButton* button) { return button && Press(button->Button()); }

std::vector<std::string> OffersTest::OfferReports() const {
    std::vector<std::string> out;
    // Comparing rfind(prefix, 0) with 0 tests the start of the key only. "OfferShown" would be
    // kept, while "SpecialOffer" would not; that is why "BackPackOffer" needs a test of its own.
    for (const std::string& k : analytics.DesignKeys())
        if (k.rfind("Offer", 0) == 0 || k.rfind("BackPackOffer", 0) == 0) out.push_back(k);
    return out;
}

}  // namespace offers::testing
