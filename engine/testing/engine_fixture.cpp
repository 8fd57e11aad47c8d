/*
 * Builds an engine and a temporary folder around each test, and turns seconds into counts of 60
 * fps frames for the stepping helpers. The folder is made before the engine and removed after it
 * is destroyed.
 */
#include "engine/testing/engine_fixture.h"

#include <atomic>
#include <cmath>
#include <unistd.h>

#include "engine/core/random.h"

namespace engine::testing {

namespace {
std::string MakeTempDir() {
    static std::atomic<int> counter{0};
    const auto base = std::filesystem::temp_directory_path() /
                      ("oxydome-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    return base.string();
}
}  // namespace

EngineTest::EngineTest() : _dataDir(MakeTempDir()), _engine(std::make_unique<engine::Engine>()) {
    _engine->dataPath = _dataDir;
    Recorder::Journal().clear();
    // Every test draws the numbers a fresh process would, whatever ran before it in this one.
    engine::Random::SetSource(nullptr);
    engine::Random::InitState(0);
}

EngineTest::~EngineTest() {
    _engine.reset();
    // The error_code overload reports a failed removal instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_dataDir, ec);
}

void EngineTest::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) _engine->Step(dt);
}

void EngineTest::RunSeconds(float seconds) {
    // Rounds to the nearest frame: 0.33 s is 19.8, so 20 frames, where StepUntil cuts the same
    // time to 19.
    const int frames = static_cast<int>(std::lround(seconds * 60.0f));
    Step(frames);
}

bool EngineTest::StepUntil(const std::function<bool()>& done, float seconds) {
    const int frames = static_cast<int>(seconds * 60.0f);
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        Step();
    }
    // One more check, so a condition met by the last frame counts.
    return done();
}

std::vector<std::string>& Recorder::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

}  // namespace engine::testing
