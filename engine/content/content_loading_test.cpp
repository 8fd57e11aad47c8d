/*
 * Writes small content files, loads them through SceneManager and ContentLibrary, and checks the
 * objects, faults and wake order that result. Each test writes a build.json, whose list gives the
 * build indices, along with the files it needs; all but the Check test then load scenes by index.
 * Step runs frames where the outcome depends on time, as with asynchronous loads, Start and
 * Update. Recorder components write their callbacks to one shared journal, so wake order can be
 * compared as a list of strings.
 */
#include <gtest/gtest.h>

#include "engine/content/content_json.h"
#include "engine/content/content_library.h"
#include "engine/content/content_test_types.h"
#include "engine/content/scene_manager.h"
#include "engine/testing/content_fixture.h"

namespace engine {
namespace {

using contenttest::Burst;
using contenttest::Linker;
using contenttest::Mode;
using contenttest::Tuned;
using contenttest::Upgrade;

using ContentLoading = testing::ContentTest;

// The path starts below `go` and leaves out its name, as in Child(rig, "Arm"). GameObject::Find
// and the paths in content files begin with the root's name instead, as in "N2/N2b". Null when
// nothing is there.
GameObject* Child(GameObject* go, const std::string& path) {
    Transform* t = go->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

TEST_F(ContentLoading, SettingsTheFileLeavesOutKeepTheirDefaults) {
    WriteContent("build.json", R"({"scenes": ["scenes/s.json"]})");
    // One object gives three settings, one of them inside a record, and the other has no settings
    // block at all, so both ways of leaving something out are covered.
    WriteContent("scenes/s.json", R"({"objects": [
        {"name": "Some", "components": [
            {"type": "Tuned", "settings": {"speed": 7, "mode": "Idle", "cost": {"amount": 4}}}]},
        {"name": "None", "components": [{"type": "Tuned"}]}
    ]})");
    ASSERT_TRUE(SceneManager::LoadScene(0)) << SceneManager::lastError()->ToString();

    const Tuned* some = GameObject::Find("Some")->GetComponent<Tuned>();
    ASSERT_NE(some, nullptr);
    EXPECT_FLOAT_EQ(some->speed, 7.0f);
    EXPECT_EQ(some->mode, Mode::Idle);
    EXPECT_EQ(some->cost.amount, 4);
    EXPECT_EQ(some->cost.resource, "Iron");  // inside a record the file gives, too
    // Comparing with a fresh Tuned instead of literals lets these checks follow when a default
    // changes; "Iron" above and Run below are spelled out and do not.
    const Tuned defaults;
    const Tuned* none = GameObject::Find("None")->GetComponent<Tuned>();
    for (const Tuned* t : {some, none}) {
        EXPECT_EQ(t->count, defaults.count);
        EXPECT_EQ(t->loud, defaults.loud);
        EXPECT_EQ(t->label, defaults.label);
        EXPECT_EQ(t->offset, defaults.offset);
        EXPECT_EQ(t->steps, defaults.steps);
        EXPECT_EQ(t->weights, defaults.weights);
    }
    // Mode is kept out of the loop because Some sets it. A default of Run also shows that the Idle
    // above came from the file.
    EXPECT_EQ(GameObject::Find("None")->GetComponent<Tuned>()->mode, Mode::Run);
}

// Some editors start a file with a UTF-8 byte-order mark; it is skipped, as the content folder's
// README says.
TEST_F(ContentLoading, AByteOrderMarkAtTheStartIsSkipped) {
    const std::string bom = "\xEF\xBB\xBF";
    // Both files carry the mark because both get parsed: the build list to find the scene, then
    // the scene.
    WriteContent("build.json", bom + R"({"scenes": ["scenes/s.json"]})");
    WriteContent("scenes/s.json", bom + R"({"objects": [{"name": "Marked"}]})");
    ASSERT_TRUE(SceneManager::LoadScene(0)) << SceneManager::lastError()->ToString();
    EXPECT_NE(GameObject::Find("Marked"), nullptr);
}

TEST_F(ContentLoading, ObjectEntriesGiveNamePoseHierarchyAndActivity) {
    WriteContent("build.json", R"({"scenes": ["scenes/s.json"]})");
    // The rig's rotation has three numbers, angles in degrees; the arm's has four, the identity
    // quaternion. The empty entry stands between two named roots, so its place in the root list is
    // known.
    WriteContent("scenes/s.json", R"({"objects": [
        {"name": "Rig", "tag": "Player", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "children": [
            {"name": "Arm", "position": [1, 0, 0], "rotation": [0, 0, 0, 1]},
            {"name": "Off", "active": false, "components": [{"type": "Tuned", "enabled": false}]}
         ]},
        {},
        {"name": "Panel", "position": [1, 1, 0], "components": [{"type": "Anchored", "settings": {"anchor": [0, 1]}}],
         "children": [{"name": "Label"}]}
    ]})");
    ASSERT_TRUE(SceneManager::LoadScene(0)) << SceneManager::lastError()->ToString();
    GameObject* rig = GameObject::Find("Rig");
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->tag(), "Player");
    EXPECT_EQ(rig->layer(), 3);
    EXPECT_EQ(rig->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_TRUE(rig->transform()->localRotation() == Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(rig->transform()->localScale(), Vector3(2, 2, 2));
    // Local poses compose: the arm is one unit along the rig's turned, doubled x axis.
    EXPECT_TRUE(Vector3::Distance(Child(rig, "Arm")->transform()->position(), Vector3(1, 2, 1)) < 1e-4f);
    GameObject* off = Child(rig, "Off");
    ASSERT_NE(off, nullptr);
    // activeSelf is the object's own flag and enabled the component's. The file sets them
    // separately, and the component is built even though both are off.
    EXPECT_FALSE(off->activeSelf());
    EXPECT_FALSE(off->GetComponent<Tuned>()->enabled());
    // An empty entry is an object with every default.
    const auto roots = SceneManager::GetActiveScene()->GetRootGameObjects();
    // Children are not roots, so Rig, the empty entry and Panel make three, in file order. The
    // assert guards the indexing that follows.
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[1]->name(), "GameObject");
    EXPECT_TRUE(roots[1]->activeSelf());
    EXPECT_EQ(roots[1]->tag(), "Untagged");
    // A transform of another kind takes the transform's place, keeping the pose and the children.
    auto* anchored = dynamic_cast<contenttest::Anchored*>(roots[2]->transform());
    ASSERT_NE(anchored, nullptr);
    EXPECT_EQ(anchored->anchor, Vector2(0, 1));
    EXPECT_EQ(anchored->localPosition(), Vector3(1, 1, 0));
    ASSERT_EQ(anchored->childCount(), 1);
    // The child has to point at the Anchored that is there now; a link to the transform it
    // replaced would dangle.
    EXPECT_EQ(anchored->GetChild(0)->parent(), anchored);
}

