#pragma once

// Component and data asset types the content tests load.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/settings.h"
#include "engine/testing/engine_fixture.h"

namespace contenttest {
enum class Mode { Idle = 0, Run = 1 };
}
ENGINE_ENUM_NAMES(contenttest::Mode, {contenttest::Mode::Idle, "Idle"}, {contenttest::Mode::Run, "Run"});

namespace contenttest {

struct Cost {
    int amount = 1;
    std::string resource = "Iron";
    static void Describe(engine::Settings<Cost>& s) {
        s.Field("amount", &Cost::amount);
        s.Field("resource", &Cost::resource);
    }
};

// Settings of many kinds, each with a default that differs from a zero value.
class Tuned : public engine::Component {
public:
    float speed = 2.5f;
    int count = 3;
    bool loud = true;
    std::string label = "tuned";
    Mode mode = Mode::Run;
    engine::Vector3 offset{1, 2, 3};
    std::vector<int> steps{1, 2};
    std::map<std::string, float> weights{{"a", 0.5f}};
    Cost cost;

    static void Describe(engine::Settings<Tuned>& s) {
        s.Field("speed", &Tuned::speed);
        s.Field("count", &Tuned::count);
        s.Field("loud", &Tuned::loud);
        s.Field("label", &Tuned::label);
        s.Field("mode", &Tuned::mode);
        s.Field("offset", &Tuned::offset);
        s.Field("steps", &Tuned::steps);
        s.Field("weights", &Tuned::weights);
        s.Field("cost", &Tuned::cost);
    }
};

// A polymorphic record held by the component that uses it, naming an object of the same file.
struct Effect {
    virtual ~Effect() = default;
    engine::Ref<engine::Transform> at;
    static void Describe(engine::Settings<Effect>& s) { s.Field("at", &Effect::at); }
};
struct Burst : Effect {
    int count = 1;
    static void Describe(engine::Settings<Burst>& s) {
        s.Inherit<Effect>();
        s.Field("count", &Burst::count);
    }
};

// A data asset that names a template.
struct Upgrade {
    std::string title;
    int level = 1;
    engine::Ref<engine::GameObject> pickup;
    static void Describe(engine::Settings<Upgrade>& s) {
        s.Field("title", &Upgrade::title);
        s.Field("level", &Upgrade::level);
        s.Field("pickup", &Upgrade::pickup);
    }
};

// References of every form.
class Linker : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    engine::Ref<Tuned> tuned;
    engine::Ref<engine::Transform> point;
    std::vector<engine::Ref<engine::GameObject>> list;
    engine::Ref<engine::GameObject> spawns;
    engine::AssetRef<Upgrade> upgrade;
    std::shared_ptr<Effect> effect;

    static void Describe(engine::Settings<Linker>& s) {
        s.Field("target", &Linker::target);
        s.Field("tuned", &Linker::tuned);
        s.Field("point", &Linker::point);
        s.Field("list", &Linker::list);
        s.Field("spawns", &Linker::spawns);
        s.Field("upgrade", &Linker::upgrade);
        s.Field("effect", &Linker::effect);
    }
};

// A transform of another kind, as UI objects have.
class Anchored : public engine::Transform {
public:
    engine::Vector2 anchor{0.5f, 0.5f};
    static void Describe(engine::Settings<Anchored>& s) { s.Field("anchor", &Anchored::anchor); }
};

// Wakes before everything else, as the save store does.
class EarlyRecorder : public engine::testing::Recorder {
public:
    static constexpr int kExecutionOrder = -100;
    static void Describe(engine::Settings<EarlyRecorder>& s) { s.Inherit<engine::testing::Recorder>(); }
};

}  // namespace contenttest
