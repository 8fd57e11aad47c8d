/*
 * Spawns citizens on demand and sets the game's time scale, both from an overlay page. OnEnable
 * adds the page and keeps its handle in _page for OnDisable to remove it. DrawPage lets the kit
 * write typed values into the fields, then runs OnSettingsEdited to clamp them, so a button press
 * in the same draw spawns with clamped values.
 */
#include "devtools/prototypes/create_ai_test_script.h"

#include <algorithm>
#include <fmt/format.h>

#include "actors/citizens/citizen.h"
#include "actors/citizens/citizen_state_controller.h"
#include "actors/houses/citizen_house.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/devtools/dev_pages.h"

ENGINE_REGISTER_COMPONENT(CreateAITest);

std::vector<engine::GameObject*> CreateAITest::CreateCitizenTest() {
    std::vector<engine::GameObject*> made;
    // Null references are dropped before drawing, so a random index can't land on an empty entry.
    std::vector<CitizenHouse*> liveHouses;
    for (const auto& h : houses)
        if (h) liveHouses.push_back(h.get());
    std::vector<engine::GameObject*> templates;
    for (const auto& t : citizenPrefabs)
        if (t) templates.push_back(t.get());
    if (liveHouses.empty() || templates.empty()) {
        engine::Log::Warning("{}: no citizens made, it needs at least one house and one citizen template.", name());
        return made;
    }
    // Clamped again because the public field can be set without OnSettingsEdited; -3 gives 0 and
    // no citizens.
    const int amount = std::clamp(citizenAmountToCreate, 0, kMaxCitizensAtOnce);
    for (int i = 0; i < amount; ++i) {
        // The template is drawn before the house, an order that scripted random numbers depend on.
        engine::GameObject* original = templates[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(templates.size())))];
        CitizenHouse* house = liveHouses[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(liveHouses.size())))];
        engine::Transform* inside = house->HouseInsidePoint() ? house->HouseInsidePoint() : house->transform();
        engine::GameObject* go = engine::Instantiate(original, inside->position(), inside->rotation());
        go->SetActive(true);
        if (auto* citizen = go->GetComponent<Citizen>()) house->AddCitizen(citizen);
        if (auto* states = go->GetComponent<CitizenStateController>()) states->ChangeState(kRestState);
        made.push_back(go);
    }
    return made;
}

void CreateAITest::OnSettingsEdited() {
    // NaN fails the comparison and becomes 0, as a negative value does.
    timeScale = timeScale >= 0.0f ? std::min(timeScale, kMaxTimeScale) : 0.0f;
    citizenAmountToCreate = std::clamp(citizenAmountToCreate, 0, kMaxCitizensAtOnce);
    engine::Time::SetTimeScale(timeScale);
}

void CreateAITest::DrawPage(engine::DevToolkit& kit) {
    bool edited = kit.IntField(fmt::format("citizenAmountToCreate (0..{})", kMaxCitizensAtOnce), citizenAmountToCreate);
    // FloatField stands left of || so that it runs even when the amount was edited; swapped,
    // short-circuiting would skip drawing it.
    edited = kit.FloatField(fmt::format("timeScale (0..{})", kMaxTimeScale), timeScale) || edited;
    if (edited) OnSettingsEdited();
    if (kit.Button("CreateCitizenTest")) CreateCitizenTest();
}

void CreateAITest::OnEnable() { _page = engine::DevPages::Current().AddPageOf(kPageTitle, this); }

void CreateAITest::OnDisable() { engine::DevPages::RemoveFromCurrent(_page); }