// One broken set of files and the one fault expected of it. file, pointer and via are compared
// whole but message by a part, so the rest of the wording can change freely.
struct FaultCase {
    std::string what;
    std::vector<std::pair<std::string, std::string>> files;  // scenes/s.json is build index 0
    // Where the fault lies, which need not be the scene: a broken asset is reported in the asset's
    // own file.
    std::string file;
    std::string pointer;
    std::string message;  // part of the message
    // The place that named the faulty file, as "file at pointer"; empty when the fault is in the
    // scene or build list itself. In a chain it is the nearest link: when the scene names a and a
    // names b, a fault in b gives a's place, not the scene's.
    std::string via = "";
};

TEST_F(ContentLoading, EachFaultNamesFilePointerAndExpectationAndLoadsNothingOfTheFile) {
    const auto scene = [](const std::string& objects) { return R"({"objects": [)" + objects + "]}"; };
    // Left open after "settings": so that each case adds the value and closes the rest. In
    // {"sped": 1}}]} the second brace ends the component, the bracket the list and the last brace
    // the object.
    const std::string tuned = R"({"name": "T", "components": [{"type": "Tuned", "settings": )";
    const std::string linker = R"({"name": "L", "components": [{"type": "Linker", "settings": )";
    std::string deep = "{}";
    // Each turn puts the object into another one's children, which ends with 221 objects in a row.
    // With their lists, the document and "objects" that makes 443 containers, under the parser's
    // 512, so the limit on levels of children is what stops it.
    for (int i = 0; i < 220; ++i) deep = R"({"children": [)" + deep + "]}";
    std::string deepPointer = "/objects/0";
    // /objects/0 is level 0, so level 201 is the first one refused and its pointer has 201 steps.
    for (int i = 0; i < 201; ++i) deepPointer += "/children/0";
    // A position nested far past the limit: refused while reading, quoted by nobody.
    const std::string tooDeep = scene(R"({"position": )" + std::string(100000, '[') + std::string(100000, ']') + "}");
    std::string tooDeepPointer = "/objects/0/position";
    // Three containers stand above the lists: the document, "objects" and the entry. The lists
    // fill places 3 to 511, 509 of them, and each adds /0. The innermost has begun no element yet
    // and still counts as /0.
    for (size_t i = 3; i < kContentNestingLimit; ++i) tooDeepPointer += "/0";
    // Deep, but within the limit: the wrongly typed value is quoted by its start only.
    const std::string nestedSpeed = scene(tuned + R"({"speed": )" + std::string(400, '[') + std::string(400, ']') + "}}]}");
    // Columns count from 1: in {"objects": [{"name": "a",}]} the brace after the comma is the 27th
    // character, and the pointer still holds the last key read, name. The byte-order mark in the
    // middle of a text starts at column 13, right after the key objects. A fault of naming, such
    // as a missing file or one of another kind, sits at the setting that names it with `via`
    // empty; broken contents of a named asset or template sit in that file and fill `via`.
    const std::vector<FaultCase> cases = {
        {"nesting past the limit", {{"scenes/s.json", tooDeep}}, "scenes/s.json", tooDeepPointer,
         "expected lists and objects nested at most 512 levels deep"},
        {"a deep value of the wrong type", {{"scenes/s.json", nestedSpeed}},
         "scenes/s.json", "/objects/0/components/0/settings/speed",
         "expected a number, got a list " + std::string(37, '[') + "..."},
        {"a byte-order mark inside the text", {{"scenes/s.json", "{\"objects\": \xEF\xBB\xBF[]}"}},
         "scenes/s.json", "/objects", "expected valid JSON: at line 1, column 13"},
        {"bad syntax", {{"scenes/s.json", R"({"objects": [{"name": "a",}]})"}},
         "scenes/s.json", "/objects/0/name", "expected valid JSON: at line 1, column 27: syntax error"},
        {"empty file", {{"scenes/s.json", ""}}, "scenes/s.json", "", "expected valid JSON: at line 1, column 1"},
        {"objects that are not a list", {{"scenes/s.json", R"({"objects": 5})"}},
         "scenes/s.json", "/objects", "expected a list of objects, got an integer"},
        {"object that is not an object", {{"scenes/s.json", scene("5")}},
         "scenes/s.json", "/objects/0", "expected an object (a game object), got an integer 5"},
        {"a key twice", {{"scenes/s.json", scene(R"({"name": "a", "name": "b"})")}},
         "scenes/s.json", "/objects/0/name", "expected each key once in an object, got \"name\" twice"},
        {"unknown component type", {{"scenes/s.json", scene(R"({"components": [{"type": "Tunned"}]})")}},
         "scenes/s.json", "/objects/0/components/0/type", "expected a registered component type"},
        {"unknown setting", {{"scenes/s.json", scene(tuned + R"({"sped": 1}}]})")}},
         "scenes/s.json", "/objects/0/components/0/settings/sped", "(unknown setting \"sped\")"},
        {"wrong type", {{"scenes/s.json", scene(tuned + R"({"speed": "fast"}}]})")}},
         "scenes/s.json", "/objects/0/components/0/settings/speed", "expected a number, got a string \"fast\""},
        {"wrong type in a record", {{"scenes/s.json", scene(tuned + R"({"cost": {"amount": 1.5}}}]})")}},
         "scenes/s.json", "/objects/0/components/0/settings/cost/amount", "expected an integer"},
        {"enum member that does not exist", {{"scenes/s.json", scene(tuned + R"({"mode": "Fly"}}]})")}},
         "scenes/s.json", "/objects/0/components/0/settings/mode", "expected one of enum {Idle, Run}"},
        {"reference to no id", {{"scenes/s.json", scene(linker + R"({"target": "nobody"}}]})")}},
         "scenes/s.json", "/objects/0/components/0/settings/target", "(there is no such id)"},
        {"reference to no path", {{"scenes/s.json", scene(linker + R"({"list": [null, {"path": "L/Hand"}]}}]})")}},
         "scenes/s.json", "/objects/0/components/0/settings/list/1", "(nothing is there)"},
        {"path that names two objects",
         {{"scenes/s.json", scene(linker + R"({"target": {"path": "A"}}}]}, {"name": "A"}, {"name": "A"})")}},
         "scenes/s.json", "/objects/0/components/0/settings/target", "(2 objects match; give the one you mean an id)"},
        {"reference of the wrong type",
         {{"scenes/s.json", scene(linker + R"({"tuned": "plain"}}]}, {"name": "P", "id": "plain"})")}},
         "scenes/s.json", "/objects/0/components/0/settings/tuned", "(the object 'P' has no Tuned)"},
        {"reference that is not one", {{"scenes/s.json", scene(linker + R"({"target": 5}}]})")}},
         "scenes/s.json", "/objects/0/components/0/settings/target", "expected a reference: an id"},
        {"duplicate id", {{"scenes/s.json", scene(R"({"id": "x"}, {"children": [{"id": "x"}]})")}},
         "scenes/s.json", "/objects/1/children/0/id", "expected an id not used before in this file (/objects/0/id has it"},
        {"unknown object key", {{"scenes/s.json", scene(R"({"name": "a", "colour": "red"})")}},
         "scenes/s.json", "/objects/0/colour", "(unknown key \"colour\")"},
        {"children without end", {{"scenes/s.json", scene(deep)}}, "scenes/s.json", deepPointer,
         "expected at most 200 levels of children"},
        {"layer out of range", {{"scenes/s.json", scene(R"({"layer": 32})")}},
         "scenes/s.json", "/objects/0/layer", "expected a layer from 0 to 31"},
        {"missing data asset", {{"scenes/s.json", scene(linker + R"({"upgrade": "data/none.json"}}]})")}},
         "scenes/s.json", "/objects/0/components/0/settings/upgrade", "(there is no such file)"},
        {"broken data asset",
         {{"scenes/s.json", scene(linker + R"({"upgrade": "data/up.json"}}]})")},
          {"data/up.json", R"({"$type": "Test.Upgrade", "level": "high"})"}},
         "data/up.json", "/level", "expected an integer", "scenes/s.json at /objects/0/components/0/settings/upgrade"},
        {"data asset of another type",
         {{"scenes/s.json", scene(linker + R"({"upgrade": "data/burst.json"}}]})")},
          {"data/burst.json", R"({"$type": "Test.Burst"})"}},
         "scenes/s.json", "/objects/0/components/0/settings/upgrade",
         "expected a data asset of type Test.Upgrade, got \"data/burst.json\" (it holds a Test.Burst)"},
        {"data asset of no registered type",
         {{"scenes/s.json", scene(linker + R"({"upgrade": "data/up.json"}}]})")},
          {"data/up.json", R"({"$type": "Upgrade"})"}},
         "data/up.json", "/$type", "expected a registered data asset type",
         "scenes/s.json at /objects/0/components/0/settings/upgrade"},
        {"data asset naming an object by id",
         {{"scenes/s.json", scene(linker + R"({"upgrade": "data/up.json"}}]})")},
          {"data/up.json", R"({"$type": "Test.Upgrade", "pickup": "L"})"}},
         "data/up.json", "/pickup", "(a data asset has no objects to name by id)",
         "scenes/s.json at /objects/0/components/0/settings/upgrade"},
        {"path out of the content folder", {{"scenes/s.json", scene(linker + R"({"upgrade": "../up.json"}}]})")}},
         "scenes/s.json", "/objects/0/components/0/settings/upgrade", "a data asset path inside the content folder"},
        {"missing template", {{"scenes/s.json", scene(R"({"template": "templates/none.json"})")}},
         "scenes/s.json", "/objects/0/template", "expected a template file, got \"templates/none.json\" (there is no such file)"},
        {"broken template",
         {{"scenes/s.json", scene(R"({"template": "templates/t.json"})")},
          {"templates/t.json", R"({"root": {"components": [{"type": "Nope"}]}})"}},
         "templates/t.json", "/root/components/0/type", "expected a registered component type",
         "scenes/s.json at /objects/0/template"},
        {"template instance with components",
         {{"scenes/s.json", scene(R"({"template": "templates/t.json", "components": []})")},
          {"templates/t.json", R"({"root": {}})"}},
         "scenes/s.json", "/objects/0/components", "no \"components\" on a template instance"},
        {"template that is a scene",
         {{"scenes/s.json", scene(R"({"template": "scenes/s.json"})")}},
         "scenes/s.json", "/objects/0/template", "expected a template file, got \"scenes/s.json\" (a scene)"},
        {"templates that name each other",
         {{"scenes/s.json", scene(R"({"template": "templates/a.json"})")},
          {"templates/a.json", R"({"root": {"template": "templates/b.json"}})"},
          {"templates/b.json", R"({"root": {"components": [{"type": "Linker", "settings": {"spawns": {"template": "templates/a.json"}}}]}})"}},
         "templates/b.json", "/root/components/0/settings/spawns",
         "(templates/a.json -> templates/b.json -> templates/a.json)", "templates/a.json at /root/template"},
        {"scene file that is a template", {{"scenes/s.json", R"({"root": {}})"}},
         "scenes/s.json", "", "expected a scene: an object {\"objects\": [...]}, got a template"},
        {"build index out of range", {{"build.json", R"({"scenes": []})"}},
         "build.json", "/scenes", "expected a scene at build index 0 (the build has 0)"},
        {"build list naming no file", {{"build.json", R"({"scenes": ["scenes/gone.json"]})"}},
         "build.json", "/scenes/0", "expected the path of a scene file, got \"scenes/gone.json\" (there is no such file)"},
    };

    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases reuse paths such as templates/t.json with other contents, so each gets its own
        // folder, and an empty log for the count below.
        NewContentFolder();
        log.Clear();
        // Written first so that a case with its own build.json overwrites it; the two build list
        // cases rely on that.
        WriteContent("build.json", R"({"scenes": ["scenes/s.json"]})");
        for (const auto& [path, text] : c.files) WriteContent(path, text);
        // Lives in the scene that is open now. A successful load replaces that scene, so this
        // object's survival shows that nothing was torn down before the fault was found.
        GameObject* before = GameObject::Create("Before");
        const std::vector<Scene*> open = SceneManager::GetLoadedScenes();

        EXPECT_FALSE(SceneManager::LoadScene(0));
        ASSERT_TRUE(SceneManager::lastError().has_value());
        const ContentError& e = *SceneManager::lastError();
        EXPECT_EQ(e.file, c.file);
        EXPECT_EQ(e.pointer, c.pointer);
        EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
        EXPECT_EQ(e.via, c.via);
        // Exactly one line, also when the fault passes through several files on its way out: the
        // levels in between hand it on without logging it themselves.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, e.ToString()));

        // Nothing of the file: the open scenes stay, no object or component of it exists anywhere.
        EXPECT_EQ(SceneManager::GetLoadedScenes(), open);
        EXPECT_FALSE(before->IsDestroyed());
        EXPECT_TRUE(engine().FindObjectsOfType<Tuned>(true).empty());
        EXPECT_TRUE(engine().FindObjectsOfType<Linker>(true).empty());
        // The parent of the templates may remain here, since it is kept once made. It must be
        // empty, though, even in the case where templates/a.json was half built when the file it
        // names failed.
        for (const GameObject* held : engine().holdingScene()->GetRootGameObjects()) {
            EXPECT_EQ(held->name(), "Templates") << "a staged scene stayed";
            EXPECT_EQ(held->transform()->childCount(), 0) << "a broken template stayed loaded";
        }
        Destroy(before);
    }
}

