/*
 * Plays the carrier drone's trip against a fake box and a fake warehouse that write the calls they
 * receive into journals. MakeWorld builds the box, the warehouse and the drone inactive, fills in
 * their fields, activates them and only then calls Initialize. Some tests force the state machine
 * into a state and take one step, while others let simulated time run until a condition holds. The
 * unit counts, positions and journals then show whether pick-up, emptying and return happened in
 * the right order.
 */
#include "actors/drones/carrier_drone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "actors/drones/carrier_drone_parts.h"
#include "economy/bags/resource_bag.h"
#include "economy/collectables/collector.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/testing/engine_fixture.h"
#include "framework/statemachine/state_controller.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// A warehouse box that writes down what the drone does with it.
class FakeBox : public engine::Component, public ICarrierDroneBox {
public:
    std::vector<std::string> journal;

    // Remembers the parent and place that Drop and DroneDropPosition rely on, so the box must be
    // parented and placed before its object is activated.
    void Awake() override {
        _bag = GetComponent<ResourceBag>();
        _collector = GetComponent<Collector>();
        _initialParent = transform()->parent();
        _initialPosition = transform()->position();
    }
    ResourceBag* BoxResourceBag() const override { return _bag.get(); }
    Collector* BoxCollector() const override { return _collector.get(); }
    // Follows the box as it moves, whereas DroneDropPosition stays tied to the first place. For a
    // box still at (0, 0, 0) both give (0, 2, 0).
    Vector3 DroneAttachPosition() const override { return transform()->position() + Vector3(0, 2, 0); }
    Vector3 DroneDropPosition() const override { return _initialPosition + Vector3(0, 2, 0); }
    void Get(engine::Transform* drone) override {
        journal.push_back("Get");
        transform()->SetParent(drone, true);
    }
    void Drop() override {
        journal.push_back("Drop");
        transform()->SetParent(_initialParent.get(), true);
        // Set after the reparenting, so the box ends at its first world position wherever the
        // drone let go of it.
        transform()->SetPosition(_initialPosition);
    }
    void OpenBottomCovers() override { journal.push_back("OpenBottom"); }
    void CloseBottomCovers() override { journal.push_back("CloseBottom"); }

private:
    engine::Ref<ResourceBag> _bag;
    engine::Ref<Collector> _collector;
    engine::Ref<engine::Transform> _initialParent;
    Vector3 _initialPosition;
};

// A warehouse that empties registered depositors one unit each 0.1 s, and writes down its calls.
class FakeWarehouse : public engine::Component, public ICarrierDroneWarehouse {
public:
    bool hasGatherController = true;
    engine::Ref<engine::Transform> dronePoint;
    std::vector<std::string> journal;

    void Awake() override { _bag = GetComponent<ResourceBag>(); }
    ResourceBag* WarehouseResourceBag() const override { return _bag.get(); }
    engine::Transform* DronePoint() const override { return dronePoint.get(); }
    void OpenCloseCover(bool open) override { journal.push_back(open ? "OpenCover" : "CloseCover"); }
    bool HasGatherController() const override { return hasGatherController; }
    void AddCollector(Collector* c) override {
        journal.push_back("Add");
        _depositors.emplace_back(c);
    }
    void RemoveCollector(Collector* c) override {
        journal.push_back("Remove");
        // Erases every entry for this collector, so one Remove also undoes a repeated Add.
        std::erase_if(_depositors, [c](const engine::Ref<Collector>& r) { return r.get() == c; });
    }
    // Moves at most one unit per depositor and frame. The timer restarts from zero and drops any
    // overshoot, so the real interval is 0.1 s rounded up to whole frames.
    void Update() override {
        _timer += engine::Time::deltaTime();
        if (_timer < 0.1f) return;
        _timer = 0.0f;
        for (const auto& ref : _depositors) {
            ResourceBag* from = ref ? ref->resourceBag.get() : nullptr;
            // The room check sits inside the loop because an earlier depositor may have filled the
            // last place in this same pass. Without it a unit could leave a box with nowhere to
            // go.
            if (!from || from->CurrentAmount() <= 0 || _bag->IsFull()) continue;
            from->ChangeCurrentAmount(ResourceType::Iron, -1);
            _bag->ChangeCurrentAmount(ResourceType::Iron, 1);
        }
    }

private:
    engine::Ref<ResourceBag> _bag;
    std::vector<engine::Ref<Collector>> _depositors;
    float _timer = 0.0f;
};

// The pointers name the latest world only. A test that calls MakeWorld in a loop destroys the old
// drone first, so that just one drone is at work in each case.
class CarrierDroneTest : public engine::testing::EngineTest {
protected:
    static constexpr float kAltitude = 6.0f;

