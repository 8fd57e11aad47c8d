#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/devtools/dev_toolkit.h"

#include "actors/houses/citizen_house.h"

// A citizen spawner for trying out the village: makes citizens from the templates given, each
// resting inside a house picked at random, and sets the game's time scale while its settings are
// edited on its overlay page.
class CreateAITest : public engine::Component {
public:
    static constexpr const char* kPageTitle = "Citizen spawner";
    static constexpr const char* kRestState = "RestInsideHome";
    static constexpr int kMaxCitizensAtOnce = 100;
    static constexpr float kMaxTimeScale = 20.0f;

    std::vector<engine::Ref<CitizenHouse>> houses;
    std::vector<engine::Ref<engine::GameObject>> citizenPrefabs;
    int citizenAmountToCreate = 5;
    float timeScale = 1.0f;

    static void Describe(engine::Settings<CreateAITest>& s) {
        s.Field("houses", &CreateAITest::houses);
        s.Field("citizenPrefabs", &CreateAITest::citizenPrefabs);
        s.Field("citizenAmountToCreate", &CreateAITest::citizenAmountToCreate);
        s.Field("timeScale", &CreateAITest::timeScale);
    }

    // Makes `citizenAmountToCreate` citizens (at most kMaxCitizensAtOnce); nothing, with a warning,
    // when there is no house or no template to make them from. The citizens made.
    std::vector<engine::GameObject*> CreateCitizenTest();
    // The settings were edited: the time scale follows (never below 0, at most kMaxTimeScale).
    void OnSettingsEdited();

    void DrawPage(engine::DevToolkit& kit);

    void OnEnable() override;
    void OnDisable() override;

private:
    int _page = 0;
};
