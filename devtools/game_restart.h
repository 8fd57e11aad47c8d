#pragma once

namespace engine {
class GameObject;
}

// Starts the game again from the boot scene with an empty preference store. Every object of the run
// goes first (their last writes land in the old store), then the store is wiped, then the boot scene
// opens: nothing of the old run can write a record back into the new one. What lives for the whole
// process stays: the SDK manager with its adapters (they start once per process), the consent
// question their start-up may be waiting on, and the developer tools.
class GameRestart {
public:
    static constexpr int kBootSceneIndex = 0;

    // False, with the reason logged, when the boot scene cannot be opened.
    static bool WipeAndRestart();

    // True for an object kept across the restart.
    static bool KeptForTheProcess(const engine::GameObject& root);
};
