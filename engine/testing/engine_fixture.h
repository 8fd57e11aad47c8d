#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/testing/log_capture.h"

namespace engine::testing {

// A headless engine per test with a captured log and a fresh temporary data folder.
class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    // Runs `frames` frames of `dt` seconds each (60 fps by default).
    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    // Runs frames until `seconds` of game time have passed at 60 fps.
    void RunSeconds(float seconds);
    // Steps 60 fps frames until `done` holds or `seconds` pass; true when it held.
    bool StepUntil(const std::function<bool()>& done, float seconds);

    engine::Engine& engine() { return *_engine; }
    const std::string& dataDir() const { return _dataDir; }

    LogCapture log;

private:
    std::string _dataDir;
    std::unique_ptr<engine::Engine> _engine;
};

// Appends one line per lifecycle call: "<name>.<Hook>". Every instance writes to the same journal.
class Recorder : public Component {
public:
    static std::vector<std::string>& Journal();
    std::string label = "r";

    static void Describe(Settings<Recorder>& s) { s.Field("label", &Recorder::label); }

    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void Update() override { Write("Update"); }
    void FixedUpdate() override { Write("FixedUpdate"); }
    void LateUpdate() override { Write("LateUpdate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }
    void OnApplicationFocus(bool focus) override { Write(focus ? "Focus(true)" : "Focus(false)"); }

private:
    void Write(const char* hook) { Journal().push_back(label + "." + hook); }
};

// Runs `work` once, in its next Update: what a component does in the middle of a frame.
class RunInUpdate : public Component {
public:
    std::function<void()> work;
    void Update() override {
        if (auto w = std::exchange(work, nullptr)) w();
    }
};

}  // namespace engine::testing
