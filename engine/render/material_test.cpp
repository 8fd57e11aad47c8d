/*
 * Checks that materials can be shared between renderers yet changed per renderer, and that named
 * properties read and load correctly. The renderer tests build a shared asset with known values,
 * ask a renderer for its own copy, write through that copy and then read the shared asset back.
 * They run on the engine fixture because they create game objects and inspect its log, while the
 * plain Material tests need neither. A last test covers the tint, size and bounds of a sprite
 * renderer.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

using testing::EngineTest;

// The baseline for the copy tests: a shared asset whose _Radius is 5, so any other radius read
// later must have come from a write to a copy.
AssetRef<Material> MakeShared(const std::string& name) {
    auto m = std::make_shared<Material>(name, "Dome");
    m->SetColor(Color(0.2f, 0.4f, 0.6f, 1.0f));
    m->SetFloat("_Radius", 5.0f);
    m->SetVector("_CenterPosition", Vector4(1, 2, 3, 0));
    return AssetRef<Material>(m, "materials/" + name + ".json");
}

MeshRenderer* MakeRenderer(const std::string& name, std::vector<AssetRef<Material>> materials) {
    auto* r = GameObject::Create(name)->AddComponent<MeshRenderer>();
    r->SetSharedMaterials(std::move(materials));
    return r;
}

class Materials : public EngineTest {};

// Two renderers hold the same asset, but only a asks for its own copy. After the writes, the asset
// must still hold its old values and b must still point at it.
TEST_F(Materials, OwnCopyChangesLeaveTheSharedAssetAndOtherRenderersAlone) {
    const AssetRef<Material> dome = MakeShared("dome");
    MeshRenderer* a = MakeRenderer("a", {dome});
    MeshRenderer* b = MakeRenderer("b", {dome});

    Material* own = a->material();
    ASSERT_NE(own, dome.get());
    EXPECT_EQ(a->material(), own) << "the copy is made once";
    EXPECT_EQ(own->GetFloat("_Radius"), 5.0f) << "the copy starts as the shared one";
    own->SetFloat("_Radius", 9.0f);
    own->SetColor(Color::red());
    own->SetVector("_CenterPosition", Vector4(7, 7, 7, 1));
    own->SetFloat("_GrowAmount", 0.5f);

    // Checks a float, the main colour and a vector against the values from MakeShared. _GrowAmount
    // was first set on the copy, so here even its name must be absent.
    EXPECT_EQ(dome->GetFloat("_Radius"), 5.0f);
    EXPECT_EQ(dome->color(), Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(dome->GetVector("_CenterPosition"), Vector4(1, 2, 3, 0));
    EXPECT_FALSE(dome->HasFloat("_GrowAmount"));
    EXPECT_EQ(b->sharedMaterial(), dome.get());
    EXPECT_FALSE(b->HasOwnMaterial(0));
    EXPECT_EQ(a->sharedMaterial(), own) << "the slot now holds the renderer's copy";
    EXPECT_EQ(own->name(), "dome (Instance)");
}

// Copying works slot by slot: touching slot 1 leaves slot 0 shared until materials() asks for the
// whole list.
TEST_F(Materials, EverySlotGetsItsOwnCopyAndASharedOneCanBePutBack) {
    const AssetRef<Material> body = MakeShared("body"), glass = MakeShared("glass");
    MeshRenderer* r = MakeRenderer("r", {body, glass});

    Material* second = r->GetMaterial(1);
    ASSERT_NE(second, nullptr);
    second->SetFloat("_Speed", 3.0f);
    EXPECT_TRUE(r->HasOwnMaterial(1));
    EXPECT_FALSE(r->HasOwnMaterial(0)) << "only the slot asked for is copied";
    EXPECT_FALSE(glass->HasFloat("_Speed"));

    const std::vector<Material*> all = r->materials();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1], second) << "an existing copy is kept";
    // materials() had to make the missing copy for slot 0, while slot 1 kept the one made earlier.
    EXPECT_NE(all[0], body.get());

    // Putting the shared asset back drops slot 0's own copy, so the next material() call has to
    // copy again.
    r->SetSharedMaterial(body);
    EXPECT_FALSE(r->HasOwnMaterial(0));
    EXPECT_EQ(r->sharedMaterial(), body.get());
    EXPECT_NE(r->material(), body.get()) << "asking again makes a new copy";

    // Emptying the log first ties the error to the next call. The renderer has slots 0 and 1, so 2
    // is the first index out of range.
    log.Clear();
    EXPECT_EQ(r->GetMaterial(2), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no material slot 2"));
}

// The clone is taken after the original already has its own copy, the case where the two could end
// up writing to one material. Three radii must stay apart: 5 in the asset, 7 in the original's
// copy and 1 in the clone's.
TEST_F(Materials, AClonedRendererCopiesForItselfNotIntoTheOriginal) {
    const AssetRef<Material> ground = MakeShared("ground");
    MeshRenderer* original = MakeRenderer("ground", {ground});
    original->material()->SetFloat("_Radius", 7.0f);

    GameObject* clone = Instantiate(original->gameObject());
    auto* copy = clone->GetComponent<MeshRenderer>();
    Material* cloneOwn = copy->material();
    cloneOwn->SetFloat("_Radius", 1.0f);

    EXPECT_NE(cloneOwn, original->material());
    EXPECT_EQ(original->material()->GetFloat("_Radius"), 7.0f);
    EXPECT_EQ(ground->GetFloat("_Radius"), 5.0f);
}

// With no material to copy, material() must still return something writable. The warning has to
// name the object so that it can be found.
TEST_F(Materials, ARendererWithoutMaterialsGetsADefaultOneAndAWarning) {
    auto* r = GameObject::Create("bare")->AddComponent<MeshRenderer>();
    Material* m = r->material();
    ASSERT_NE(m, nullptr);
    m->SetFloat("_GrowAmount", 1.0f);
    // Asks again instead of reading m, which shows that the default material stays with the
    // renderer. A fresh one on each call would read 0 here.
    EXPECT_EQ(r->material()->GetFloat("_GrowAmount"), 1.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'bare' has no material"));
}

// _Offset is set both as a float and as a vector, and each must keep its own value because the
// kinds live in separate maps.
TEST(Material, PropertiesAreKeptPerKindAndMissingOnesReadAsZero) {
    Material m;
    m.SetFloat("_Offset", 2.0f);
    m.SetVector("_Offset", Vector4(1, 1, 0, 0));
    m.SetColor("_EmissionColor", Color::green());
    m.SetTexture("_MainTex", "textures/ground.png");

    EXPECT_EQ(m.GetFloat("_Offset"), 2.0f);
    EXPECT_EQ(m.GetVector("_Offset"), Vector4(1, 1, 0, 0));
    EXPECT_EQ(m.GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(m.GetVector("_Missing"), Vector4());
    EXPECT_EQ(m.GetColor("_Missing"), Color::clear());
    EXPECT_EQ(m.GetTexture("_Missing"), "");
    EXPECT_TRUE(m.HasProperty("_EmissionColor"));
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_FALSE(m.HasProperty("_Missing"));
    EXPECT_EQ(m.color(), Color::white()) << "the main colour is its own, not a named property";
}

TEST(Material, LoadsFromContentJsonAndNamesWhatIsWrong) {
    Material m;
    JsonReader r;
    // The JSON has no "colors" entry, so this also shows that a field may be left out. The
    // reader's error text is printed only if the read fails.
    ASSERT_TRUE(ReadFields(m, Json::parse(R"({"name": "shock", "shader": "Shockwave", "color": [1, 0.5, 0, 0.25],
        "floats": {"_ShockwaveProgress": 0.3}, "vectors": {"_ShockwaveOrigin": [1, 0, 2, 0]},
        "textures": {"_MainTex": "textures/ring.png"}})"),
                           r))
        << r.errorPointer() << ": " << r.error();
    EXPECT_EQ(m.shader(), "Shockwave");
    EXPECT_EQ(m.color(), Color(1, 0.5f, 0, 0.25f));
    EXPECT_EQ(m.GetFloat("_ShockwaveProgress"), 0.3f);
    EXPECT_EQ(m.GetVector("_ShockwaveOrigin"), Vector4(1, 0, 2, 0));
    EXPECT_EQ(m.GetTexture("_MainTex"), "textures/ring.png");

    Material bad;
    JsonReader r2;
    // A string where a float belongs must fail the read, and the error pointer must lead to the
    // exact entry, not just to "floats".
    EXPECT_FALSE(ReadFields(bad, Json::parse(R"({"floats": {"_Radius": "big"}})"), r2));
    EXPECT_EQ(r2.errorPointer(), "/floats/_Radius");
}

// A 200 x 100 pixel sprite at 100 pixels per unit is 2 x 1 units. size() leaves out the
// transform's scale, while bounds() applies it: scale 2 gives 4 x 2, and from x = 10 with the
// pivot at the lower corner the box runs to (14, 2, 0).
TEST_F(Materials, SpriteRendererTintAndSizeComeFromItsColourAndSprite) {
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = Rect(0, 0, 200, 100);
    sprite->pixelsPerUnit = 100.0f;
    sprite->pivot = {0.0f, 0.0f};
    auto* r = GameObject::Create("marker")->AddComponent<SpriteRenderer>();
    r->SetSprite(AssetRef<Sprite>(sprite, "sprites/marker.json"));
    r->SetColor(Color::yellow());
    r->transform()->SetPosition({10, 0, 0});
    r->transform()->SetLocalScale({2, 2, 2});

    EXPECT_EQ(r->color(), Color::yellow());
    EXPECT_EQ(r->size(), Vector2(2.0f, 1.0f));
    const Bounds b = r->bounds();
    EXPECT_EQ(b.min(), Vector3(10, 0, 0)) << "the pivot at the corner";
    EXPECT_EQ(b.max(), Vector3(14, 2, 0));
}

}  // namespace
}  // namespace engine
