#pragma once

#include "framework/input/a_input_provider.h"

namespace Brindle::InputManagers {

// Polls the primary pointer (mouse button 0; on a touch screen the first finger) once a frame.
class ClassicInputProvider : public AInputProvider {
public:
    static void Describe(engine::Settings<ClassicInputProvider>& s) { s.Inherit<AInputProvider>(); }

    void Update() override;

    // Only the frame in which a touch begins can count as over the interface.
    static bool IsFingerOverUI();
};

}  // namespace Brindle::InputManagers
