/*
 * Tests the object lifecycle, references, cloning, lookups, reparenting and scene unloading
 * through a running engine. Most order checks use a shared journal: recorder components append a
 * line for each hook, the test adds markers such as "--on" between actions, and the result is
 * compared with an expected list. Since the journal is shared, tests clear it after setup to drop
 * the lines they do not want. Step advances frames, so a check made before the next Step proves
 * that an effect was immediate.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

using testing::EngineTest;
using testing::Recorder;

// Returns a reference to the recorders' own journal, so clearing it or pushing markers acts on the
// same list the hooks write to.
std::vector<std::string>& J() { return Recorder::Journal(); }

// On an active object the component wakes inside AddComponent, before the label is set. Add it to
// an inactive object when the Awake line matters.
Recorder* AddRecorder(GameObject* go, const std::string& label) {
    auto* r = go->AddComponent<Recorder>();
    r->label = label;
    return r;
}

// Builds an object inactive, so the recorder's label is set before it wakes.
GameObject* MakeRecorded(const std::string& label, Transform* parent = nullptr, bool active = true) {
    // The flag is applied only at the end, whatever active says; with a parent that is inactive,
    // the object still does not wake here.
    GameObject* go = GameObject::Create(label, parent, false);
    AddRecorder(go, label);
    go->SetActive(active);
    return go;
}

// Journal lines that are not per-frame noise.
std::vector<std::string> Lifecycle() {
    std::vector<std::string> out;
    // The substring also matches FixedUpdate and LateUpdate, so all three per-frame hooks drop
    // out. A label containing "Update" would hide its other lines too.
    for (const std::string& s : J())
        if (s.find("Update") == std::string::npos) out.push_back(s);
    return out;
}

// One row of the table: the scenario acts on the engine, and expected is the whole journal it must
// leave, per-frame lines excluded.
struct LifecycleCase {
    const char* name;
    std::function<void(EngineTest&)> scenario;
    std::vector<std::string> expected;
};

class LifecycleTable : public EngineTest {
public:
    // The cases share one engine, so objects left by the previous case go first. The journal is
    // cleared after that, so that lines written while they are destroyed do not count for this
    // case.
    void Run(const LifecycleCase& c) {
        Engine::Current().DestroyAll();
        J().clear();
        c.scenario(*this);
        EXPECT_EQ(Lifecycle(), c.expected) << c.name;
    }
    void StepOnce() { Step(); }
};

TEST_F(LifecycleTable, OrderThroughActivationAndDestruction) {
    const std::vector<LifecycleCase> cases = {
        {"active object wakes and enables at once, starts on its first frame",
         [](EngineTest&) {
             MakeRecorded("a");
             // The marker splits what happened during creation from what the frame does, showing
             // that Start waits for the frame.
             J().push_back("--frame");
             Engine::Current().Step(1 / 60.0f);
         },
         {"a.Awake", "a.OnEnable", "--frame", "a.Start"}},
        {"inactive object wakes nothing until activated",
         [](EngineTest&) {
             GameObject* go = MakeRecorded("b", nullptr, false);
             // The frame is run before activation to show that it journals nothing. No frame
             // follows activation, which is why Start is missing from the expected lines.
             Engine::Current().Step(1 / 60.0f);
             J().push_back("--activate");
             go->SetActive(true);
         },
         {"--activate", "b.Awake", "b.OnEnable"}},
        {"deactivating a parent disables its children; reactivating enables without a second Awake",
         [](EngineTest&) {
             GameObject* p = MakeRecorded("p");
             MakeRecorded("c", p->transform());
             Engine::Current().Step(1 / 60.0f);
             J().push_back("--off");
             p->SetActive(false);
             J().push_back("--on");
             // No frame follows, but Start could not appear again in any case before one; what
             // this shows is OnEnable returning without Awake, parent before child.
             p->SetActive(true);
         },
         {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "p.Start", "c.Start", "--off", "p.OnDisable",
          "c.OnDisable", "--on", "p.OnEnable", "c.OnEnable"}},
        {"a child under an inactive parent wakes when the parent activates",
         [](EngineTest&) {
             // The parent has no recorder, so only the child's lines are expected.
             GameObject* p = GameObject::Create("p", nullptr, false);
             MakeRecorded("c", p->transform());
             J().push_back("--on");
             p->SetActive(true);
         },
         {"--on", "c.Awake", "c.OnEnable"}},
        {"destroying a parent disables then destroys the whole subtree",
         [](EngineTest&) {
             GameObject* p = MakeRecorded("p");
             MakeRecorded("c", p->transform());
             J().clear();
             // No frame is stepped, so the hooks must run inside this call. The whole subtree is
             // disabled before the first OnDestroy.
             Destroy(p);
         },
         {"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}},
        {"a disabled component wakes but does not enable or start",
         [](EngineTest&) {
             GameObject* go = GameObject::Create("d", nullptr, false);
             Recorder* r = AddRecorder(go, "d");
             // Disabling before activation leaves Awake as the only hook to run; OnEnable and
             // Start wait for the later SetEnabled and its frame.
             r->SetEnabled(false);
             go->SetActive(true);
             Engine::Current().Step(1 / 60.0f);
             J().push_back("--enable");
             r->SetEnabled(true);
             Engine::Current().Step(1 / 60.0f);
         },
         {"d.Awake", "--enable", "d.OnEnable", "d.Start"}},
        {"destroying an object that never woke calls nothing",
         [](EngineTest&) {
             GameObject* go = MakeRecorded("n", nullptr, false);
             // OnDisable and OnDestroy pair with an earlier wake, so an object that never woke
             // journals nothing.
             Destroy(go);
         },
         {}},
        {"destroying one component leaves the others",
         [](EngineTest&) {
             GameObject* go = GameObject::Create("o", nullptr, false);
             Recorder* a = AddRecorder(go, "x");
             AddRecorder(go, "y");
             go->SetActive(true);
             J().clear();
             Destroy(a);
             // The destroyed component is already left out of lookups, though no frame has passed.
             EXPECT_EQ(go->GetComponents<Recorder>().size(), 1u);
         },
         {"x.OnDisable", "x.OnDestroy"}},
        {"re-parenting under an inactive object disables",
         [](EngineTest&) {
             GameObject* hidden = GameObject::Create("hidden", nullptr, false);
             GameObject* go = MakeRecorded("m");
             J().clear();
             // The object's own flag stays on; it is the inactive parent that disables it, so
             // moving it back to the root enables it again without another Awake.
             go->transform()->SetParent(hidden->transform());
             J().push_back("--back");
             go->transform()->SetParent(nullptr);
         },
         {"m.OnDisable", "--back", "m.OnEnable"}},
    };
    for (const auto& c : cases) Run(c);
}

// Destroys the object named in `victim` (possibly its own) during Update.
class Destroyer : public Component {
public:
    GameObject* victim = nullptr;
    int updates = 0;
    void Update() override {
        ++updates;
        if (victim) {
            Destroy(victim);
            // This write follows a Destroy that may have hit the component's own object. It works
            // because the memory is kept until the end of the frame; clearing the pointer also
            // stops a second Destroy on the next update.
            victim = nullptr;
        }
    }
};

// Counts its updates into a number outside itself, so the count can be read after it is gone.
class Counter : public Component {
public:
    // Points to a counter in the test, which must outlive the component; null means nothing is
    // counted.
    int* updates = nullptr;
    void Update() override {
        if (updates) ++*updates;
    }
};

// A component destroyed in the middle of a frame must not be updated later in that same frame.
// Updates follow creation order here, so a must be created before b for the check to mean
// anything.
TEST_F(EngineTest, DestroyDuringUpdateSkipsTheVictimAtOnce) {
    GameObject* a = GameObject::Create("a");
    auto* d = a->AddComponent<Destroyer>();
    GameObject* b = GameObject::Create("b");
    int victimUpdates = 0;
    auto* counter = b->AddComponent<Counter>();
    counter->updates = &victimUpdates;
    Ref<Counter> counterRef(counter);
    Step();  // Start
    EXPECT_EQ(victimUpdates, 1);
    d->victim = b;
    Step();
    // b was created after a, so a's Update destroyed it before its own Update this frame.
    EXPECT_EQ(victimUpdates, 1) << "the destroyed component still updated in the frame of its destruction";
    EXPECT_FALSE(counterRef);
    EXPECT_EQ(engine().gameObjectCount(), 1u);
    Step();
    EXPECT_EQ(victimUpdates, 1);
    // One update for each of the three frames: destroying another object does not disturb the
    // destroyer's own updates.
    EXPECT_EQ(d->updates, 3);
}

// Update continues after destroying its own object and still writes to a member. The reference is
// empty after that frame, and further frames run with no object left.
TEST_F(EngineTest, ComponentDestroyingItsOwnObjectFinishesItsCallSafely) {
    GameObject* a = GameObject::Create("self");
    auto* d = a->AddComponent<Destroyer>();
    Ref<Destroyer> ref(d);
    Step();
    d->victim = a;
    Step();
    EXPECT_FALSE(ref);
    Step(3);
    EXPECT_EQ(engine().gameObjectCount(), 0u);
}

// Covers references to the object, a component, a child's transform and a base-class view of the
// component. All must empty in the Destroy call itself, before any frame, and lookups must stop
// finding the object too.
TEST_F(EngineTest, RefReadsEmptyFromTheMomentOfDestroy) {
    GameObject* go = GameObject::Create("x");
    Transform* child = GameObject::Create("child", go->transform())->transform();
    auto* c = go->AddComponent<Counter>();
    Ref<GameObject> rg(go);
    Ref<Counter> rc(c);
    Ref<Transform> rt(child);
    Ref<Component> upcast = rc;
    EXPECT_TRUE(rg && rc && rt && upcast);
    EXPECT_TRUE(rc == upcast);

    // Seen from the component's own OnDestroy the refs are already empty.
    Destroy(go);
    EXPECT_FALSE(rg);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rt);
    EXPECT_FALSE(upcast);
    EXPECT_TRUE(rc == nullptr);
    EXPECT_EQ(GameObject::Find("x"), nullptr);
    EXPECT_EQ(engine().FindObjectOfType<Counter>(), nullptr);
    Step();
    EXPECT_FALSE(rg);
}

class Watcher : public Component {
public:
    Ref<Watcher> self;
    bool selfWasEmptyInOnDestroy = false;
    void OnDestroy() override { selfWasEmptyInOnDestroy = !self; }
};

TEST_F(EngineTest, OnDestroySeesItsOwnRefEmpty) {
    GameObject* go = GameObject::Create("w");
    auto* w = go->AddComponent<Watcher>();
    // The component holds a reference to itself, so its own OnDestroy can report how that
    // reference reads at that moment.
    w->self = w;
    Destroy(go);
    EXPECT_TRUE(w->selfWasEmptyInOnDestroy);  // memory lives until the frame ends
}

// The checks fall at 0.45 s and 0.55 s around a 0.5 s delay, leaving a margin on both sides for
// whole-frame steps.
TEST_F(EngineTest, DelayedDestroyWaitsScaledTime) {
    GameObject* go = GameObject::Create("later");
    Ref<GameObject> r(go);
    Destroy(go, 0.5f);
    RunSeconds(0.45f);
    EXPECT_TRUE(r);
    RunSeconds(0.1f);
    EXPECT_FALSE(r);
}

// Execution order: lower runs first whatever the creation order.
class Early : public Component {
public:
    // Negative, so this class goes ahead of Late, which sets no order of its own.
    static constexpr int kExecutionOrder = -100;
    void Awake() override { Recorder::Journal().push_back("early.Awake"); }
    void Update() override { Recorder::Journal().push_back("early.Update"); }
};
class Late : public Component {
public:
    void Awake() override { Recorder::Journal().push_back("late.Awake"); }
    void Update() override { Recorder::Journal().push_back("late.Update"); }
};

TEST_F(EngineTest, ExecutionOrderBeatsCreationOrder) {
    // Both components sit under an inactive root so that they wake in one activation. Under an
    // active root each would wake as it was added, and Awake would simply follow creation order.
    GameObject* root = GameObject::Create("scene", nullptr, false);
    GameObject::Create("l", root->transform())->AddComponent<Late>();
    GameObject::Create("e", root->transform())->AddComponent<Early>();
    J().clear();
    root->SetActive(true);
    Step();
    EXPECT_EQ(J(), (std::vector<std::string>{"early.Awake", "late.Awake", "early.Update", "late.Update"}));
}

// The expected list covers two frames: in the first only a runs, in the second only b. The disable
// and enable lines come before each frame because SetEnabled calls those hooks at once. Start does
// not return for b, as it already ran in the first step.
TEST_F(EngineTest, UpdatesRunInCreationOrderAndSkipDisabled) {
    GameObject* a = MakeRecorded("a");
    GameObject* b = MakeRecorded("b");
    Step();
    J().clear();
    b->GetComponent<Recorder>()->SetEnabled(false);
    Step();
    a->GetComponent<Recorder>()->SetEnabled(false);
    b->GetComponent<Recorder>()->SetEnabled(true);
    Step();
    EXPECT_EQ(J(), (std::vector<std::string>{"b.OnDisable", "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable",
                                             "b.OnEnable", "b.FixedUpdate", "b.Update", "b.LateUpdate"}));
}

TEST_F(EngineTest, FixedStepsFollowGameTime) {
    GameObject* go = MakeRecorded("f");
    (void)go;
    Step();  // Start, and the first 1/60 s (no fixed step yet)
    J().clear();
    // The total includes the frame run before the journal was cleared, which had no fixed step of
    // its own.
    Step(5);  // 6/60 s = 0.1 s in all: five fixed steps of 0.02 s, the last on the boundary
    EXPECT_EQ(std::count(J().begin(), J().end(), "f.FixedUpdate"), 5);
    // 0.1167 / 0.02 is about 5.8, so still five steps are due; the next frame reaches 0.1333 /
    // 0.02, about 6.7, and brings the sixth.
    Step(1);  // 0.1167 s
    EXPECT_EQ(std::count(J().begin(), J().end(), "f.FixedUpdate"), 5);
    Step(1);  // 0.1333 s
    EXPECT_EQ(std::count(J().begin(), J().end(), "f.FixedUpdate"), 6);
    // With time scaled to zero the frames still run, but game time stands still and no further
    // fixed step falls due.
    Time::SetTimeScale(0.0f);
    Step(10);
    EXPECT_EQ(std::count(J().begin(), J().end(), "f.FixedUpdate"), 6);
}

TEST_F(EngineTest, LongFramesAreClampedAndStepsCapped) {
    MakeRecorded("g");
    Step();
    J().clear();
    // With the earlier 1/60 s the total is about 0.1167 s, which holds five fixed steps of 0.02 s.
    Step(1, 5.0f);  // clamped to 0.1 s
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    EXPECT_EQ(std::count(J().begin(), J().end(), "g.FixedUpdate"), 5);
    // 0.1 s / 0.005 s gives the 20 steps; the cap limits how many run in one frame.
    engine().time().fixedDeltaTime = 0.005f;  // 20 steps wanted, 8 allowed
    J().clear();
    Step(1, 0.1f);
    EXPECT_EQ(std::count(J().begin(), J().end(), "g.FixedUpdate"), 8);
}

TEST_F(EngineTest, ApplicationFocusReachesActiveEnabledComponents) {
    MakeRecorded("on");
    GameObject* off = MakeRecorded("off");
    off->SetActive(false);
    // Drops the lines from waking and from deactivating the second object, so only the focus call
    // is left to compare.
    J().clear();
    engine().SetApplicationFocus(false);
    EXPECT_EQ(J(), (std::vector<std::string>{"on.Focus(false)"}));
    EXPECT_FALSE(engine().applicationFocused());
}

// ---- Instantiate ----

class Linker : public Component {
public:
    Ref<GameObject> target;
    Ref<Linker> buddy;
    Ref<Transform> outside;
    std::vector<Ref<Component>> list;
    float speed = 1.0f;
    int runtimeOnly = 0;  // not a setting: a copy starts from the default

    // Only the fields named here are copied and remapped by Instantiate; a field left out keeps
    // its default in the copy.
    static void Describe(Settings<Linker>& s) {
        s.Field("target", &Linker::target);
        s.Field("buddy", &Linker::buddy);
        s.Field("outside", &Linker::outside);
        s.Field("list", &Linker::list);
        s.Field("speed", &Linker::speed);
    }
};

class FastLinker : public Linker {
public:
    float boost = 2.0f;
    static void Describe(Settings<FastLinker>& s) {
        // Brings in the base class's fields; without it a copied FastLinker would lose its target,
        // buddy and speed.
        s.Inherit<Linker>();
        s.Field("boost", &FastLinker::boost);
    }
};

// The references form a cycle: the root links to the child and the child links back. One side
// therefore always points to something not yet copied when its fields are assigned, which a single
// pass could not resolve.
TEST_F(EngineTest, InstantiateRemapsReferencesIntoTheClone) {
    GameObject* world = GameObject::Create("world");
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root->transform());
    auto* rootLink = root->AddComponent<Linker>();
    auto* childLink = child->AddComponent<FastLinker>();
    rootLink->target = child;
    rootLink->buddy = childLink;
    rootLink->outside = world->transform();
    // Mixes a reference inside the tree with one outside it, so each element of the list must be
    // remapped separately.
    rootLink->list = {Ref<Component>(childLink), Ref<Component>(world->transform())};
    rootLink->speed = 7.0f;
    // Changed from its default so that the copy's 0 proves the value was not carried over.
    rootLink->runtimeOnly = 99;
    childLink->buddy = rootLink;
    childLink->boost = 5.0f;
    child->transform()->SetLocalPosition({1, 2, 3});
    root->SetLayer(4);
    root->SetTag("Player");

    GameObject* copy = Instantiate(root, Vector3(10, 0, 0), Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "root(Clone)");
    EXPECT_EQ(copy->layer(), 4);
    EXPECT_EQ(copy->tag(), "Player");
    ASSERT_EQ(copy->transform()->childCount(), 1);
    GameObject* copyChild = copy->transform()->GetChild(0)->gameObject();
    auto* copyLink = copy->GetComponent<Linker>();
    auto* copyChildLink = copyChild->GetComponent<FastLinker>();
    ASSERT_TRUE(copyLink && copyChildLink);
    EXPECT_EQ(copyLink->target.get(), copyChild);
    EXPECT_EQ(copyLink->buddy.get(), copyChildLink);
    EXPECT_EQ(copyLink->outside.get(), world->transform());  // outside the tree: unchanged
    ASSERT_EQ(copyLink->list.size(), 2u);
    EXPECT_EQ(copyLink->list[0].get(), copyChildLink);
    EXPECT_EQ(copyLink->list[1].get(), world->transform());
    EXPECT_EQ(copyChildLink->buddy.get(), copyLink);
    EXPECT_FLOAT_EQ(copyLink->speed, 7.0f);
    EXPECT_EQ(copyLink->runtimeOnly, 0);
    EXPECT_FLOAT_EQ(copyChildLink->boost, 5.0f);
    EXPECT_EQ(copy->transform()->position(), Vector3(10, 0, 0));
    // The child keeps its local (1,2,3) under a root placed at (10,0,0), which gives (11,2,3).
    EXPECT_EQ(copyChild->transform()->position(), Vector3(11, 2, 3));
    // The original is untouched.
    EXPECT_EQ(rootLink->target.get(), child);
    EXPECT_EQ(childLink->buddy.get(), rootLink);

    // Copies from the component's own object down, so only the child is cloned and its link to the
    // root component leaves the copied tree.
    auto* twin = Instantiate(childLink, Vector3(), Quaternion::identity());
    ASSERT_NE(twin, nullptr);
    EXPECT_NE(twin, childLink);
    EXPECT_EQ(twin->buddy.get(), rootLink);  // the root was not copied this time
}

// The label reaches the copy before it wakes, since the Awake line already carries it. The copy
// takes the template's inactive flag and needs its own SetActive.
TEST_F(EngineTest, InstantiateWakesTheCopyOnlyWhenComplete) {
    GameObject* tmpl = GameObject::Create("tmpl", nullptr, false);
    auto* r = tmpl->AddComponent<Recorder>();
    r->label = "copy";
    J().clear();
    GameObject* inactive = Instantiate(tmpl);
    EXPECT_TRUE(J().empty());  // the template is inactive, so is its copy
    inactive->SetActive(true);
    EXPECT_EQ(J(), (std::vector<std::string>{"copy.Awake", "copy.OnEnable"}));
}

// ---- lookups ----

class Marker : public Component {};
// Not a component type, which shows that lookups and references also work through a plain
// interface by a dynamic cast.
struct IShout {
    virtual ~IShout() = default;
    virtual int Shout() = 0;
};
class Shouter : public Component, public IShout {
public:
    int Shout() override { return 1; }
};

TEST_F(EngineTest, LookupsInChildrenAndParentsRespectActivity) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject* b = GameObject::Create("b", a->transform());
    auto* mb = b->AddComponent<Marker>();
    auto* sa = a->AddComponent<Shouter>();
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), mb);
    EXPECT_EQ(b->GetComponentInParent<Shouter>(), sa);
    EXPECT_EQ(root->GetComponentInChildren<IShout>(), static_cast<IShout*>(sa));
    EXPECT_EQ(a->GetComponents<IShout>().size(), 1u);
    // Turning off a also hides b below it, although b's own flag is still on.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), mb);
    EXPECT_EQ(root->GetComponentsInChildren<Component>(true).size(), 5u);  // 3 transforms, 2 components
    EXPECT_EQ(root->transform()->Find("a/b"), b->transform());
    EXPECT_EQ(root->transform()->Find("a/x"), nullptr);
    Ref<IShout> shout(static_cast<IShout*>(sa));
    EXPECT_TRUE(shout);
    Destroy(a);
    EXPECT_FALSE(shout);
    // The destroyed child has left its parent's list already, without a frame in between.
    EXPECT_EQ(root->transform()->childCount(), 0);
}

// Keeping the world pose means a new local pose is worked out: a child of scale 1 under a parent
// of scale 2 gets local scale 0.5.
TEST_F(EngineTest, TransformKeepsWorldPoseWhenReparented) {
    GameObject* p = GameObject::Create("p");
    p->transform()->SetPositionAndRotation({5, 0, 0}, Quaternion::Euler(0, 90, 0));
    p->transform()->SetLocalScale({2, 2, 2});
    GameObject* c = GameObject::Create("c");
    c->transform()->SetPosition({5, 0, 3});
    c->transform()->SetParent(p->transform(), true);
    EXPECT_EQ(c->transform()->position(), Vector3(5, 0, 3));
    EXPECT_EQ(c->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));
    p->transform()->SetPosition({0, 0, 0});
    // The child was 3 units along z from the parent, and only the parent's position changed, so
    // the offset stays and the child lands at (0,0,3).
    EXPECT_EQ(c->transform()->position(), Vector3(0, 0, 3));
    EXPECT_EQ(p->transform()->InverseTransformPoint(c->transform()->position()), c->transform()->localPosition());
    // A parent cannot become its own child.
    c->transform()->SetParent(nullptr);
    p->transform()->SetParent(c->transform());
    // The parent now hangs under c, so this call would close a loop. It is refused with an error
    // and the hierarchy stays as it was.
    c->transform()->SetParent(p->transform());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "own descendant"));
    EXPECT_EQ(p->transform()->parent(), c->transform());
}

TEST_F(EngineTest, KeptObjectsSurviveSceneUnload) {
    Scene* s = engine().CreateScene("level");
    // The scene must be active before the objects are created, because new roots go into the
    // active scene.
    engine().SetActiveScene(s);
    GameObject* kept = GameObject::Create("kept");
    GameObject* lost = GameObject::Create("lost");
    // Moves the object to the persistent scene, so unloading the level no longer reaches it.
    DontDestroyOnLoad(kept);
    Ref<GameObject> rk(kept), rl(lost);
    engine().UnloadScene(s);
    EXPECT_TRUE(rk);
    EXPECT_FALSE(rl);
    EXPECT_EQ(kept->scene(), engine().persistentScene());
}

}  // namespace
}  // namespace engine
