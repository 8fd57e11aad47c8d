/*
 * Checks which users an interaction area reports, both through the bare mask rule and through real
 * physics contacts. MakeArea puts a trigger box at the origin and writes its events into the
 * journal as "in name" or "out name". MakeWalker makes a moving sphere outside the box, and WalkTo
 * moves it and runs the physics, so a test walks its users about and then compares the journal.
 */
#include "economy/areas/interaction_area.h"

#include <gtest/gtest.h>

#include "economy/testing/economy_fixture.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/physics_fixture.h"

namespace {

using economytest::TestAreaUser;
using engine::testing::ShapeOptions;
using User = InteractionAreaUserType;

class InteractionAreaTest : public engine::testing::EngineTest {
protected:
    // The journal listeners are connected before any walker moves, so the first entry is caught as
    // well.
    InteractionArea* MakeArea(User mask) {
        ShapeOptions o;
        o.trigger = true;
        o.record = false;
        engine::GameObject* go = engine::testing::MakeBox("Area", {0, 0, 0}, {2, 2, 2}, o);
        auto* area = go->AddComponent<InteractionArea>();
        area->userTypesToInteract = mask;
        area->InteractionAreaUserEnteredArea.Connect([this](engine::GameObject* u) { journal.push_back("in " + u->name()); });
        area->InteractionAreaUserExitedArea.Connect([this](engine::GameObject* u) { journal.push_back("out " + u->name()); });
        return area;
    }
    // A walker (kinematic sphere) far from the area, optionally an area user of the given kind.
    engine::GameObject* MakeWalker(const std::string& name, std::optional<User> kind, engine::Transform* parent = nullptr) {
        // The sphere has a kinematic body: the test places it by hand, and it still takes part in
        // trigger contacts.
        ShapeOptions o;
        o.body = ShapeOptions::Body::Kinematic;
        o.record = false;
        o.parent = parent;
        // At x = 10 with radius 0.3 it starts well clear of the area.
        engine::GameObject* go = engine::testing::MakeSphere(name, {10, 0, 0}, 0.3f, o);
        // Without a kind the walker gets no user component, so the area finds a collider but no
        // user.
        if (kind) go->AddComponent<TestAreaUser>()->userType = *kind;
        return go;
    }
    void WalkTo(engine::GameObject* walker, engine::Vector3 p) {
        walker->transform()->SetPosition(p);
        // Contacts are found by the physics steps, not by the move itself, so the journal is up to
        // date only after these.
        Step(3);
    }
    std::vector<std::string> journal;
};

TEST_F(InteractionAreaTest, ReportsAUserOnlyWhenAllItsKindsAreAccepted) {
    struct Case {
        User user;
        User mask;
        bool reported;
    };
    // Covers a match, an empty mask, a user with no bits, a user with one bit too many (3 against
    // 1 leaves 2) and a mask wider than the user.
    const Case cases[] = {
        {User::Player, User::Player, true},
        {User::Player, User::Nothing, false},
        {User::Nothing, User::Player, true},
        {User::Player | User::Worker, User::Player, false},
        {User::Worker, User::Player | User::Worker, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "user " << static_cast<int>(c.user) << " mask " << static_cast<int>(c.mask));
        EXPECT_EQ(InteractionArea::Accepts(c.user, c.mask), c.reported);
    }
    // Walked through the real trigger, the same rule decides.
    MakeArea(User::Player);
    engine::GameObject* player = MakeWalker("player", User::Player);
    engine::GameObject* worker = MakeWalker("worker", User::Worker);
    WalkTo(player, {0, 0, 0});
    // The worker enters while the player is still inside, so its silence comes from the mask and
    // not from an empty area.
    WalkTo(worker, {0, 0, 0});
    WalkTo(player, {10, 0, 0});
    WalkTo(worker, {10, 0, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"in player", "out player"}));
}

TEST_F(InteractionAreaTest, IgnoresObjectsThatAreNoUsersAndUsersSeenOnlyThroughAChildCollider) {
    MakeArea(User::Player | User::Worker);
    engine::GameObject* pickup = MakeWalker("pickup", std::nullopt);
    engine::GameObject* body = engine::GameObject::Create("body");
    body->transform()->SetPosition({10, 0, 0});
    body->AddComponent<TestAreaUser>();
    // The user component sits on the parent, which has no collider, and the collider sits on this
    // child, which has no user component.
    engine::GameObject* hand = MakeWalker("hand", std::nullopt, body->transform());
    WalkTo(pickup, {0, 0, 0});
    WalkTo(hand, {0, 0, 0});
    EXPECT_TRUE(journal.empty());
}

TEST_F(InteractionAreaTest, ASwitchedOffAreaReportsNothingUntilSwitchedOnAgain) {
    InteractionArea* area = MakeArea(User::Player);
    engine::GameObject* player = MakeWalker("player", User::Player);
    area->SetActive(false);
    WalkTo(player, {0, 0, 0});
    // The player is outside again before the area is switched on, so the walk that follows is a
    // fresh entry.
    WalkTo(player, {10, 0, 0});
    EXPECT_TRUE(journal.empty());
    area->SetActive(true);
    WalkTo(player, {0, 0, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"in player"}));
}

TEST_F(InteractionAreaTest, SwitchingOffWithAUserInsideReportsItsExitSoNoBuildingKeepsServingIt) {
    InteractionArea* area = MakeArea(User::Player);
    engine::GameObject* player = MakeWalker("player", User::Player);
    WalkTo(player, {0, 0, 0});
    area->SetActive(false);
    // Lets the physics notice the disabled trigger while the player still stands inside.
    Step(2);
    WalkTo(player, {10, 0, 0});
    // One exit in all: the later walk out of the switched-off area must not add a second.
    EXPECT_EQ(journal, (std::vector<std::string>{"in player", "out player"}));
}

}  // namespace
