/*
 * Builds the real programs on a live GL context, then feeds broken sources through
 * ShaderProgram::Build to pin down its error text. The fixture's shared window supplies the
 * context that the GL calls need.
 */
#include "desktop/shaders.h"

#include <gtest/gtest.h>

#include "desktop/programs.h"
#include "desktop/testing/window_fixture.h"

namespace desktop {
namespace {

using ShaderTest = testing::WindowTest;

TEST_F(ShaderTest, EveryProgramCompilesAndLinks) {
    for (const ShaderSource& s : AllShaders()) {
        std::string error;
        EXPECT_TRUE(ShaderProgram::Build(s, error).has_value()) << s.name << ": " << error;
        EXPECT_EQ(error, "") << s.name;
    }
    std::string error;
    EXPECT_TRUE(Programs::Build(error).has_value()) << error;
}

// A driver's complaint reaches the player with the program and the stage it is about.
TEST_F(ShaderTest, AFaultNamesTheProgramAndStage) {
    const char* fine = MeshShader().fragment;
    // Each entry breaks one step and keeps the earlier ones valid, so Build gets exactly as far as
    // the message at the same index in the expected list.
    const ShaderSource broken[] = {
        {"sample", "#version 330 core\nvoid main() { gl_Position = undefinedThing; }\n", fine},
        {"sample", MeshShader().vertex, "#version 330 core\nout vec4 c; void main() { c = vec4(1) }\n"},
        // Compiles, but the stages disagree on what passes between them.
        {"sample", "#version 330 core\nout vec3 vOther; void main() { vOther = vec3(0); gl_Position = vec4(0); }\n",
         "#version 330 core\nin vec2 vOther; out vec4 c; void main() { c = vec4(vOther, 0, 1); }\n"},
    };
    const char* expected[] = {"the sample vertex shader does not compile: ", "the sample fragment shader does not compile: ",
                              "the sample shaders do not link: "};
    for (size_t i = 0; i < std::size(broken); ++i) {
        std::string error;
        EXPECT_FALSE(ShaderProgram::Build(broken[i], error).has_value()) << i;
        // rfind with position 0 can match at the start alone, which makes this a prefix test.
        EXPECT_EQ(error.rfind(expected[i], 0), 0u) << error;
        EXPECT_GT(error.size(), std::string(expected[i]).size()) << "the driver's log is missing: " << error;
    }
}

}  // namespace
}  // namespace desktop
