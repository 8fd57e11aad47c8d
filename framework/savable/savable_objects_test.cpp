// Planet objects that keep their state: records per object, groups saved per planet.
#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/content/scene_manager.h"
#include "engine/core/field_json.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/storage/preferences.h"
#include "engine/testing/content_fixture.h"
#include "framework/levels/level_manager_base.h"
#include "framework/savable/savable_object.h"
#include "framework/savable/savable_objects_controller.h"
#include "framework/savable/savable_objects_controllers_holder.h"
#include "framework/save/save_manager.h"
#include "framework/testing/level_fixture.h"

namespace savabletest {

// A building stage as owners keep it: a record stored whole under one key.
struct Stage {
    int index = 0;
    std::vector<int> remaining;
    static void Describe(engine::Settings<Stage>& s) {
        s.Field("index", &Stage::index);
        s.Field("remaining", &Stage::remaining);
    }
    friend bool operator==(const Stage&, const Stage&) = default;
};

// An owner following the protocol of every persistent planet object: listens while enabled, asks
// for its record on its first frame, writes "count" and hands the record in on a change.
class Keeper : public engine::Component {
public:
    // One Loading announcement. The record is kept as a pointer so tests can compare identity and
    // see later changes, while count is the value at the moment of hearing.
    struct Heard {
        std::string object;
        int frame;
        std::shared_ptr<ObjectSaveData> record;
        std::optional<int> count;
    };
    // Shared by the Keepers of all objects and kept for the whole run, so the fixture has to empty
    // it before each test.
    static std::vector<Heard>& Journal() {
        static std::vector<Heard> journal;
        return journal;
    }

    // Stays -1 until Start has run.
    int requestFrame = -1;

    void Awake() override { _savable = GetComponent<SavableObject>(); }
    // Listening follows enabling, so an announcement raised while the object is inactive does not
    // reach the journal.
    void OnEnable() override { _savable->Loading.Add(this, &Keeper::OnLoading); }
    void OnDisable() override {
        // The SavableObject may be gone by the time this is disabled.
        if (_savable) _savable->Loading.Remove(this, &Keeper::OnLoading);
    }
    void Start() override {
        // Taken before the request starts, so the frame of hearing minus this one is the wait the
        // record asked for.
        requestFrame = engine::Time::frameCount();
        StartRoutine(SavableObjectsControllersHolder::LoadWhenReady(_savable));
    }

    void Change(int count) {
        // Fetches the record at the time of the change, since a load may have replaced the one
        // held before. The next line needs a live holder.
        _savable->GetObjectSaveData()->SetGenericValue("count", count);
        SavableObjectsControllersHolder::Instance()->ChangeSaveData(_savable.get());
    }

private:
    void OnLoading(std::shared_ptr<ObjectSaveData> record) {
        Journal().push_back(
            {gameObject()->name(), engine::Time::frameCount(), record, record->GetValueByKey<int>("count")});
    }
    engine::Ref<SavableObject> _savable;
};

}  // namespace savabletest

ENGINE_REGISTER_RECORD(savabletest::Stage, "SavableTest.Stage");

namespace {

using Brindle::LevelManager::LevelManagerBase;
using Brindle::SaveManager::SaveManager;
using engine::GameObject;
using engine::LogLevel;
using savabletest::Keeper;
using savabletest::Stage;
using GroupRecord = SavableObjectsControllerSaveData;

// The store id of group "Main" on planet 3.
const char* const kMain = "3_Main";

// Planet 3 with two groups on its root: "Main" lists A (1 frame before announcing) and B (none),
// "Props" lists P. Stray names a group the planet does not have; Unlisted names Main but Main does
// not list it.
class SavableTest : public Brindle::testing::LevelTest {
protected:
    // The journal is static and would otherwise still hold what the test before it heard.
    SavableTest() { Keeper::Journal().clear(); }

    struct Planet {
        GameObject* root = nullptr;
        SavableObjectsController* main = nullptr;
        SavableObjectsController* props = nullptr;
    };

