#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The clocks of the frame loop. Game code reads them through Time; the engine writes them.
struct TimeState {
    float deltaTime = 0.0f;          // scaled frame time
    float unscaledDeltaTime = 0.0f;  // frame time before the time scale
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.1f;
    float timeScale = 1.0f;
    double time = 0.0;           // scaled time at the start of this frame
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double realtimeSinceStartup = 0.0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    // Inside a fixed step this is the fixed step, as physics code expects.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float smoothDeltaTime() { return deltaTime(); }
    static float time();
    static float unscaledTime();
    static float fixedTime();
    static float realtimeSinceStartup();
    static double timeAsDouble();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int frameCount();
    static float maximumDeltaTime();
};

// Application-wide settings the platform honours (the window paces frames by them).
class Application {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool isFocused();
    // Asks the frame loop to stop after this frame.
    static void Quit();
    static bool quitRequested();
    // The user's data folder for this game.
    static const std::string& persistentDataPath();
};

class QualitySettings {
public:
    static int vSyncCount();
    static void SetVSyncCount(int count);
};

}  // namespace engine
