/*
 * Drives animators through the engine's own frame loop and checks what comes out: the state of
 * each layer, the messages that clip events send, and the warnings logged. Most tests share one
 * small controller with three layers, and receivers on the animated object write each message to a
 * common journal that is compared with the expected list. A parameter change takes effect on a
 * later step, so the tests set parameters first, then step or run for some seconds, then look. The
 * last tests cover the validation messages and a controller read from JSON.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

using testing::EngineTest;

// Writes every message it receives, prefixed with its label.
class Receiver : public Component {
public:
    // One list for all receivers, held in a static so that it outlives them: messages can still be
    // read after the object that got them is destroyed. It also outlives each test, so it has to
    // be cleared between them.
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> j;
        return j;
    }
    std::string label;
    std::function<void(Receiver&, const std::string&)> onMessage;
    void OnMessage(const std::string& m) override {
        // The message is recorded before the hook runs, so it is in the journal even when the hook
        // destroys this receiver's object. Without a label the bare message is written; with one
        // it reads like "first:Attack".
        Journal().push_back(label.empty() ? m : label + ":" + m);
        if (onMessage) onMessage(*this, m);
    }
};

AnimationClip Clip(std::string name, float length, bool loop, std::vector<AnimationEvent> events = {}) {
    return {std::move(name), length, loop, std::move(events)};
}

AnimatorCondition If(const char* p) { return {p, AnimatorConditionMode::If, 0}; }

// The body of a character: idle, walk, attack and a cover that plays both ways on the base layer; an
// aiming layer that starts silent; a mount layer switched by an int.
std::shared_ptr<AnimatorController> BodyController() {
    // Builds a new controller on each call, so a test can alter its own without touching
    // another's.
    auto c = std::make_shared<AnimatorController>();
    c->name = "body";
    // The float starts at 1, which lets Cover play forwards until a test writes a negative value.
    // The int starts at 0, so the mount layer's condition for riding does not hold at first.
    c->parameters = {{"move", AnimatorParameterType::Bool},
                     {"attack", AnimatorParameterType::Trigger},
                     {"speed", AnimatorParameterType::Float, 1.0f},
                     {"mountId", AnimatorParameterType::Int}};
    // Event times are fractions, not seconds: Attack lasts 0.5 s, so its event at 0.5 comes 0.25 s
    // after the start. The events at 0.0 and 1.0 cover the two ends of a clip, where one is easily
    // lost or sent twice.
    c->clips = {Clip("Idle", 1.0f, true),
                Clip("Walk", 1.0f, true, {{0.5f, "Step"}}),
                Clip("Attack", 0.5f, false, {{0.0f, "AttackStarted"}, {0.5f, "Attack"}, {1.0f, "AttackCompleted"}}),
                Clip("Cover", 1.0f, false, {{0.25f, "quarter"}, {0.75f, "threeQuarters"}}),
                Clip("AimHold", 1.0f, true, {{0.5f, "AimTick"}}),
                Clip("Ride", 1.0f, true, {{0.0f, "Mounted"}})};
    AnimatorLayer base;
    base.name = "Base";
    base.defaultState = "Idle";
    base.states = {{"Idle", "Idle"}, {"Walk", "Walk"}, {"Attack", "Attack"}, {"Cover", "Cover", 1.0f, "speed"}};
    // The attack transition may not re-enter its own state, so a trigger set during an attack
    // waits until the layer has left it. The way out has only an exit time and leads to Idle; if
    // the move parameter is still set, the layer goes on from there to Walk.
    base.transitions = {
        {"Idle", "Walk", {If("move")}},
        {"Walk", "Idle", {{"move", AnimatorConditionMode::IfNot, 0}}},
        {AnimatorTransition::kAnyState, "Attack", {If("attack")}},
        {"Attack", "Idle", {}, true, 1.0f},
    };
    // The weight is left at its default of 0, which keeps this layer's events silent while its
    // state still plays.
    AnimatorLayer aim;
    aim.name = "Aim";
    aim.states = {{"Hold", "AimHold"}};
    AnimatorLayer mount;
    mount.name = "Mount";
    mount.defaultWeight = 1.0f;
    mount.states = {{"None", ""}, {"Riding", "Ride"}};
    // The int stays at 1 while riding, so this condition goes on holding. Since re-entry is off,
    // the layer does not restart Riding on each step, which would send "Mounted" again every time.
    mount.transitions = {{AnimatorTransition::kAnyState, "Riding", {{"mountId", AnimatorConditionMode::Equals, 1}}},
                         {"Riding", "None", {{"mountId", AnimatorConditionMode::Equals, 0}}}};
    c->layers = {base, aim, mount};
    return c;
}

class Animators : public EngineTest {
protected:
    void SetUp() override {
        // The journal is static, so messages from the test before would otherwise still be in it.
        Receiver::Journal().clear();
        // A test that needs another controller assigns this member before it calls MakeAnimated.
        body = AssetRef<AnimatorController>(BodyController(), "animators/body.json");
    }
    // Activation comes last, so the controller and the receiver are both in place before the
    // object goes live.
    Animator* MakeAnimated(const std::string& name = "model") {
        GameObject* go = GameObject::Create(name, nullptr, false);
        auto* a = go->AddComponent<Animator>();
        a->SetController(body);
        go->AddComponent<Receiver>();
        go->SetActive(true);
        return a;
    }
    // One name for each layer, in layer order, to be compared with the base, aim and mount columns
    // of the table.
    std::vector<std::string> States(Animator& a) {
        std::vector<std::string> out;
        for (int i = 0; i < a.layerCount(); ++i) out.push_back(a.GetCurrentStateInfo(i).name);
        return out;
    }
    AssetRef<AnimatorController> body;
};

TEST_F(Animators, TransitionsAndClipEventsFollowTheParameters) {
    // Segments of a case run one after another on the same animator, so state, parameters and clip
    // time carry over. The messages are those of the one segment only.
    struct Segment {
        std::function<void(Animator&)> act;
        float seconds;
        std::vector<std::string> messages;  // sent during the segment, in order
        std::vector<std::string> states;    // base, aim, mount after it
    };
    struct Case {
        const char* name;
        std::vector<Segment> segments;
    };
    const auto none = [](Animator&) {};
    // Times add up over a case. In the first, the walk has played about 0.4 s, then 0.6 s, then
    // 1.6 s, so the event at the middle of the 1 s clip is passed once in the second segment and
    // once more, at 1.5 s, in the third. In the case with the kept trigger, about 0.7 s have
    // passed at the end: the first attack finishes at 0.5 s and the waiting trigger starts the
    // second.
    const std::vector<Case> cases = {
        {"move starts the walk; its step fires half-way through each loop",
         {{[](Animator& a) { a.SetBool("move", true); }, 0.4f, {}, {"Walk", "Hold", "None"}},
          {none, 0.2f, {"Step"}, {"Walk", "Hold", "None"}},
          {none, 1.0f, {"Step"}, {"Walk", "Hold", "None"}}}},
        {"move off goes back to idle",
         {{[](Animator& a) { a.SetBool("move", true); }, 0.1f, {}, {"Walk", "Hold", "None"}},
          {[](Animator& a) { a.SetBool("move", false); }, 0.1f, {}, {"Idle", "Hold", "None"}}}},
        {"a trigger starts the attack from any state and is used up",
         {{[](Animator& a) { a.SetBool("move", true); }, 0.1f, {}, {"Walk", "Hold", "None"}},
          {[](Animator& a) { a.SetTrigger("attack"); }, 0.1f, {"AttackStarted"}, {"Attack", "Hold", "None"}},
          {none, 0.2f, {"Attack"}, {"Attack", "Hold", "None"}},
          {none, 0.3f, {"AttackCompleted"}, {"Walk", "Hold", "None"}},
          {none, 1.0f, {"Step"}, {"Walk", "Hold", "None"}}}},
        {"a trigger set during the attack is kept and starts the next one",
         {{[](Animator& a) { a.SetTrigger("attack"); }, 0.1f, {"AttackStarted"}, {"Attack", "Hold", "None"}},
          {[](Animator& a) { a.SetTrigger("attack"); }, 0.6f, {"Attack", "AttackCompleted", "AttackStarted"},
           {"Attack", "Hold", "None"}}}},
        {"a reset trigger starts nothing",
         {{[](Animator& a) {
               // Both calls happen before the next step, so no transition ever gets to see the
               // trigger.
               a.SetTrigger("attack");
               a.ResetTrigger("attack");
           },
           0.2f, {}, {"Idle", "Hold", "None"}}}},
        {"ids from the name hash work like names",
         {{[](Animator& a) { a.SetBool(Animator::StringToHash("move"), true); }, 0.1f, {}, {"Walk", "Hold", "None"}}}},
        {"a layer at weight 0 sends no events until it is raised",
         {{none, 0.6f, {}, {"Idle", "Hold", "None"}},
          {[](Animator& a) { a.SetLayerWeight(a.GetLayerIndex("Aim"), 1.0f); }, 1.0f, {"AimTick"},
           {"Idle", "Hold", "None"}}}},
        {"an int condition switches the mount layer both ways",
         {{[](Animator& a) { a.SetInteger("mountId", 1); }, 0.1f, {"Mounted"}, {"Idle", "Hold", "Riding"}},
          {none, 1.0f, {"Mounted"}, {"Idle", "Hold", "Riding"}},
          {[](Animator& a) { a.SetInteger("mountId", 0); }, 0.1f, {}, {"Idle", "Hold", "None"}}}},
        {"a negative speed plays the clip backwards from its end",
         {{[](Animator& a) {
               // The speed has to be set before Play: its default negative time picks the end of
               // the clip only when the state already plays backwards. From 1 the clip runs down
               // past 0.75 in the first half second and past 0.25 in the next segment, then rests
               // at its start and sends nothing more.
               a.SetFloat("speed", -1.0f);
               a.Play("Cover");
           },
           0.5f, {"threeQuarters"}, {"Cover", "Hold", "None"}},
          {none, 0.6f, {"quarter"}, {"Cover", "Hold", "None"}},
          {none, 1.0f, {}, {"Cover", "Hold", "None"}}}},
        {"twice the animator speed, twice the steps",
         {{[](Animator& a) {
               // In 1.1 s at double speed the 1 s clip is played about 2.2 times, so its middle is
               // passed at 0.5 and 1.5 but not yet at 2.5.
               a.speed = 2.0f;
               a.SetBool("move", true);
           },
           1.1f, {"Step", "Step"}, {"Walk", "Hold", "None"}}}},
    };
    for (const Case& c : cases) {
        // Each case gets its own animator, so no parameter or state leaks from one to the next.
        // The object bears the case's name.
        Animator* a = MakeAnimated(c.name);
        for (size_t i = 0; i < c.segments.size(); ++i) {
            const Segment& s = c.segments[i];
            // Cleared before the action, so that whatever the action sets off counts towards this
            // segment.
            Receiver::Journal().clear();
            s.act(*a);
            RunSeconds(s.seconds);
            EXPECT_EQ(Receiver::Journal(), s.messages) << c.name << ", segment " << i;
            EXPECT_EQ(States(*a), s.states) << c.name << ", segment " << i;
        }
        // The journal is shared, so an object left alive would write its messages into the next
        // case.
        Destroy(a->gameObject());
        Step();
    }
}

TEST_F(Animators, TheStateInfoReportsClipLengthAndProgress) {
    Animator* a = MakeAnimated();
    a->SetTrigger("attack");
    Step();  // takes the transition
    // A quarter second of a half-second clip is 0.25 / 0.5 = 0.5. The result fits only because the
    // step that enters the state adds no playing time of its own.
    RunSeconds(0.25f);
    const AnimatorStateInfo info = a->GetCurrentStateInfo(0);
    EXPECT_EQ(info.name, "Attack");
    EXPECT_EQ(info.nameHash, Animator::StringToHash("Attack"));
    EXPECT_EQ(info.clip, "Attack");
    EXPECT_EQ(info.length, 0.5f);
    EXPECT_FALSE(info.loop);
    // The progress is summed up frame by frame, hence a tolerance here, while length and speed are
    // compared exactly.
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-4f);
    EXPECT_EQ(info.speed, 1.0f);
}

TEST_F(Animators, AnOverrideSetSwapsClipsByNameAndKeepsTheState) {
    auto laser = std::make_shared<AnimatorOverrideController>();
    laser->name = "laser";
    // Keyed by the clip that is replaced. The state keeps the name "Attack"; only the clip it
    // plays, with its length and events, is different.
    laser->overrides = {{"Attack", Clip("LaserShot", 1.0f, false, {{0.5f, "Fire"}})}};
    Animator* a = MakeAnimated();
    a->SetBool("move", true);
    Step();
    a->SetOverrideController(AssetRef<AnimatorOverrideController>(laser, "animators/laser.json"));
    EXPECT_EQ(a->GetCurrentStateInfo(0).name, "Walk") << "the state machine goes on";
    EXPECT_TRUE(a->GetBool("move")) << "parameters are kept";

    // The move parameter stays set, which is why the layer ends up in Walk once the shot is over.
    a->SetTrigger("attack");
    Step();
    EXPECT_EQ(a->GetCurrentStateInfo(0).clip, "LaserShot");
    EXPECT_EQ(a->GetCurrentStateInfo(0).length, 1.0f);
    Receiver::Journal().clear();
    // 0.6 s is past the event at 0.5 s and also past the end of the plain 0.5 s clip, so still
    // being in the state shows that the replacement's length counts for the exit time.
    RunSeconds(0.6f);
    EXPECT_EQ(Receiver::Journal(), std::vector<std::string>({"Fire"}));
    EXPECT_EQ(a->GetCurrentStateInfo(0).name, "Attack") << "the longer clip is still playing";
    // Now 1.1 s in all, beyond the 1 s clip: the exit time is reached and the layer goes through
    // Idle to Walk.
    RunSeconds(0.5f);
    EXPECT_EQ(a->GetCurrentStateInfo(0).name, "Walk");

    // An empty reference removes the override, and the plain clip is back without a step in
    // between.
    a->SetOverrideController({});
    a->Play("Attack");
    EXPECT_EQ(a->GetCurrentStateInfo(0).clip, "Attack");
}

TEST_F(Animators, AnOverrideOnAnotherControllerSwitchesToIt) {
    auto other = std::make_shared<AnimatorController>();
    other->name = "mount";
    other->parameters = {{"movementSpeed", AnimatorParameterType::Float}};
    other->clips = {Clip("Gallop", 1.0f, true)};
    other->layers = {AnimatorLayer{"Base", 1.0f, "", {{"Run", "Gallop"}}, {}}};
    auto overrides = std::make_shared<AnimatorOverrideController>();
    // Because the override names a controller of its own, setting it replaces the one the animator
    // was given by MakeAnimated.
    overrides->controller = AssetRef<AnimatorController>(other, "animators/mount.json");
    overrides->overrides = {{"Gallop", Clip("Trot", 2.0f, true)}};

    Animator* a = MakeAnimated();
    a->SetOverrideController(AssetRef<AnimatorOverrideController>(overrides));
    // Compares addresses: the animator must refer to this very asset, not to an equal copy.
    EXPECT_EQ(a->controller().get(), other.get());
    EXPECT_EQ(a->GetCurrentStateInfo(0).name, "Run");
    EXPECT_EQ(a->GetCurrentStateInfo(0).clip, "Trot");
    // Parameters belong to the controller, so the new one's are there and the old one's are gone.
    EXPECT_TRUE(a->HasParameter("movementSpeed"));
    EXPECT_FALSE(a->HasParameter("move"));
}

TEST_F(Animators, EventsReachTheEnabledComponentsOfTheObjectInOrder) {
    GameObject* go = GameObject::Create("model", nullptr, false);
    auto* a = go->AddComponent<Animator>();
    a->SetController(body);
    auto* first = go->AddComponent<Receiver>();
    first->label = "first";
    auto* off = go->AddComponent<Receiver>();
    off->label = "off";
    // Disabled before the object is activated, so it is never enabled while events are sent.
    off->SetEnabled(false);
    auto* second = go->AddComponent<Receiver>();
    second->label = "second";
    // Sits on a child object. Its label must not show up in the journal, because messages go to
    // the animated object's own components and not down the hierarchy.
    auto* child = GameObject::Create("child", go->transform())->AddComponent<Receiver>();
    child->label = "child";
    go->SetActive(true);

    a->SetTrigger("attack");
    RunSeconds(0.6f);
    // Each event reaches all its receivers before the next event is sent, so the labels alternate
    // instead of coming in two blocks.
    EXPECT_EQ(Receiver::Journal(),
              std::vector<std::string>({"first:AttackStarted", "second:AttackStarted", "first:Attack", "second:Attack",
                                        "first:AttackCompleted", "second:AttackCompleted"}));
}

TEST_F(Animators, AReceiverMayDestroyTheObjectInsideAnEvent) {
    GameObject* go = GameObject::Create("model", nullptr, false);
    auto* a = go->AddComponent<Animator>();
    a->SetController(body);
    auto* killer = go->AddComponent<Receiver>();
    killer->label = "killer";
    // Destroys the animated object, animator included, in the middle of a delivery. Sending has to
    // stop there: the receiver after this one gets nothing, and the attack's later events never
    // come although the run lasts twice the clip's length.
    killer->onMessage = [](Receiver& r, const std::string&) { Destroy(r.gameObject()); };
    go->AddComponent<Receiver>()->label = "after";
    go->SetActive(true);

    a->SetTrigger("attack");
    RunSeconds(1.0f);
    EXPECT_EQ(Receiver::Journal(), std::vector<std::string>({"killer:AttackStarted"}));
}

TEST_F(Animators, DeactivationPutsDefaultsBackUnlessToldToKeepThem) {
    for (bool keep : {false, true}) {
        Animator* a = MakeAnimated();
        // Read when the object is deactivated, so it has to be set before that.
        a->keepStateOnDisable = keep;
        a->SetBool("move", true);
        a->SetFloat("speed", 0.5f);
        // Layer 1 is the aim layer, whose default weight is 0, so 0.7 can be told from a reset
        // value.
        a->SetLayerWeight(1, 0.7f);
        Step();
        ASSERT_EQ(a->GetCurrentStateInfo(0).name, "Walk");
        // No step runs between switching off and on, so the values checked below come from the
        // deactivation itself and not from a transition.
        a->gameObject()->SetActive(false);
        a->gameObject()->SetActive(true);
        EXPECT_EQ(a->GetCurrentStateInfo(0).name, keep ? "Walk" : "Idle") << keep;
        EXPECT_EQ(a->GetBool("move"), keep) << keep;
        EXPECT_EQ(a->GetFloat("speed"), keep ? 0.5f : 1.0f) << keep;
        EXPECT_EQ(a->GetLayerWeight(1), keep ? 0.7f : 0.0f) << keep;
        Destroy(a->gameObject());
    }
}

TEST_F(Animators, LayersAreFoundByNameAndWeightsHeldInRange) {
    Animator* a = MakeAnimated();
    EXPECT_EQ(a->layerCount(), 3);
    EXPECT_EQ(a->GetLayerIndex("Aim"), 1);
    EXPECT_EQ(a->GetLayerIndex("Mount"), 2);
    EXPECT_EQ(a->GetLayerIndex("Legs"), -1);
    EXPECT_EQ(a->GetLayerName(2), "Mount");
    EXPECT_EQ(a->GetLayerWeight(1), 0.0f);
    EXPECT_EQ(a->GetLayerWeight(2), 1.0f);
    // Values outside the range are pulled to the nearest end, 3 to 1 and -1 to 0, and are not
    // refused.
    a->SetLayerWeight(1, 3.0f);
    EXPECT_EQ(a->GetLayerWeight(1), 1.0f);
    a->SetLayerWeight(1, -1.0f);
    EXPECT_EQ(a->GetLayerWeight(1), 0.0f);
    a->SetLayerWeight(0, 0.0f);
    EXPECT_EQ(a->GetLayerWeight(0), 1.0f) << "the base layer always weighs 1";
    // An index that does not exist is answered with a warning that also gives the number of
    // layers.
    a->SetLayerWeight(7, 1.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no layer 7 (3 layers)"));
}

TEST_F(Animators, WrongNamesAndTypesWarnOnceEach) {
    // Four different mistakes, each made three times, must leave four warnings in the order in
    // which they first happened.
    Animator* a = MakeAnimated();
    for (int i = 0; i < 3; ++i) {
        a->SetBool("run", true);
        a->SetFloat("move", 1.0f);
        // An id cannot be turned back into a name, so the warning shows the number with a # in
        // front.
        a->SetTrigger(12345);
        a->Play("Fly");
    }
    // Reading with the wrong type gives 0. It adds no fifth warning, because the write above has
    // already reported the same mismatch for this parameter.
    EXPECT_EQ(a->GetFloat("move"), 0.0f);
    EXPECT_EQ(log.Messages(LogLevel::Warning),
              std::vector<std::string>({"Animator on 'model': parameter 'run' does not exist.",
                                        "Animator on 'model': parameter 'move' is a Bool, not a Float.",
                                        "Animator on 'model': parameter '#12345' does not exist.",
                                        "Animator on 'model': no state 'Fly' in layer 'Base'."}));
    EXPECT_FALSE(a->GetBool("move")) << "the wrong-type write changed nothing";

    // Without a controller no name can be looked up, so the warning is worded differently, but it
    // still comes only once. The log is cleared first to leave the other animator's warnings out.
    auto* bare = GameObject::Create("bare")->AddComponent<Animator>();
    log.Clear();
    bare->SetBool("move", true);
    bare->SetBool("move", true);
    EXPECT_EQ(log.Messages(LogLevel::Warning),
              std::vector<std::string>({"Animator on 'bare' has no controller; parameter 'move' ignored."}));
    EXPECT_EQ(bare->layerCount(), 0);
    // Steps an enabled animator that has nothing to play; the frame simply has to get through.
    Step();
}

TEST_F(Animators, TimeScaleZeroHoldsTheClips) {
    Animator* a = MakeAnimated();
    a->SetBool("move", true);
    // Stops at a quarter of the walk clip, before its event at one half. With time running, the
    // second that follows would pass that event, so an empty journal shows that the clip stood
    // still.
    RunSeconds(0.25f);
    const float before = a->GetCurrentStateInfo(0).normalizedTime;
    Time::SetTimeScale(0.0f);
    RunSeconds(1.0f);
    // Exact equality is right here, since a scaled step of 0 adds nothing to the progress.
    EXPECT_EQ(a->GetCurrentStateInfo(0).normalizedTime, before);
    EXPECT_TRUE(Receiver::Journal().empty());
    // The scale is set through a static call, not on this test's animator, so it is put back by
    // hand.
    Time::SetTimeScale(1.0f);
}

// Needs no engine fixture, because validation only reads the data.
TEST(AnimatorController, ValidationNamesEveryFaultAndWhere) {
    // Works on a copy and appends each fault at the end of its list, so its index is the old
    // count: the controller has four parameters, which makes the new one parameters/4.
    AnimatorController c = *BodyController();
    c.parameters.push_back({"move", AnimatorParameterType::Float});
    c.clips[1].events.push_back({1.5f, "late"});
    // One state with two faults, both reported. The speed parameter resolves to the first "move",
    // a Bool; the Float of the same name added above is not reached.
    c.layers[0].states.push_back({"Jump", "NoSuchClip", 1.0f, "move"});
    c.layers[0].transitions.push_back({"Idle", "Nowhere", {If("move")}});
    c.layers[0].transitions.push_back({"Idle", "Walk", {{"speed", AnimatorConditionMode::If, 0}}});
    c.layers[0].transitions.push_back({"Idle", "Walk", {}});
    c.layers[1].defaultState = "Missing";
    EXPECT_EQ(c.Validate(),
              std::vector<std::string>({
                  "parameters/4: 'move' is declared twice (or shares its id with another)",
                  "clips/1/events/1: event time 1.5 is not within 0 to 1",
                  "layers/0/states/4: no clip 'NoSuchClip'",
                  "layers/0/states/4: speed parameter 'move' is not a float parameter",
                  "layers/0/transitions/4: to 'Nowhere': no such state",
                  "layers/0/transitions/5/conditions/0: If cannot test the Float parameter 'speed'",
                  "layers/0/transitions/6: a transition needs a condition or an exit time",
                  "layers/1: default state 'Missing' does not exist",
              }));
    // The unchanged controller passes, so all the messages above come from the edits.
    EXPECT_TRUE(BodyController()->Validate().empty());
}

TEST_F(Animators, ABrokenControllerIsReportedAndItsSoundPartsStillRun) {
    auto broken = BodyController();
    // Put at the front, where it would be tried before the sound transition from Idle to Walk. The
    // other transitions move up by one index.
    broken->layers[0].transitions.insert(broken->layers[0].transitions.begin(),
                                         AnimatorTransition{"Idle", "Attack", {}});  // would fire every frame
    body = AssetRef<AnimatorController>(broken);
    Animator* a = MakeAnimated();
    // Checked before any step: the report comes when the controller is set up, not when the faulty
    // part would first run.
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Animator on 'model': controller 'body': layers/0/transitions/0: a transition needs a "
                             "condition or an exit time"));
    RunSeconds(0.5f);
    EXPECT_EQ(a->GetCurrentStateInfo(0).name, "Idle") << "the faulty transition is left out";
    a->SetBool("move", true);
    Step();
    EXPECT_EQ(a->GetCurrentStateInfo(0).name, "Walk");
}

TEST_F(Animators, AControllerLoadedFromJsonRunsAsBuiltInCode) {
    AnimatorController loaded;
    JsonReader r;
    // Fields left out of the JSON keep the defaults of their structs: Rest has no clip, and
    // Extract does not loop.
    ASSERT_TRUE(ReadFields(loaded, Json::parse(R"({
        "name": "tank",
        "parameters": [{"name": "extract", "type": "Bool"}],
        "clips": [{"name": "Extract", "length": 0.5, "events": [{"time": 0.8, "message": "extract"}]}],
        "layers": [{"name": "Base", "states": [{"name": "Rest"}, {"name": "Extracting", "clip": "Extract"}],
                    "transitions": [{"from": "Rest", "to": "Extracting",
                                     "conditions": [{"parameter": "extract", "mode": "If"}]},
                                    {"from": "Extracting", "to": "Rest",
                                     "conditions": [{"parameter": "extract", "mode": "IfNot"}]}]}]})"),
                           r))
        << r.errorPointer() << ": " << r.error();
    ASSERT_TRUE(loaded.Validate().empty());
    body = AssetRef<AnimatorController>(std::make_shared<AnimatorController>(loaded), "animators/tank.json");
    Animator* a = MakeAnimated("tank");
    a->SetBool("extract", true);
    // The event lies at 0.8 of a 0.5 s clip, so it is due after 0.4 s. The parameter stays set, so
    // nothing leads back to Rest and the message comes once.
    RunSeconds(0.5f);
    EXPECT_EQ(Receiver::Journal(), std::vector<std::string>({"extract"}));
    EXPECT_EQ(a->GetCurrentStateInfo(0).name, "Extracting");

    AnimatorController bad;
    JsonReader r2;
    EXPECT_FALSE(
        ReadFields(bad, Json::parse(R"({"layers": [{"transitions": [{"conditions": [{"mode": "Bigger"}]}]}]})"), r2));
    // The pointer leads through every array index down to the one field with the unknown mode
    // name, not just to the layer that contains it.
    EXPECT_EQ(r2.errorPointer(), "/layers/0/transitions/0/conditions/0/mode");
}

}  // namespace
}  // namespace engine