    // Builds the template on the first call and returns the same one afterwards. Settings changed
    // through it must be in place before OpenPlanet, because the opened planet is a copy.
    Planet& Template() {
        if (_planet.root) return _planet;
        LevelTemplate(3, [this](GameObject& root) {
            _planet.root = &root;
            _planet.main = root.AddComponent<SavableObjectsController>();
            _planet.main->savableObjectsControllerId = "Main";
            // A planet made of several templates may carry a group on an object beneath the holder.
            GameObject* propsOwner = &root;
            if (_propsBeneath) {
                propsOwner = GameObject::Create("Features", root.transform());
                // The group's object is inactive, yet its group is expected to load and save: the
                // holder calls Initialize and Save on it directly.
                propsOwner->SetActive(false);
            }
            _planet.props = propsOwner->AddComponent<SavableObjectsController>();
            _planet.props->savableObjectsControllerId = "Props";
            root.AddComponent<SavableObjectsControllersHolder>();
            SavableObject* a = Object(root, "A", "a-guid", "Main", 1);
            SavableObject* b = Object(root, "B", "b-guid", "Main", 0);
            SavableObject* p = Object(root, "P", "p-guid", "Props", 1);
            Object(root, "Stray", "s-guid", "Nope", 0);
            Object(root, "Unlisted", "u-guid", "Main", 0);
            // Membership comes from these lists. Unlisted names Main in its record but is not
            // registered with it.
            _planet.main->prePlacedSavableObjects = {a, b};
            _planet.props->prePlacedSavableObjects = {p};
        });
        return _planet;
    }

    static SavableObject* Object(GameObject& root, const std::string& name, const std::string& guid,
                                 const std::string& group, int frames) {
        GameObject* go = GameObject::Create(name, root.transform());
        auto* savable = go->AddComponent<SavableObject>();
        // A fixed guid replaces the random one, so stored records and expectations can name the
        // object.
        savable->objectSaveData->guid = guid;
        savable->objectSaveData->savableObjectsControllerId = group;
        savable->objectSaveData->numOfFramesWaitingBeforeLoad = frames;
        go->AddComponent<Keeper>();
        return savable;
    }

    SaveManager* Store() {
        // Makes a store when none is live, so a test can destroy the store and get a new one with
        // a second call.
        if (!SaveManager::Instance()) GameObject::Create("Save")->AddComponent<SaveManager>();
        return SaveManager::Instance();
    }

    // Opens planet 3 as the level manager's start level.
    LevelManagerBase* OpenPlanet() {
        Template();
        // The store has to exist before the planet opens: a group reads it once in Initialize, and
        // without it logs an error and keeps the scene's records.
        Store();
        LevelManagerBase* m =
            MakeLevelManager({3, 4}, [](LevelManagerBase& lm) { lm.SetStartWithStartLevel(true, 3); });
        // When this returns the planet's holder has woken and its groups have loaded; the objects'
        // own requests still need frames to run.
        m->CheckLevelChangesAndChangeLevel(true);
        return m;
    }

    GameObject* Live(const std::string& name) const { return GameObject::Find("Level 3(Clone)/" + name); }
    Keeper* KeeperOf(const std::string& name) const { return Live(name)->GetComponent<Keeper>(); }
    SavableObject* SavableOf(const std::string& name) const { return Live(name)->GetComponent<SavableObject>(); }

    std::shared_ptr<GroupRecord> StoredGroup(const std::string& id) {
        // Null when nothing is stored under the id. Taking the value outright presumes that the
        // load did not fail on a damaged record.
        return Store()->LoadSaveData<GroupRecord>(id).value();
    }
    // The "count" A has in the stored Main record; nothing when there is no record.
    std::optional<int> StoredCountOfA() {
        const auto group = StoredGroup(kMain);
        // Nothing also comes back when A is stored without a count, so tests that expect nothing
        // are about the value, not the record.
        if (!group) return std::nullopt;
        for (const auto& record : group->prePlacedObjectsSaveData)
            if (record->guid == "a-guid") return record->GetValueByKey<int>("count");
        return std::nullopt;
    }
    // Keeps the list's order, so comparing the result checks order as well as content.
    static std::vector<std::string> Guids(const std::vector<std::shared_ptr<ObjectSaveData>>& records) {
        std::vector<std::string> out;
        for (const auto& r : records) out.push_back(r->guid);
        return out;
    }
    static std::vector<std::string> Heard() {
        std::vector<std::string> out;
        for (const Keeper::Heard& h : Keeper::Journal()) out.push_back(h.object);
        return out;
    }