TEST_F(ContentLoading, ReferencesResolveByIdPathAndTemplateAndCopiesPointIntoThemselves) {
    WriteContent("build.json", R"({"scenes": ["scenes/s.json"]})");
    WriteContent("data/upgrade.json", R"({"$type": "Test.Upgrade", "title": "Faster", "pickup": {"template": "templates/shell.json"}})");
    // A template may name its own file, which then stands for its own root; two templates that
    // name each other are refused in the test above.
    WriteContent("templates/shell.json", R"({"root": {"name": "Shell", "components": [
        {"type": "Linker", "settings": {"spawns": {"template": "templates/shell.json"}}}]}})");
    // Mixes the ways to name something: a path from the template's root name, the id of a
    // component, the id of an object where a transform is wanted, null in a list, another
    // template, a data asset, and a record with its own $type that holds a reference too.
    WriteContent("templates/turret.json", R"({"root": {"name": "Turret", "components": [
        {"type": "Linker", "settings": {
            "target": {"path": "Turret/Barrel"},
            "tuned": "core",
            "point": "barrel",
            "list": ["barrel", {"id": "core"}, null, {"path": "Turret"}],
            "spawns": {"template": "templates/shell.json"},
            "upgrade": "data/upgrade.json",
            "effect": {"$type": "Test.Burst", "at": {"path": "Turret/Barrel"}, "count": 5}}}],
        "children": [
            {"name": "Barrel", "id": "barrel", "position": [0, 1, 0]},
            {"name": "Core", "components": [{"type": "Tuned", "id": "core"}]}]}})");
    // The instance takes a new name and the path below has to use it, "Left Turret/Barrel", while
    // the id "turret" does not depend on names. "data/./upgrade.json" is a second spelling that
    // normalizes to the same map key.
    WriteContent("scenes/s.json", R"({"objects": [
        {"template": "templates/turret.json", "id": "turret", "name": "Left Turret", "position": [5, 0, 0]},
        {"name": "Holder", "components": [{"type": "Linker", "settings": {
            "target": "turret", "point": {"path": "Left Turret/Barrel"}, "upgrade": "data/./upgrade.json"}}]}
    ]})");
    ASSERT_TRUE(SceneManager::LoadScene(0)) << SceneManager::lastError()->ToString();
    ContentLibrary& lib = ContentLibrary::Current();

    // The template itself: references inside it point at its own parts; it is out of the game.
    GameObject* turret = lib.LoadTemplate("templates/turret.json");
    GameObject* shell = lib.LoadTemplate("templates/shell.json");
    ASSERT_NE(turret, nullptr);
    ASSERT_NE(shell, nullptr);
    // Inactive through its parent, the template holder, not through its own flag.
    EXPECT_FALSE(turret->activeInHierarchy());
    EXPECT_TRUE(turret->activeSelf());  // so that its copies are active
    const Linker* tl = turret->GetComponent<Linker>();
    EXPECT_EQ(tl->target.get(), Child(turret, "Barrel"));
    EXPECT_EQ(tl->tuned.get(), Child(turret, "Core")->GetComponent<Tuned>());
    EXPECT_EQ(tl->point.get(), Child(turret, "Barrel")->transform());  // an object stands for its transform
    ASSERT_EQ(tl->list.size(), 4u);
    EXPECT_EQ(tl->list[1].get(), Child(turret, "Core"));  // a component stands for its object
    // Null keeps its place as an empty entry; if it were dropped, the root would be at index 2
    // instead of 3.
    EXPECT_FALSE(tl->list[2]);
    EXPECT_EQ(tl->list[3].get(), turret);
    EXPECT_EQ(tl->spawns.get(), shell);
    EXPECT_EQ(shell->GetComponent<Linker>()->spawns.get(), shell);
    // The two are the scene's own, on Left Turret and on Holder. The Linkers of the turret and
    // shell templates would make it four.
    EXPECT_EQ(engine().FindObjectsOfType<Linker>(true).size(), 2u) << "templates are found by no search";

    // The scene's copy.
    GameObject* left = GameObject::Find("Left Turret");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->transform()->position(), Vector3(5, 0, 0));
    const Linker* ll = left->GetComponent<Linker>();
    EXPECT_EQ(ll->target.get(), Child(left, "Barrel"));
    EXPECT_EQ(ll->tuned.get(), Child(left, "Core")->GetComponent<Tuned>());
    EXPECT_EQ(ll->list[3].get(), left);
    EXPECT_EQ(ll->spawns.get(), shell) << "a reference to another template stays on it";
    ASSERT_NE(ll->effect, nullptr);
    EXPECT_NE(ll->effect, tl->effect) << "a held record is the copy's own";
    // The cast relies on "$type": "Test.Burst" in the file. A count of 5 here shows that the copy
    // kept the settings of the full type, not just those of its base.
    EXPECT_EQ(static_cast<const Burst&>(*ll->effect).count, 5);
    EXPECT_EQ(ll->effect->at.get(), Child(left, "Barrel")->transform());
    // The template is looked at again because copying must leave the original's references on its
    // own barrel.
    EXPECT_EQ(tl->effect->at.get(), Child(turret, "Barrel")->transform());

    // The scene names the copy by the instance's id and by paths into it.
    const Linker* holder = GameObject::Find("Holder")->GetComponent<Linker>();
    EXPECT_EQ(holder->target.get(), left);
    EXPECT_EQ(holder->point.get(), Child(left, "Barrel")->transform());

    // One data asset, shared by all who name it, however they spell its path.
    ASSERT_TRUE(holder->upgrade);
    // Compares addresses, not contents: the turret wrote "data/upgrade.json" and Holder
    // "data/./upgrade.json", and one object must serve both as well as a later LoadAsset.
    EXPECT_EQ(holder->upgrade.get(), ll->upgrade.get());
    EXPECT_EQ(holder->upgrade.get(), lib.LoadAsset<Upgrade>("data/upgrade.json").get());
    EXPECT_EQ(holder->upgrade->title, "Faster");
    EXPECT_EQ(holder->upgrade->pickup.get(), shell);

    // Copies made while playing.
    GameObject* parent = GameObject::Create("Parent");
    // The offset tells world from local: Instantiate takes a world position, so `a` must end at
    // (1, 0, 0). Taken as local to this parent it would end at (1, 0, 10).
    parent->transform()->SetPosition({0, 0, 10});
    GameObject* a = Instantiate(turret, Vector3(1, 0, 0), Quaternion::Euler(0, 180, 0), parent->transform());
    GameObject* b = Instantiate(turret, Vector3(2, 0, 0), Quaternion::identity());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform()->parent(), parent->transform());
    EXPECT_EQ(a->transform()->position(), Vector3(1, 0, 0));
    // The barrel sits at (0, 1, 0) in the turret, and a half turn about y leaves that unchanged,
    // so it lands at (1, 0, 0) + (0, 1, 0).
    EXPECT_TRUE(Vector3::Distance(Child(a, "Barrel")->transform()->position(), Vector3(1, 1, 0)) < 1e-4f);
    // Two copies of one template, so a reference that stayed on the template or led into the other
    // copy would show.
    for (GameObject* copy : {a, b}) {
        const Linker* l = copy->GetComponent<Linker>();
        EXPECT_EQ(l->target.get(), Child(copy, "Barrel"));
        EXPECT_EQ(l->tuned.get(), Child(copy, "Core")->GetComponent<Tuned>());
        EXPECT_EQ(l->effect->at.get(), Child(copy, "Barrel")->transform());
        EXPECT_EQ(l->upgrade.get(), holder->upgrade.get());
    }
    // A reference into the copied tree moves to the copy, and one that leads out of it stays.
    // Shell's root is inside the tree when shell is copied; when the turret was copied it was
    // outside.
    GameObject* shellCopy = Instantiate(shell, Vector3(), Quaternion::identity());
    EXPECT_EQ(shellCopy->GetComponent<Linker>()->spawns.get(), shellCopy)
        << "a template naming its own root names the copy's root in a copy";
}

