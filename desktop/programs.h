#pragma once

#include <optional>
#include <string>

#include "desktop/shader_program.h"

namespace desktop {

// Every program the window draws with, built together when the context is made.
struct Programs {
    ShaderProgram mesh;
    ShaderProgram fog;
    ShaderProgram batch;

    // Empty, with the program and the driver's message in `error`, when one does not build.
    static std::optional<Programs> Build(std::string& error);
};

}  // namespace desktop