    // Read while the template is built, so it must be set before the first call of Template or
    // OpenPlanet.
    bool _propsBeneath = false;

private:
    Planet _planet;
};

TEST_F(SavableTest, FirstVisitAnnouncesEachObjectsOwnRecordAfterItsFrames) {
    OpenPlanet();
    Step(3);

    // B waits 0 frames and is announced within its own request; A and P each wait 1 frame and
    // follow in the order they asked. With nothing stored, the groups hand out no records while
    // loading, so each object is heard once. Stray and Unlisted get no answer.
    ASSERT_EQ(Heard(), (std::vector<std::string>{"B", "A", "P"}));
    for (const Keeper::Heard& h : Keeper::Journal()) {
        SCOPED_TRACE(h.object);
        // Compares pointers: the group must hand back the very record the object registered, not
        // an equal copy.
        EXPECT_EQ(h.record, SavableOf(h.object)->GetObjectSaveData()) << "the object's own scene record";
        EXPECT_TRUE(h.record->genericValues.empty());
        // The difference is 0 for B and 1 for A and P.
        EXPECT_EQ(h.frame - KeeperOf(h.object)->requestFrame, h.record->numOfFramesWaitingBeforeLoad);
    }
    EXPECT_FALSE(Store()->LoadSaveData<GroupRecord>(kMain).value()) << "a visit alone writes nothing";
}

TEST_F(SavableTest, CopiesOfThePlanetHaveRecordsOfTheirOwn) {
    OpenPlanet();
    Step(2);
    KeeperOf("A")->Change(7);
    SavableObject* inTemplate = Template().main->prePlacedSavableObjects[0];
    // Two pointers to one record would let play on the copy write into the template, and the next
    // planet made from it would start with count 7.
    EXPECT_NE(inTemplate->objectSaveData, SavableOf("A")->GetObjectSaveData());
    EXPECT_FALSE(inTemplate->objectSaveData->IsKeyExists("count"));
    EXPECT_EQ(SavableOf("A")->GetGuid(), "a-guid") << "the guid comes with the copy";
}

TEST_F(SavableTest, AStoredRecordReplacesTheScenesAndDropsRecordsOfObjectsThatAreGone) {
    // The record must be stored before the planet opens, since the group reads the store while it
    // loads.
    auto stored = std::make_shared<GroupRecord>();
    auto a = std::make_shared<ObjectSaveData>();
    a->guid = "a-guid";
    a->savableObjectsControllerId = "Main";
    a->SetGenericValue("count", 5);
    auto gone = std::make_shared<ObjectSaveData>();
    // This guid belongs to no object on the planet, so Load finds no match and the group's map
    // does not take it.
    gone->guid = "c-guid";
    gone->SetGenericValue("count", 9);
    stored->prePlacedObjectsSaveData = {gone, a};
    Store()->SaveData(kMain, stored);

    OpenPlanet();
    Step(3);
    std::vector<Keeper::Heard> heardA;
    for (const Keeper::Heard& h : Keeper::Journal())
        if (h.object == "A") heardA.push_back(h);
    // Both announcements wait one frame, the default of the stored record. For the first, that
    // wait gives the Keeper time to start listening.
    ASSERT_EQ(heardA.size(), 2u) << "once from the group's load, once from its own request";
    for (const Keeper::Heard& h : heardA) {
        EXPECT_EQ(h.count, 5);
        EXPECT_EQ(h.record, SavableOf("A")->GetObjectSaveData()) << "the object keeps the stored record";
    }

    // Changing B writes the whole group, A's record included. The lists are rebuilt from the map,
    // which never took c-guid.
    KeeperOf("B")->Change(1);
    const auto after = StoredGroup(kMain);
    ASSERT_TRUE(after);
    EXPECT_EQ(Guids(after->prePlacedObjectsSaveData), (std::vector<std::string>{"a-guid", "b-guid"}))
        << "in the group's list order, the stale c-guid gone";
    EXPECT_EQ(after->prePlacedObjectsSaveData[0]->GetValueByKey<int>("count"), 5);
    EXPECT_EQ(after->prePlacedObjectsSaveData[1]->GetValueByKey<int>("count"), 1);
}

TEST_F(SavableTest, WithoutHandingOverOnLoadObjectsHearTheirRecordOnceWhenTheyAsk) {
    auto stored = std::make_shared<GroupRecord>();
    auto a = std::make_shared<ObjectSaveData>();
    a->guid = "a-guid";
    a->savableObjectsControllerId = "Main";
    a->SetGenericValue("count", 5);
    stored->prePlacedObjectsSaveData = {a};
    Store()->SaveData(kMain, stored);
    // With this off, Load replaces the record in the group's map and leaves the object's own alone
    // until the object asks.
    Template().main->setLoadedDataToObjectsOnInit = false;

    OpenPlanet();
    Step(3);
    int heard = 0;
    for (const Keeper::Heard& h : Keeper::Journal()) {
        if (h.object != "A") continue;
        ++heard;
        // The single announcement already carries the stored 5, which shows that the map held the
        // stored record when A asked.
        EXPECT_EQ(h.count, 5);
    }
    EXPECT_EQ(heard, 1);
}

TEST_F(SavableTest, AnInactiveObjectTakesTheStoredRecordAndHearsItWhenItRuns) {
    // Added to the finished template; OpenPlanet calls Template again and gets this same one, so
    // the copy includes Hidden.
    SavableObject* hidden = Object(*Template().root, "Hidden", "h-guid", "Main", 1);
    hidden->gameObject()->SetActive(false);
    Template().main->prePlacedSavableObjects.push_back(hidden);
    auto stored = std::make_shared<GroupRecord>();
    auto h = std::make_shared<ObjectSaveData>();
    h->guid = "h-guid";
    h->savableObjectsControllerId = "Main";
    // The record keeps the default wait of 1 frame. A wait of 0 would raise Loading at once even
    // on an inactive object.
    h->SetGenericValue("count", 8);
    stored->prePlacedObjectsSaveData = {h};
    Store()->SaveData(kMain, stored);

    LevelManagerBase* m = OpenPlanet();
    Step(3);
    GameObject* live = nullptr;
    for (engine::Transform* child : m->CurrentLevel()->transform()->children())
        if (child->gameObject()->name() == "Hidden") live = child->gameObject();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "an object that cannot wait is not an error";
    // The record was adopted during the group's load although no announcement followed.
    EXPECT_EQ(live->GetComponent<SavableObject>()->GetObjectSaveData()->GetValueByKey<int>("count"), 8);
    for (const Keeper::Heard& heard : Keeper::Journal()) EXPECT_NE(heard.object, "Hidden");

    // Activation lets the Keeper enable and start for the first time. Its request finds the stored
    // record in the group's map, and one frame later Loading is raised with a listener in place.
    live->SetActive(true);
    Step(3);
    ASSERT_EQ(Heard().back(), "Hidden");
    EXPECT_EQ(Keeper::Journal().back().count, 8);
}

TEST_F(SavableTest, WriteModes) {
    struct Case {
        const char* name;
        bool saveOnEveryChange;
        float autoSaveFrequency;
        // The stored count after a change to 1 at 0 s and to 2 at 1 s, seen at 0 s, 1.9 s, 2.2 s
        // and 10 s, and after the focus goes.
        std::vector<std::optional<int>> seen;
    };
    const std::vector<Case> cases = {
        {"on every change", true, 0.0f, {1, 2, 2, 2, 2}},
        {"every 2 s, changes together", false, 2.0f, {{}, {}, 2, 2, 2}},
        {"no periodic save below 0.1 s", false, 0.05f, {{}, {}, {}, {}, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the second case would find the first case's count 2 where it expects
        // nothing stored.
        engine::Preferences::DeleteAll();
        // The planet of the case before has to go first: while its holder is live, the next
        // planet's holder would destroy its own object. The planet is reached through the manager,
        // so the manager goes last.
        if (LevelManagerBase* old = LevelManagerBase::Instance()) {
            if (old->CurrentLevel()) engine::Destroy(old->CurrentLevel()->gameObject());
            engine::Destroy(old->gameObject());
        }
        // Set on the template, from which OpenPlanet makes this case's planet.
        Template().main->saveOnEveryChange = c.saveOnEveryChange;
        Template().main->autoSaveFrequency = c.autoSaveFrequency;
        OpenPlanet();
        Step(2);

        std::vector<std::optional<int>> seen;
        KeeperOf("A")->Change(1);
        seen.push_back(StoredCountOfA());
        RunSeconds(1.0f);
        KeeperOf("A")->Change(2);
        // 1.0 s and 0.9 s bring the clock to 1.9 s, just short of the 2 s save; the next 0.3 s
        // crosses it, and 7.8 s more makes 10 s.
        RunSeconds(0.9f);
        seen.push_back(StoredCountOfA());
        RunSeconds(0.3f);
        seen.push_back(StoredCountOfA());
        RunSeconds(7.8f);
        seen.push_back(StoredCountOfA());
        engine().SetApplicationFocus(false);
        // Gaining focus saves nothing; it puts the engine back in its usual state for the next
        // case.
        engine().SetApplicationFocus(true);
        seen.push_back(StoredCountOfA());
        EXPECT_EQ(seen, c.seen);
    }
}

TEST_F(SavableTest, RequestsOutsideTheGroupsDoNothing) {
    LevelManagerBase* m = OpenPlanet();
    Step(3);
    for (const char* name : {"Stray", "Unlisted"}) {
        SCOPED_TRACE(name);
        // Stray's group id is not in the holder's map. Unlisted reaches Main, but neither of
        // Main's maps has its guid.
        for (const Keeper::Heard& h : Keeper::Journal()) EXPECT_NE(h.object, name) << "never told its record";
        KeeperOf(name)->Change(3);
    }
    // Main saves on every change, so had Unlisted's change been accepted, a record would stand
    // here.
    EXPECT_FALSE(Store()->LoadSaveData<GroupRecord>(kMain).value());
    EXPECT_FALSE(Store()->LoadSaveData<GroupRecord>("3_Nope").value());
    EXPECT_FALSE(Live("Stray")->IsDestroyed());
    (void)m;
}

TEST_F(SavableTest, AChangeThatCouldNotBeWrittenIsWrittenLater) {
    Template().main->saveOnEveryChange = false;
    Template().main->autoSaveFrequency = 1.0f;
    OpenPlanet();
    Step(2);
    // The first group on the planet's root is Main, which the template adds before Props.
    SavableObjectsController* main =
        LevelManagerBase::Instance()->CurrentLevel()->GetComponents<SavableObjectsController>()[0];
    engine::Destroy(SaveManager::Instance()->gameObject());

    KeeperOf("A")->Change(4);
    // The timer reaches 1 s within this run and Save finds no store. The timer starts over, at
    // about 0.2 s when the run ends.
    RunSeconds(1.2f);
    EXPECT_TRUE(main->IsDirty()) << "nowhere to write: the change waits";

    Store();
    // From about 0.2 s the timer passes 1 s again in this run and Save reaches the new store. No
    // further change is needed, because the group stayed marked.
    RunSeconds(1.2f);
    EXPECT_EQ(StoredCountOfA(), 4);
    EXPECT_FALSE(main->IsDirty());
}

TEST_F(SavableTest, WithoutALevelManagerNothingIsWritten) {
    LevelManagerBase* m = OpenPlanet();
    Step(2);
    // Taken before the manager is destroyed, since the planet is reached through it.
    SavableObjectsController* main = m->CurrentLevel()->GetComponents<SavableObjectsController>()[0];
    engine::Destroy(m->gameObject());

    // Main saves on every change, so Save runs inside this call and stops at the missing level
    // manager before the flag is cleared.
    KeeperOf("A")->Change(4);
    EXPECT_FALSE(Store()->LoadSaveData<GroupRecord>(kMain).value());
    EXPECT_TRUE(main->IsDirty());
}

TEST_F(SavableTest, TheGroupIsSavedUnderTheLevelIdCurrentAtTheSave) {
    LevelManagerBase* m = OpenPlanet();
    Step(2);
    KeeperOf("A")->Change(1);
    // This changes the id that Save uses for the key, while the group and its records stay the
    // same.
    m->ChangeToNextLevel(false);  // level 4 chosen, planet 3 still open
    ASSERT_EQ(m->CurrentLevelID(), 4);
    KeeperOf("A")->Change(2);

    // The live record now holds 2, so reading 1 also shows that the store keeps what was written
    // at the time, not the shared record.
    EXPECT_EQ(StoredCountOfA(), 1);
    const auto underFour = StoredGroup("4_Main");
    ASSERT_TRUE(underFour);
    EXPECT_EQ(underFour->prePlacedObjectsSaveData[0]->GetValueByKey<int>("count"), 2);
}

TEST_F(SavableTest, FocusLossSavesEveryGroup) {
    // With autoSaveFrequency at its default of 0 there is no periodic save either, so the loss of
    // focus is what writes Main.
    Template().main->saveOnEveryChange = false;
    OpenPlanet();
    Step(2);
    KeeperOf("A")->Change(6);
    // The holder calls Save on each group without looking at IsDirty, which is why Props gets a
    // record too.
    engine().SetApplicationFocus(false);

    EXPECT_EQ(StoredCountOfA(), 6);
    const auto props = StoredGroup("3_Props");
    ASSERT_TRUE(props) << "saved although nothing changed in it";
    EXPECT_EQ(Guids(props->prePlacedObjectsSaveData), std::vector<std::string>{"p-guid"});
}

TEST_F(SavableTest, ValuesKeepTheirKindsThroughTheStore) {
    OpenPlanet();
    Step(2);
    const std::shared_ptr<ObjectSaveData>& record = SavableOf("A")->GetObjectSaveData();
    // These calls alter the record alone; nothing reaches the store until ChangeSaveData hands it
    // in, and one save then writes all six values.
    record->SetGenericValue("isUnlocked", true);
    record->SetGenericValue("oxygenAmount", 42);
    record->SetGenericValue("speed", 1.5f);
    record->SetGenericValue("label", std::string("north"));
    record->SetGenericValue("pumpMachineSaveData", Stage{2, {5, 0, 3}});
    // The first stage has an empty list, which must come back as an empty list and not as a
    // missing value.
    record->SetGenericValue("resourceSpent", std::vector<Stage>{{1, {}}, {2, {4}}});
    SavableObjectsControllersHolder::Instance()->ChangeSaveData(SavableOf("A"));

    const auto stored = StoredGroup(kMain);
    ASSERT_TRUE(stored);
    // Main lists A first, so A's record stands at index 0. The reference relies on stored staying
    // alive to the end of the test.
    const ObjectSaveData& back = *stored->prePlacedObjectsSaveData[0];
    EXPECT_EQ(back.GetValueByKey<bool>("isUnlocked"), true);
    EXPECT_EQ(back.GetValueByKey<int>("oxygenAmount"), 42);
    EXPECT_EQ(back.GetValueByKey<float>("speed"), 1.5f);
    EXPECT_EQ(back.GetValueByKey<std::string>("label"), "north");
    EXPECT_EQ(back.GetValueByKey<Stage>("pumpMachineSaveData"), (Stage{2, {5, 0, 3}}));
    EXPECT_EQ(back.GetValueByKey<std::vector<Stage>>("resourceSpent"), (std::vector<Stage>{{1, {}}, {2, {4}}}));
    EXPECT_EQ(back.GetValueByKey<int>("isUnlocked"), std::nullopt) << "a bool is not read as an int";
}

TEST(ObjectRecord, KeyValuePairs) {
    ObjectSaveData d;
    EXPECT_FALSE(d.IsKeyExists("isOpened"));
    EXPECT_EQ(d.GetValueByKey("isOpened"), nullptr);
    d.ChangeGenericValue("isOpened", true);
    EXPECT_FALSE(d.IsKeyExists("isOpened")) << "change leaves a missing key missing";

    // The first call finds no pair and appends one; the second finds it and replaces the value, so
    // the list still has one pair.
    d.SetGenericValue("isOpened", false);
    d.SetGenericValue("isOpened", true);
    ASSERT_EQ(d.genericValues.size(), 1u);
    EXPECT_EQ(d.GetValueByKey<bool>("isOpened"), true);
    EXPECT_FALSE(d.IsKeyExists("IsOpened")) << "keys compare exactly";

    // Appends twice without looking, giving isOpened, count 1, count 2.
    d.AddGenericValue("count", 1);
    d.AddGenericValue("count", 2);
    EXPECT_EQ(d.GetValueByKey<int>("count"), 1) << "the first pair counts";
    // Turns the pairs into isOpened, count 3, count 2: the search stops at the first count, so the
    // last pair keeps its 2.
    d.SetGenericValue("count", 3);
    d.ChangeGenericValue("isOpened", false);
    EXPECT_EQ(d.GetValueByKey<int>("count"), 3);
    EXPECT_EQ(d.genericValues.back().Value.To<int>(), 2) << "only the first pair changes";
    EXPECT_EQ(d.GetValueByKey<bool>("isOpened"), false);
}

TEST(ObjectRecord, DefaultsAndGuids) {
    ObjectSaveData d;
    // Accepts lowercase digits alone, so an uppercase guid would fail; stored guids are compared
    // as exact text.
    const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    EXPECT_TRUE(std::regex_match(d.guid, guid)) << d.guid;
    EXPECT_EQ(d.numOfFramesWaitingBeforeLoad, 1);
    EXPECT_EQ(d.position, engine::Vector3::zero());
    // An identity rotation would have w at 1, so this tells the unset default apart from an object
    // that is not turned.
    EXPECT_EQ(d.rotation.w, 0.0f) << "all four components zero";
    // A copy, because CreateGUID overwrites the text in place.
    const std::string first = d.guid;
    d.CreateGUID();
    EXPECT_TRUE(std::regex_match(d.guid, guid));
    EXPECT_NE(d.guid, first);
    EXPECT_NE(ObjectSaveData().guid, ObjectSaveData().guid);
}

TEST_F(SavableTest, SaveWritesTheWorldPoseAndRaisesSaving) {
    OpenPlanet();
    SavableObject* a = SavableOf("A");
    a->transform()->SetPosition({1, 2, 3});
    int saved = 0;
    a->Saving.Connect([&saved](std::shared_ptr<ObjectSaveData>) { ++saved; }, a);
    // Works on the object's record and needs neither its group nor the store.
    a->Save();
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(a->GetObjectSaveData()->position, engine::Vector3(1, 2, 3));
    // The object was not turned, so Save replaces the record's all-zero default with the identity.
    EXPECT_EQ(a->GetObjectSaveData()->rotation, engine::Quaternion::identity());
}

TEST_F(SavableTest, ASecondHolderRemovesItsWholeObjectAndANewPlanetsHolderTakesOver) {
    LevelManagerBase* m = OpenPlanet();
    SavableObjectsControllersHolder* first = SavableObjectsControllersHolder::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsInitialized());

    // Created inactive, so the holder wakes at SetActive and not while it is being added.
    GameObject* intruder = GameObject::Create("Intruder", nullptr, false);
    intruder->AddComponent<SavableObjectsControllersHolder>();
    intruder->SetActive(true);
    // Awake found the first holder live and destroyed the whole object within the SetActive call.
    EXPECT_TRUE(intruder->IsDestroyed());
    EXPECT_EQ(SavableObjectsControllersHolder::Instance(), first);

    m->ChangeToLevel(3);  // the planet is made anew
    // The old planet's holder gave up the reference in OnDestroy. Were it still set, the new
    // planet's holder would take itself for the second one and remove its planet.
    EXPECT_EQ(SavableObjectsControllersHolder::Instance(), nullptr);
    RunSeconds(1.1f);
    ASSERT_NE(SavableObjectsControllersHolder::Instance(), nullptr);
    // Compares addresses alone; the first holder is gone by now and must not be used.
    EXPECT_NE(SavableObjectsControllersHolder::Instance(), first);
}

TEST_F(SavableTest, AGroupIdTwiceIsAnErrorAndTheFirstGroupKeepsIt) {
    // Only the group's id changes. P's record still names "Props", an id that no group has any
    // more.
    Template().props->savableObjectsControllerId = "Main";
    OpenPlanet();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Main\" stands twice"));
    Step(3);
    for (const Keeper::Heard& h : Keeper::Journal()) EXPECT_NE(h.object, "P") << "P's group is left out";
    KeeperOf("A")->Change(1);
    // Saves the groups on the holder's list. Were the left-out group on it, its save would go to
    // the same id and replace A and B with P.
    engine().SetApplicationFocus(false);
    const auto main = StoredGroup(kMain);
    ASSERT_TRUE(main);
    EXPECT_EQ(Guids(main->prePlacedObjectsSaveData), (std::vector<std::string>{"a-guid", "b-guid"}));
}