TEST_F(ContentLoading, LoadSceneReplacesOpenScenesKeepsKeptObjectsAndWakesByOrderThenFile) {
    WriteContent("build.json", R"({"scenes": ["scenes/a.json", "scenes/b.json"]})");
    WriteContent("scenes/a.json", R"({"objects": [{"name": "Old", "components": [{"type": "Recorder", "settings": {"label": "old"}}]}]})");
    // The early recorder stands last and one level down, so it can wake first only through its
    // order, not through its place in the file.
    WriteContent("scenes/b.json", R"({"objects": [
        {"name": "First", "components": [{"type": "Recorder", "settings": {"label": "first"}}]},
        {"name": "Off", "active": false, "components": [{"type": "Recorder", "settings": {"label": "off"}}]},
        {"name": "Last", "children": [{"components": [{"type": "EarlyRecorder", "settings": {"label": "early"}}]}]}
    ]})");
    EXPECT_EQ(SceneManager::sceneCountInBuild(), 2);
    EXPECT_EQ(SceneManager::GetScenePathByBuildIndex(1), "scenes/b.json");
    // An index past either end gives an empty path, and a path not in the list gives -1.
    EXPECT_EQ(SceneManager::GetScenePathByBuildIndex(2), "");
    EXPECT_EQ(SceneManager::GetScenePathByBuildIndex(-1), "");
    EXPECT_EQ(SceneManager::GetBuildIndexByScenePath("scenes/b.json"), 1);
    EXPECT_EQ(SceneManager::GetBuildIndexByScenePath("scenes/c.json"), -1);

    ASSERT_TRUE(SceneManager::LoadScene(0));
    GameObject* kept = GameObject::Create("Kept");
    DontDestroyOnLoad(kept);
    // A Ref instead of a pointer: it turns false once the object is destroyed, so it can be tested
    // afterwards without touching the object.
    Ref<GameObject> old = GameObject::Find("Old");
    // Drops the lines written while scene a woke, so that the list below begins with its end.
    testing::Recorder::Journal().clear();

    ASSERT_TRUE(SceneManager::LoadScene(1));
    EXPECT_FALSE(old);
    EXPECT_FALSE(kept->IsDestroyed());
    // Scene a goes down completely before anything in b wakes. Order then decides before file
    // position, so early comes ahead of first, and each gets its Awake and OnEnable together
    // before the next one starts. Off is inactive and writes nothing.
    EXPECT_EQ(testing::Recorder::Journal(),
              (std::vector<std::string>{"old.OnDisable", "old.OnDestroy", "early.Awake", "early.OnEnable",
                                        "first.Awake", "first.OnEnable"}));
    const std::vector<Scene*> loaded = SceneManager::GetLoadedScenes();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0], SceneManager::GetActiveScene());
    // The name is the file name without its folder and extension.
    EXPECT_EQ(loaded[0]->name(), "b");
    EXPECT_EQ(loaded[0]->path(), "scenes/b.json");
    EXPECT_EQ(loaded[0]->buildIndex(), 1);
    // Three roots from the file: Kept survived but is not counted in b, nor did it add a second
    // scene to the list above.
    EXPECT_EQ(loaded[0]->rootCount(), 3);
    Step();
    EXPECT_EQ(testing::Recorder::Journal().back().substr(0, 5), "first");  // started and updated, off never
    for (const std::string& line : testing::Recorder::Journal()) EXPECT_EQ(line.rfind("off.", 0), std::string::npos);
}