    // A box of `boxCapacity` at (0, 0, 0) holding `boxUnits`, a warehouse of `warehouseCapacity` with
    // its drone point at (10, 3, 0), and a drone at cruising height above (0, 0, -4).
    void MakeWorld(int boxCapacity, int boxUnits, int warehouseCapacity, bool gather = true) {
        GameObject* area = GameObject::Create("Area");
        // The box hangs under an area rather than at the root, so a test can tell whether Drop
        // gave it back its own parent.
        GameObject* boxObject = GameObject::Create("Box", area->transform(), false);
        auto* boxBag = boxObject->AddComponent<ResourceBag>();
        boxBag->capacity = boxCapacity;
        // The collector must point at the box's own bag, because the fake warehouse drains
        // whatever bag the registered collector names.
        boxObject->AddComponent<Collector>()->resourceBag = boxBag;
        box = boxObject->AddComponent<FakeBox>();
        boxObject->SetActive(true);
        boxBag->ChangeCurrentAmount(ResourceType::Iron, boxUnits);

        GameObject* warehouseObject = GameObject::Create("Warehouse", nullptr, false);
        warehouseObject->AddComponent<ResourceBag>()->capacity = warehouseCapacity;
        warehouse = warehouseObject->AddComponent<FakeWarehouse>();
        warehouse->hasGatherController = gather;
        GameObject* point = GameObject::Create("Drone Point", warehouseObject->transform());
        point->transform()->SetPosition({10, 3, 0});
        warehouse->dronePoint = point->transform();
        warehouseObject->SetActive(true);

        // Kept inactive until the state controller, the movement, its altitude and the model are
        // all in place, so that no component wakes up to a half-built drone. It starts at cruising
        // height, which leaves the first climb no distance to cover.
        GameObject* droneObject = GameObject::Create("Drone", nullptr, false);
        droneObject->transform()->SetPosition({0, kAltitude, -4});
        droneObject->AddComponent<Brindle::StateMachine::StateController>();
        drone = droneObject->AddComponent<CarrierDrone>();
        movement = droneObject->AddComponent<CarrierDroneMovementController>();
        movement->movementAltitude = kAltitude;
        model = GameObject::Create("Model", droneObject->transform())->transform();
        movement->droneModel = model;
        droneObject->SetActive(true);
        drone->Initialize(box, warehouse);
    }

    std::string State() const {
        auto* s = drone->StateController()->CurrentState();
        return s ? s->StateID() : "";
    }
    // Puts the machine into a state directly, without the conditions that would normally lead
    // there.
    void Enter(const std::string& id) {
        auto* machine = drone->StateController();
        machine->ChangeState(machine->GetStateByID(id));
    }
    int BoxUnits() const { return box->BoxResourceBag()->CurrentAmount(); }
    int WarehouseUnits() const { return warehouse->WarehouseResourceBag()->CurrentAmount(); }

    FakeBox* box = nullptr;
    FakeWarehouse* warehouse = nullptr;
    CarrierDrone* drone = nullptr;
    CarrierDroneMovementController* movement = nullptr;
    engine::Transform* model = nullptr;
};

// Half a second of frames passes with every component present but no Initialize call. The machine
// must still have no current state, not even Idle.
TEST_F(CarrierDroneTest, NothingMovesBeforeItIsGivenItsBoxAndWarehouse) {
    GameObject* droneObject = GameObject::Create("Drone", nullptr, false);
    droneObject->AddComponent<Brindle::StateMachine::StateController>();
    auto* lone = droneObject->AddComponent<CarrierDrone>();
    droneObject->AddComponent<CarrierDroneMovementController>();
    droneObject->SetActive(true);
    RunSeconds(0.5f);
    EXPECT_EQ(lone->StateController()->CurrentState(), nullptr);
    EXPECT_EQ(lone->WarehouseBox(), nullptr);
}