TEST_F(SavableTest, AGroupBeneathTheHolderLoadsAndSavesLikeOneOnItsObject) {
    // Must come before OpenPlanet, which builds the template.
    _propsBeneath = true;
    OpenPlanet();
    Step(3);
    const std::vector<std::string> heard = Heard();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "P"), heard.end()) << "P heard its record";
    // Saved at once, as Props keeps the default saveOnEveryChange; the loss of focus then goes
    // through the holder's list and must leave the same record.
    KeeperOf("P")->Change(2);
    engine().SetApplicationFocus(false);
    const auto props = StoredGroup("3_Props");
    ASSERT_TRUE(props);
    EXPECT_EQ(Guids(props->prePlacedObjectsSaveData), std::vector<std::string>{"p-guid"});
}

TEST_F(SavableTest, CreatedObjectsAreSavedInTheirOwnList) {
    OpenPlanet();
    Step(2);
    GameObject* made = GameObject::Create("Made", LevelManagerBase::Instance()->CurrentLevel()->transform());
    auto* savable = made->AddComponent<SavableObject>();
    // A new object's record has a random guid but an empty group id; without this the holder finds
    // no group and adding does nothing.
    savable->SetSavableControllerId("Main");
    // Main saves on every change, so the new list is in the store when this call returns.
    SavableObjectsControllersHolder::Instance()->AddSavableObject(savable);
    auto stored = StoredGroup(kMain);
    ASSERT_TRUE(stored);
    EXPECT_EQ(Guids(stored->createdObjectsSaveData), std::vector<std::string>{savable->GetGuid()});

    // Found by guid and erased from the group's map, then saved at once. The object itself stays
    // in the planet.
    SavableObjectsControllersHolder::Instance()->RemoveSavableObject(savable);
    EXPECT_TRUE(StoredGroup(kMain)->createdObjectsSaveData.empty());
}

}  // namespace

