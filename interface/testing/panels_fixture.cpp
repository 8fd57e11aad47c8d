/*
 * Surrounds panels with a scripted world: ad callbacks answered at once from the AdScript, a
 * network switch, a canvas and widget builders. The constructor installs the ad hooks and the
 * destructor clears them, because they capture this fixture. A test usually makes panel objects
 * inactive, adds and sets up their components, activates them, and passes them to MakeUi. The
 * journal is static, so it is emptied at both ends to keep entries from leaking between tests.
 */
#include "interface/testing/panels_fixture.h"

#include "engine/core/game_object.h"
#include "engine/platform/platform.h"
#include "engine/testing/pointer_script.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "interface/widgets/money_button.h"
#include "interface/widgets/rewarded_button.h"
#include "services/tessera/tessera.h"

namespace interfacetest {

using engine::testing::UiBuilder;

PanelsTest::PanelsTest() {
    SetOnline(true);
    // Answers before returning, by the value of ads.ready at the time of the call, so a test can
    // change it between requests. The request is counted even when the matching callback is empty.
    Tessera::ActionMediationHasRewarded = [this](Tessera::OnSuccess ready, Tessera::OnFail notReady) {
        ++ads.asked;
        if (ads.ready) {
            if (ready) ready();
        } else if (notReady) {
            notReady("no fill");
        }
    };
    // Exactly one outcome is reported: watched to the end, or closed early. This hook does not
    // check ads.ready.
    Tessera::ActionMediationShowRewarded = [this](Tessera::OnSuccess watched, Tessera::OnFail closed) {
        ++ads.shown;
        if (ads.watched) {
            if (watched) watched();
        } else if (closed) {
            closed("closed early");
        }
    };
    canvas = UiBuilder::MakeOverlayCanvas("Panels Canvas");
    RecordingPanel::Journal().clear();
}

PanelsTest::~PanelsTest() {
    Tessera::ClearSlots();
    SetOnline(true);
    RecordingPanel::Journal().clear();
}

// Raises onClick directly, without pointer or raycast, so overlapping buttons cannot take the tap.
// A null, hidden or non-interactable button raises nothing and gives false.
bool PanelsTest::Tap(engine::Button* button) {
    if (!button || !button->isActiveAndEnabled() || !button->interactable()) return false;
    button->onClick.Raise();
    return true;
}

void PanelsTest::SetOnline(bool online) {
    engine::Platform::SetInternetReachability(online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                     : engine::NetworkReachability::NotReachable);
}

// Takes away all that is held, then adds the wanted amount: with 70 held and 20 wanted, it goes
// 70, 0, 20. Both changes pass through the store's own methods.
void PanelsTest::SetHeld(ResourceType type, int amount) {
    resources->DecreaseResourceAmount(type, resources->GetResourceAmount(type));
    resources->IncreaseResourceAmount(type, amount);
}

Brindle::UIManager::UIManager* PanelsTest::MakeUi(std::vector<Brindle::UIManager::Panel*> panels) {
    engine::GameObject* hudObject = MakePanelObject("HUD");
    hud = hudObject->AddComponent<RecordingPanel>();
    hud->panelType = Brindle::UIManager::PanelType::Game;
    hudObject->SetActive(true);
    engine::GameObject* go = engine::GameObject::Create("UIManager", nullptr, false);
    ui = go->AddComponent<Brindle::UIManager::UIManager>();
    // The HUD goes first, then the given panels in their order, all before the manager is
    // activated.
    ui->_allPanels.emplace_back(hud);
    for (Brindle::UIManager::Panel* p : panels) ui->_allPanels.emplace_back(p);
    go->SetActive(true);
    ui->ShowPanel(Brindle::UIManager::PanelType::Game, false);
    return ui;
}

engine::GameObject* PanelsTest::MakePanelObject(const std::string& name) {
    engine::RectTransform* r = UiBuilder::MakeRect(canvas->transform(), name, {0, 0}, {1080, 1920});
    r->gameObject()->SetActive(false);
    return r->gameObject();
}

engine::Text* PanelsTest::MakeText(engine::Transform* parent, const std::string& name) {
    auto* t = UiBuilder::MakeRect(parent, name, {0, 0}, {300, 60})->gameObject()->AddComponent<engine::Text>();
    // Keeps the label from catching pointer hits meant for the button it lies on.
    t->SetRaycastTarget(false);
    return t;
}

engine::Button* PanelsTest::MakeButton(engine::Transform* parent, const std::string& name) {
    // Every button its own spot, so a click by object reaches the one meant.
    const int n = _buttonsMade++;
    // Fills a grid of 4 columns and 10 rows: n = 5 is column 1, row 1, at (-130, 640). Steps of
    // 260 by 160 exceed the 240 by 120 size, so buttons under the same parent do not overlap. The
    // spots repeat after 40 buttons: n = 40 lands where n = 0 did.
    return UiBuilder::MakeButton(parent, name, {-390.0f + static_cast<float>(n % 4) * 260.0f,
                                                800.0f - static_cast<float>(n / 4 % 10) * 160.0f},
                                 {240, 120});
}

MoneyButton* PanelsTest::MakeMoneyButton(engine::Transform* parent, const std::string& name) {
    engine::Button* b = MakeButton(parent, name);
    auto* money = b->gameObject()->AddComponent<MoneyButton>();
    money->button = b;
    money->buttonTexts.emplace_back(MakeText(b->transform(), "Price"));
    return money;
}

RewardedButton* PanelsTest::MakeRewardedButton(engine::Transform* parent, const std::string& name) {
    engine::Button* b = MakeButton(parent, name);
    // Switched off while the component is added and wired, so its enable handler first runs with
    // the button and both images set.
    b->gameObject()->SetActive(false);
    auto* rewarded = b->gameObject()->AddComponent<RewardedButton>();
    rewarded->button = b;
    rewarded->loadingImage = UiBuilder::MakeImage(b->transform(), "Loading", {-100, 0}, {50, 50});
    rewarded->adIconLoading = UiBuilder::MakeImage(b->transform(), "Ad Icon", {100, 0}, {50, 50})->gameObject();
    b->gameObject()->SetActive(true);
    return rewarded;
}

}  // namespace interfacetest
