#pragma once

#include <string>
#include <vector>

#include "actors/citizens/citizen.h"
#include "actors/citizens/citizen_movement_controller.h"
#include "actors/citizens/citizen_state_controller.h"
#include "actors/citizens/citizen_warehouse_box.h"
#include "economy/bags/resource_bag.h"
#include "engine/core/component.h"
#include "engine/testing/engine_fixture.h"
#include "framework/statemachine/state_controller.h"

class BreakableResourceProvider;
class Weapon;

namespace citizen_testing {

// A warehouse box that writes down what citizens ask of it and takes one unit a frame out of every
// registered depositor's bag until it holds `capacity`.
class RecordingBox : public engine::Component, public ICitizenWarehouseBox {
public:
    int capacity = 100;
    int stored = 0;
    bool carried = false;
    std::vector<std::string> journal;

    bool IsAvailable() const override { return !carried && stored < capacity; }
    engine::Vector3 BoxPosition() const override;
    void OpenTopCover() override { journal.push_back("Open"); }
    void CloseTopCover() override { journal.push_back("Close"); }
    void AddCollector(Collector* collector) override;
    void RemoveCollector(Collector* collector) override;
    void Update() override;

    int Count(const std::string& what) const;

private:
    std::vector<engine::Ref<Collector>> _depositors;
};

// A flat planet of radius 20 with an open dome area of radius 10 around the origin, its box and
// deposits, and citizens of a small template.
class CitizenTest : public engine::testing::EngineTest {
protected:
    CitizenTest();

    // A deposit at `at` with its stand-point finder, of `strength` health.
    BreakableResourceProvider* MakeDeposit(engine::Vector3 at, float strength = 50.0f);
    // The area (built on the first call) listing `deposits`, with the box at `boxAt`.
    DomeArea* MakeArea(const std::vector<BreakableResourceProvider*>& deposits, engine::Vector3 boxAt = {-4, 0, -4});
    // A citizen standing at `at`, claimed by the area; bag of `bagCapacity`, weapon firing every `rate` s
    // for `damage`.
    Citizen* MakeCitizen(engine::Vector3 at = {0, 0, 0}, int bagCapacity = 20, float rate = 1.0f, float damage = 10.0f);

    static Brindle::StateMachine::StateController* Machine(Citizen* c);
    static std::string State(Citizen* c);
    static CitizenBreakResourceProvidersState* Grind(Citizen* c);
    static void Fill(Citizen* c, int units);

    DomeArea* area = nullptr;
    RecordingBox* box = nullptr;
};

}  // namespace citizen_testing