namespace {

class SavableContent : public engine::testing::ContentTest {};

// The same path with content files in place of objects built in code: the reference to "pad", the
// guid and the group id all have to survive loading the template and copying it. No Keeper is
// present, so the test changes the record and hands it in itself.
TEST_F(SavableContent, GuidsAndGroupsComeFromThePlanetTemplate) {
    WriteContent("build.json", R"({"scenes": ["scenes/game.json"]})");
    WriteContent("templates/planet_3.json", R"({"root": {"name": "Planet 3", "components": [
        {"type": "Brindle::LevelManager::Level", "settings": {"levelID": 3}},
        {"type": "SavableObjectsController", "settings": {
          "savableObjectsControllerId": "Main", "prePlacedSavableObjects": ["pad"], "saveOnEveryChange": true}},
        {"type": "SavableObjectsControllersHolder"}],
      "children": [{"name": "Pad", "components": [{"type": "SavableObject", "id": "pad", "settings": {
        "objectSaveData": {"guid": "0b1e2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d", "savableObjectsControllerId": "Main",
                           "numOfFramesWaitingBeforeLoad": 2}}}]}]}})");
    WriteContent("scenes/game.json", R"({"objects": [
        {"name": "Save", "components": [{"type": "Brindle::SaveManager::SaveManager"}]},
        {"name": "Levels", "components": [{"type": "Brindle::LevelManager::LevelManagerBase", "settings": {
          "levelOrder": [{"LevelID": 3}], "levelPrefabs": [{"template": "templates/planet_3.json"}],
          "startWithStartLevel": true, "startLevelID": 3}}]}]})");
    ASSERT_TRUE(engine::SceneManager::LoadScene(0)) << engine::SceneManager::lastError()->ToString();
    Brindle::LevelManager::LevelManagerBase::Instance()->CheckLevelChangesAndChangeLevel(true);

    GameObject* pad = GameObject::Find("Planet 3(Clone)/Pad");
    ASSERT_NE(pad, nullptr);
    SavableObject* savable = pad->GetComponent<SavableObject>();
    // The template's guid must replace the random one that the record's constructor drew.
    EXPECT_EQ(savable->GetGuid(), "0b1e2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");
    // Differs from the default of 1, so it shows that the setting was read.
    EXPECT_EQ(savable->GetObjectSaveData()->numOfFramesWaitingBeforeLoad, 2);
    savable->GetObjectSaveData()->SetGenericValue("isUnlocked", true);
    // No frame has to pass first: the holder loads its groups while waking, and the pad is
    // registered with Main by then.
    SavableObjectsControllersHolder::Instance()->ChangeSaveData(savable);

    const auto stored = SaveManager::Instance()->LoadSaveData<GroupRecord>("3_Main");
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->prePlacedObjectsSaveData.size(), 1u);
    EXPECT_EQ(stored->prePlacedObjectsSaveData[0]->guid, "0b1e2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");
    EXPECT_EQ(stored->prePlacedObjectsSaveData[0]->GetValueByKey<bool>("isUnlocked"), true);
}

}  // namespace