// Allows a held load from inside a frame, as a loading screen does.
class AllowActivation : public Component {
public:
    // Empty until the test hands over the load; Update does nothing before that.
    std::shared_ptr<AsyncOperation> op;
    // Stays -1 until permission is given, so comparing it with the frame number fails if Update
    // did not get that far.
    int allowedOnFrame = -1;
    void Update() override {
        if (!op) return;
        op->SetAllowSceneActivation(true);
        // Released so that permission is given once and later frames do not overwrite the recorded
        // number.
        op.reset();
        allowedOnFrame = Time::frameCount();
    }
};

TEST_F(ContentLoading, AsynchronousLoadStopsAtNinetyPercentUntilActivationIsAllowed) {
    WriteContent("build.json", R"({"scenes": ["scenes/a.json", "scenes/b.json"]})");
    WriteContent("scenes/a.json", R"({"objects": [{"name": "Old", "components": [{"type": "Recorder", "settings": {"label": "old"}}]}]})");
    WriteContent("scenes/b.json", R"({"objects": [
        {"name": "N1", "components": [{"type": "Recorder", "settings": {"label": "n1"}}]},
        {"name": "N2", "children": [{"name": "N2a"}, {"name": "N2b"}]},
        {"name": "N3"}
    ]})");
    ASSERT_TRUE(SceneManager::LoadScene(0));
    GameObject* kept = GameObject::Create("Kept");
    // Carries the helper component and has to outlive scene a, which the load removes.
    DontDestroyOnLoad(kept);
    auto* allow = kept->AddComponent<AllowActivation>();
    Ref<GameObject> old = GameObject::Find("Old");
    Step();

    // One root entry a frame makes the progress below predictable.
    SceneManager::SetObjectsPerFrame(1);
    const std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(1);
    // Set before the first frame runs, so the finished load waits instead of activating.
    op->SetAllowSceneActivation(false);
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    std::vector<float> progress;
    // Three frames to build the entries and three more to show that the load waits.
    for (int i = 0; i < 6; ++i) {
        Step();
        progress.push_back(op->progress());
    }
    // Building makes up 0.9 of the progress, so each of the three root entries adds 0.3. N2 counts
    // as one together with its two children; counted by object there would be five steps of 0.18.
    const std::vector<float> expected = {0.3f, 0.6f, 0.9f, 0.9f, 0.9f, 0.9f};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(progress[i], expected[i], 1e-6f) << "frame " << i;
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(old);
    EXPECT_EQ(GameObject::Find("N1"), nullptr) << "a held scene is in no scene and found by no search";
    // The one Recorder is Old's. N1's is already built but out of every scene, and the journal has
    // no n1 line because it has not woken.
    EXPECT_TRUE(engine().FindObjectsOfType<testing::Recorder>(true).size() == 1u);
    for (const std::string& line : testing::Recorder::Journal()) EXPECT_EQ(line.rfind("n1.", 0), std::string::npos);

    // Update picks it up in the next frame, so permission comes in the middle of a frame and not
    // between two.
    allow->op = op;
    Step();  // allowed during this frame's Update
    EXPECT_EQ(allow->allowedOnFrame, Time::frameCount());
    // The frame that gives permission does not activate yet: the old scene and the progress still
    // stand as before.
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_TRUE(old);

    Step();  // activates at the end of the next frame
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_FALSE(old);
    EXPECT_FALSE(kept->IsDestroyed());
    ASSERT_NE(GameObject::Find("N2/N2b"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "b");
    EXPECT_EQ(SceneManager::GetLoadedScenes().size(), 1u);
    // The journal had no n1 line while the load was held: waking belongs to activation, not to
    // building.
    const auto& journal = testing::Recorder::Journal();
    EXPECT_NE(std::find(journal.begin(), journal.end(), "n1.Awake"), journal.end());
    EXPECT_TRUE(engine().holdingScene()->GetRootGameObjects().empty()) << "the staging parent is gone";
}

