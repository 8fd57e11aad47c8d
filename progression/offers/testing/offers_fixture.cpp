#include "progression/offers/testing/offers_fixture.h"

#include "economy/areas/interaction_area.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/testing/physics_fixture.h"
#include "framework/savable/savable_object.h"
#include "progression/powerups/power_up.h"
#include "progression/powerups/power_ups_controller.h"
#include "progression/powerups/power_ups_data_manager.h"
#include "services/remote_config/game_data_manager.h"

namespace offers::testing {

OffersTest::OffersTest() {
    MakeSaveStore();
    MakeResourceStore();
    MakePools();
    _templates = engine::GameObject::Create("Power-up Templates", nullptr, false);
    engine::GameObject* go = engine::GameObject::Create("Catalogue");
    catalogue = go->AddComponent<PowerUpsDataManager>();
}

OffersTest::~OffersTest() { engine::Time::SetTimeScale(1.0f); }

std::shared_ptr<PowerUpData> OffersTest::AddPowerUp(PowerUpID id, float duration, bool isFreeForFirstUsage) {
    engine::GameObject* t = engine::GameObject::Create(std::string(engine::EnumName(id)), _templates->transform());
    t->AddComponent<PowerUp>()->powerUpID = id;
    PowerUpIDPowerUpDataEntry entry;
    entry.powerUpID = id;
    entry.powerUpData->name = std::string(engine::EnumName(id));
    entry.powerUpData->description = "Power for {duration}";
    entry.powerUpData->duration = duration;
    entry.powerUpData->isFreeForFirstUsage = isFreeForFirstUsage;
    entry.powerUpData->powerUpPrefab = t;
    catalogue->powerUpIDInfoEntries.push_back(entry);
    return entry.powerUpData;
}

PowerUpsController* OffersTest::MakePowerUpsController() {
    auto* controller = engine::GameObject::Create("PowerUps")->AddComponent<PowerUpsController>();
    EXPECT_TRUE(StepUntil([controller] { return controller->IsSaveDataLoaded(); }, 0.5f));
    return controller;
}

GameDataManager* OffersTest::MakeGameData(bool canRegen, float firstShow, float regen) {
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
    return {body, collector, bag, body->GetComponent<economytest::TestAreaUser>()};
}

engine::GameObject* OffersTest::MakeOfferObject(const std::string& name, engine::Vector3 position, bool savable) {
    engine::testing::ShapeOptions o;
    o.trigger = true;
    o.record = false;
    engine::GameObject* go = engine::testing::MakeBox(name, position, {2, 2, 2}, o);
    go->SetActive(false);
    go->AddComponent<InteractionArea>();
    if (savable) go->AddComponent<SavableObject>();
    return go;
}

InteractionArea* OffersTest::AreaOf(engine::GameObject* offer) const { return offer->GetComponent<InteractionArea>(); }

bool OffersTest::AreaIsOn(engine::GameObject* offer) const {
    const auto* c = offer->GetComponent<engine::Collider>();
    return c && c->enabled();
}

void OffersTest::Enter(InteractionArea* area, engine::GameObject* user) { area->InteractionAreaUserEnteredArea.Raise(user); }
void OffersTest::Exit(InteractionArea* area, engine::GameObject* user) { area->InteractionAreaUserExitedArea.Raise(user); }

std::vector<std::string> OffersTest::OfferReports() const {
    std::vector<std::string> out;
    for (const std::string& k : analytics.DesignKeys())
        if (k.rfind("Offer", 0) == 0 || k.rfind("BackPackOffer", 0) == 0) out.push_back(k);
    return out;
}

}  // namespace offers::testing