// Each row forces a state, sets the carrying flag and the unit counts, and takes a single step.
// The state after that step shows which condition won. Rows whose target equals their start check
// that the drone stays put.
TEST_F(CarrierDroneTest, EachStateLeavesByItsCondition) {
    struct Case {
        const char* name;
        const char* from;
        bool carrying;
        int boxUnits;  // of 5
        int warehouseUnits;  // of 10
        const char* to;
    };
    // With capacities of 5 and 10, a box of 5 units is full and one of 4 is not, while 10 units
    // leave the warehouse no room.
    const Case cases[] = {
        {"a full box calls the drone", "Idle", false, 5, 0, "GetWarehouseBox"},
        {"a box not full never does", "Idle", false, 4, 0, "Idle"},
        {"nowhere to take it", "Idle", false, 5, 10, "Idle"},
        {"carrying an empty box", "Idle", true, 0, 0, "DropWarehouseBox"},
        {"carrying a loaded box", "Idle", true, 3, 0, "GoToWarehouse"},
        {"carrying, warehouse full", "Idle", true, 3, 10, "Idle"},
        {"picked up", "GetWarehouseBox", true, 5, 0, "GoToWarehouse"},
        {"on the way", "GetWarehouseBox", false, 5, 0, "GetWarehouseBox"},
        {"emptied", "GoToWarehouse", true, 0, 0, "DropWarehouseBox"},
        {"still emptying", "GoToWarehouse", true, 2, 4, "GoToWarehouse"},
        {"warehouse filled up", "GoToWarehouse", true, 2, 10, "Idle"},
        {"not yet set down", "DropWarehouseBox", false, 0, 0, "DropWarehouseBox"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeWorld(5, c.boxUnits, 10);
        warehouse->WarehouseResourceBag()->ChangeCurrentAmount(ResourceType::Iron, c.warehouseUnits);
        Enter(c.from);
        // Set after Enter, so the step sees the row's value even if entering the state changed the
        // flag.
        drone->SetIsCarrying(c.carrying);
        Step(1);
        EXPECT_EQ(State(), c.to);
        engine::Destroy(drone->gameObject());
        // Gives the destroyed drone a frame to go before the next row builds its own.
        Step(1);
    }
}

// Follows a full trip with 5 units and ample room in the warehouse, so nothing but the empty box
// ends the unloading.
TEST_F(CarrierDroneTest, OneTripTakesTheFullBoxToTheWarehouseAndBringsItBackEmpty) {
    MakeWorld(5, 5, 100);
    engine::Transform* boxParent = box->transform()->parent();
    std::vector<std::string> states;
    auto note = [&] {
        // Adds a state only when it differs from the last one noted, so the list holds the order
        // of visits and not one entry per frame.
        if (states.empty() || states.back() != State()) states.push_back(State());
    };
    // Noted before any step, because a full box makes the drone leave Idle on the very first one.
    note();
    ASSERT_TRUE(StepUntil([&] { note(); return drone->IsCarrying(); }, 10.0f));
    EXPECT_EQ(box->transform()->parent(), drone->transform());
    EXPECT_NEAR(drone->transform()->position().y, 2.0f, 1e-3f) << "came down to the box";
    // Being in Idle without a box also describes the start of the trip. Asking for more than four
    // noted states makes sure this is the closing Idle, the fifth entry.
    ASSERT_TRUE(StepUntil([&] { note(); return State() == "Idle" && !drone->IsCarrying() && states.size() > 4; }, 30.0f));
    EXPECT_EQ(states, (std::vector<std::string>{"Idle", "GetWarehouseBox", "GoToWarehouse", "DropWarehouseBox", "Idle"}));
    EXPECT_EQ(WarehouseUnits(), 5);
    EXPECT_EQ(BoxUnits(), 0);
    EXPECT_EQ(box->transform()->parent(), boxParent);
    EXPECT_NEAR(box->transform()->position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(drone->transform()->position().y, kAltitude, 1e-3f) << "back at cruising height";
    // The covers close before the box is set down, and the box is dropped exactly once.
    EXPECT_EQ(box->journal, (std::vector<std::string>{"Get", "OpenBottom", "CloseBottom", "Drop"}));
    // The warehouse cover opens before the box's collector is registered, and both are undone once
    // the box is empty.
    EXPECT_EQ(warehouse->journal, (std::vector<std::string>{"OpenCover", "Add", "CloseCover", "Remove"}));
}

// The reduction is a fraction taken off the base speed: 5 x (1 - 0.3) = 3.5 and 5 x (1 - 0.5) =
// 2.5. An unloaded drone keeps the full 5.
TEST_F(CarrierDroneTest, CarryingSlowsTheDrone) {
    struct Case {
        bool carrying;
        float reduction;
        float speed;
    };
    for (const Case& c : {Case{false, 0.3f, 5.0f}, Case{true, 0.3f, 3.5f}, Case{true, 0.5f, 2.5f}}) {
        MakeWorld(5, 0, 10);
        movement->movementSpeedReductionPercentageWhenCarrying = c.reduction;
        drone->SetIsCarrying(c.carrying);
        drone->StateController()->SetEnabled(false);  // only the movement flies here
        EXPECT_FLOAT_EQ(movement->GetMovementSpeed(), c.speed);
        // Seven units at that speed, eased but taking the same time.
        const Vector3 start = drone->transform()->position();
        bool arrived = false;
        movement->MoveToPointXZ(start + Vector3(7, 0, 0), [&] { arrived = true; });
        // Brackets the arrival by 0.1 s on each side. At 3.5 units per second the seven units take
        // 2 s, so the drone must still be flying at 1.9 s and be there by 2.1 s.
        RunSeconds(7.0f / c.speed - 0.1f);
        EXPECT_FALSE(arrived);
        RunSeconds(0.2f);
        EXPECT_TRUE(arrived);
        engine::Destroy(drone->gameObject());
        Step(1);
    }
}

// A box of 8 meets a warehouse with room for 3, so 3 units move and 5 stay behind. The drone must
// then unregister the box, close the covers and wait in Idle with the box still attached.
TEST_F(CarrierDroneTest, AFullWarehouseParksTheDroneWithTheBoxUntilThereIsRoom) {
    struct Case {
        const char* name;
        int unitsTakenOutOfTheBox;  // while parked
        const char* resumes;
    };
    const Case cases[] = {{"box still loaded", 0, "GoToWarehouse"}, {"box emptied meanwhile", 5, "DropWarehouseBox"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeWorld(8, 8, 3);
        ASSERT_TRUE(StepUntil([&] { return WarehouseUnits() == 3; }, 30.0f));
        // The wait ends as soon as the third unit has arrived. One more step lets the state
        // machine react to the full warehouse.
        Step(1);
        EXPECT_EQ(State(), "Idle");
        EXPECT_TRUE(drone->IsCarrying());
        EXPECT_EQ(box->transform()->parent(), drone->transform());
        EXPECT_EQ(warehouse->journal, (std::vector<std::string>{"OpenCover", "Add", "CloseCover", "Remove"}));
        EXPECT_EQ(box->journal.back(), "CloseBottom");
        RunSeconds(1.0f);
        EXPECT_EQ(BoxUnits(), 5) << "nothing moves while parked";

        // Takes out either nothing, leaving 5 units to deliver, or all 5, leaving nothing. Both
        // bags change before the next step, so the drone decides on the final amounts.
        box->BoxResourceBag()->ChangeCurrentAmount(ResourceType::Iron, -c.unitsTakenOutOfTheBox);
        warehouse->WarehouseResourceBag()->ChangeCurrentAmount(ResourceType::Iron, -3);
        Step(1);
        EXPECT_EQ(State(), c.resumes);
        engine::Destroy(drone->gameObject());
        engine::Destroy(warehouse->gameObject());
        Step(1);
    }
}

// Without a gather controller the box is never registered, so it stays full and the drone stays in
// GoToWarehouse. The journal length of 2 stands for Get and OpenBottom, which marks the arrival.
TEST_F(CarrierDroneTest, AWarehouseThatGathersNothingKeepsTheDroneHovering) {
    MakeWorld(5, 5, 10, false);
    ASSERT_TRUE(StepUntil([&] { return box->journal.size() == 2; }, 20.0f));
    EXPECT_EQ(box->journal.back(), "OpenBottom");
    // Far longer than needed, since the fake would empty five registered units in about half a
    // second.
    RunSeconds(3.0f);
    EXPECT_EQ(State(), "GoToWarehouse");
    EXPECT_EQ(BoxUnits(), 5);
    EXPECT_TRUE(warehouse->journal.empty());
}

TEST_F(CarrierDroneTest, TheModelTiltsWithTheFlightNeverPastFifteenDegreesAndAPauseLeavesIt) {
    MakeWorld(5, 0, 10);
    // Fast enough to push the tilt to its limit. The 30 units take 0.75 s at this speed, so the
    // reading after 0.4 s falls in mid-flight.
    movement->movementSpeed = 40.0f;
    movement->MoveToPointXZ({30, 0, -4}, {});
    RunSeconds(0.4f);
    const Vector3 tilt = model->localEulerAngles();
    // Euler angles may be reported from 0 to 360, so a bank of -15 can read as 345. Subtracting
    // 360 brings it back to a signed angle.
    const float roll = tilt.z > 180.0f ? tilt.z - 360.0f : tilt.z;
    EXPECT_NEAR(roll, -15.0f, 0.5f) << "flying along +x banks about z, clamped";
    // Measures the distance to zero from either side, so that 359.8 counts as 0.2.
    EXPECT_NEAR(std::min(tilt.x, 360.0f - tilt.x), 0.0f, 0.5f);

    // A paused game has no frame time: the tilt must stay a real rotation.
    engine::Time::SetTimeScale(0.0f);
    // Neither position nor time advances here. A speed worked out as distance over frame time
    // would be 0/0, and that NaN would spread into the rotation.
    Step(3);
    engine::Time::SetTimeScale(1.0f);
    const engine::Quaternion q = model->localRotation();
    EXPECT_FALSE(std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z) || std::isnan(q.w));
    EXPECT_NEAR(model->localEulerAngles().z, tilt.z, 1.0f);
}

}  // namespace