TEST_F(ContentLoading, AsynchronousLoadOfABrokenSceneEndsFailedAndLeavesTheOpenScene) {
    WriteContent("build.json", R"({"scenes": ["scenes/a.json", "scenes/b.json"]})");
    WriteContent("scenes/a.json", R"({"objects": [{"name": "Old"}]})");
    // The good entry comes first, so something is already built and has to be thrown away when the
    // second one fails.
    WriteContent("scenes/b.json", R"({"objects": [{"name": "Good"}, {"name": "Bad", "components": [{"type": "Nope"}]}]})");
    ASSERT_TRUE(SceneManager::LoadScene(0));
    SceneManager::SetObjectsPerFrame(1);
    const std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(1);
    // At one entry a frame, Good takes the first frame and Bad fails in the second; the third is
    // to spare.
    Step(3);
    EXPECT_TRUE(op->isDone());
    ASSERT_TRUE(op->failed());
    EXPECT_EQ(op->error()->pointer, "/objects/1/components/0/type");
    // The operation and the manager report the same fault, so a caller may ask either.
    EXPECT_EQ(SceneManager::lastError()->ToString(), op->error()->ToString());
    EXPECT_NE(GameObject::Find("Old"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "a");
    EXPECT_TRUE(engine().holdingScene()->GetRootGameObjects().empty()) << "what was built of it is gone";

    // There is no such index, and the operation comes back already failed without a frame having
    // run.
    const std::shared_ptr<AsyncOperation> none = SceneManager::LoadSceneAsync(7);
    EXPECT_TRUE(none->isDone());
    EXPECT_TRUE(none->failed());
}

TEST_F(ContentLoading, CheckLoadsEachKindOfFileWithoutWakingAnything) {
    WriteContent("build.json", R"({"scenes": ["scenes/s.json"]})");
    // The scene and the template each hold a Recorder, so an Awake in either would show in the
    // journal.
    WriteContent("scenes/s.json", R"({"objects": [{"name": "S", "components": [{"type": "Recorder"}]}]})");
    WriteContent("templates/t.json", R"({"root": {"name": "T", "components": [{"type": "Recorder"}]}})");
    WriteContent("data/u.json", R"({"$type": "Test.Upgrade", "level": 2})");
    // Has a setting but none of the keys KindOf looks for, so its kind is Unknown.
    WriteContent("data/odd.json", R"({"level": 2})");
    ContentLibrary& lib = ContentLibrary::Current();
    const std::vector<Scene*> open = SceneManager::GetLoadedScenes();
    for (const char* file : {"build.json", "scenes/s.json", "templates/t.json", "data/u.json"}) {
        // The streamed text is evaluated only when the expectation fails, so the empty `e` of a
        // good file is not dereferenced. The loads above that stream lastError() rely on the same
        // rule.
        const auto e = lib.Check(file);
        EXPECT_FALSE(e.has_value()) << e->ToString();
    }
    EXPECT_TRUE(testing::Recorder::Journal().empty());
    EXPECT_EQ(SceneManager::GetLoadedScenes(), open);
    EXPECT_EQ(GameObject::Find("S"), nullptr);
    const auto odd = lib.Check("data/odd.json");
    ASSERT_TRUE(odd.has_value());
    EXPECT_NE(odd->message.find("expected a content file"), std::string::npos);
    // Check left the asset in the library, so this load is answered from the map.
    EXPECT_EQ(lib.LoadAsset<Upgrade>("data/u.json")->level, 2);
}

TEST_F(ContentLoading, LoadSceneOnStartHoldsTheFinishedLoadForItsTime) {
    WriteContent("build.json", R"({"scenes": ["scenes/a.json", "scenes/b.json"]})");
    // The component asks for build index 1 from its Start; holdActivation is in seconds.
    WriteContent("scenes/a.json", R"({"objects": [{"components": [
        {"type": "LoadSceneOnStart", "settings": {"buildIndex": 1, "holdActivation": 0.5}}]}]})");
    WriteContent("scenes/b.json", R"({"objects": [{"name": "B"}]})");
    ASSERT_TRUE(SceneManager::LoadScene(0));
    int frames = 0;
    // The cap ends the loop if activation does not come; the frame count below then fails instead
    // of the test hanging.
    while (SceneManager::GetActiveScene()->buildIndex() == 0 && frames < 600) {
        Step();
        ++frames;
    }
    // Start asks, the first end of frame builds it, 0.5 s of updates hold it, the next frame activates.
    EXPECT_EQ(frames, 1 + 30 + 1);
    EXPECT_NE(GameObject::Find("B"), nullptr);
}

}  // namespace
}  // namespace engine
