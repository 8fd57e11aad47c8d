#pragma once

#include <memory>
#include <string>
#include <vector>

#include "economy/testing/economy_fixture.h"
#include "engine/core/game_object.h"
#include "progression/powerups/power_up_data.h"
#include "progression/powerups/power_up_id.h"
#include "services/testing/fake_vendors.h"
#include "services/testing/tessera_recorder.h"

class GameDataManager;
class MoneySpecialOfferPanel;
class PlayerRevivePanel;
class PowerUpOfferPanel;
class RewardedButton;

namespace Brindle::UIManager {
class UIManager;
}
namespace engine {
class Button;
}
class InteractionArea;
class PowerUpsController;
class PowerUpsDataManager;

namespace offers::testing {

// A headless planet corner for the offers: the resource store with pools, the power-up catalogue,
// scripted rewarded ads and recorded analytics.
class OffersTest : public economytest::EconomyTest {
protected:
    OffersTest();
    ~OffersTest() override;

    // A catalogue record (with a power-up template) for the id.
    std::shared_ptr<PowerUpData> AddPowerUp(PowerUpID id, float duration, bool isFreeForFirstUsage = false);
    // A controller whose record has loaded.
    PowerUpsController* MakePowerUpsController();
    GameDataManager* MakeGameData(bool canRegen, float firstShow = 180.0f, float regen = 300.0f);
    // Someone who walks into areas: a kinematic sphere with a collector and a bag.
    economytest::CollectorParts MakePlayer(engine::Vector3 position = {30, 0, 0});
    // An inactive object with a trigger box and its InteractionArea (and a savable record when asked);
    // the caller adds its holder and activates it.
    engine::GameObject* MakeOfferObject(const std::string& name, engine::Vector3 position, bool savable = true);
    InteractionArea* AreaOf(engine::GameObject* offer) const;
    bool AreaIsOn(engine::GameObject* offer) const;
    // Reports a user stepping in or out, as the trigger would.
    static void Enter(InteractionArea* area, engine::GameObject* user);
    static void Exit(InteractionArea* area, engine::GameObject* user);
    // The three offer pop-ups on an overlay canvas, registered with a panel manager and closed.
    // Every panel has a rewarded button (with its loading look) and, where it has one, a free and a
    // no-thanks button.
    void MakeOfferPanels(bool reviveHasFreeButton = true);
    // Presses a button through the pointer, as a player would.
    static bool Press(engine::Button* button);
    static bool Press(RewardedButton* button);

    // Design keys of offer reports, in order.
    std::vector<std::string> OfferReports() const;

    vendor::testing::FakeVendors vendors;
    services::testing::TesseraRecorder analytics;
    services::testing::ScriptedRewardedAds ads;
    PowerUpsDataManager* catalogue = nullptr;
    Brindle::UIManager::UIManager* ui = nullptr;
    PlayerRevivePanel* revivePanel = nullptr;
    PowerUpOfferPanel* powerUpPanel = nullptr;
    MoneySpecialOfferPanel* moneyPanel = nullptr;

private:
    engine::GameObject* _templates = nullptr;
};

}  // namespace offers::testing
