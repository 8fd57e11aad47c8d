#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "desktop/render_target.h"
#include "desktop/window.h"
#include "engine/core/color.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/engine_fixture.h"

namespace desktop::testing {

// A headless engine per test and one hidden window for the whole test program (made with SDL's
// off-screen driver when there is no display), so each test draws real frames and reads them back.
class WindowTest : public engine::testing::EngineTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    Window& window() { return *Shared(); }
    // Draws the current engine into a picture of the window's size.
    PixelImage Capture();

    // Scene helpers.
    static engine::Camera* MakeCamera(engine::Vector3 position, engine::Vector3 euler, engine::Color background);
    static engine::MeshRenderer* MakeMesh(const std::string& name, engine::PrimitiveMesh mesh, engine::Vector3 position,
                                          engine::Vector3 scale, engine::Color color, const std::string& shader = "Unlit");

private:
    static std::unique_ptr<Window>& Shared();
    static std::string& OpenError();
};

// The colour of the pixel at screen point (x to the right, y up from the bottom row), 0 to 255.
engine::Color32 PixelAt(const PixelImage& image, int x, int yUp);
engine::Color32 PixelAt(const PixelImage& image, engine::Vector2 screenPoint);
// `top` with `alpha` over `below`, in bytes.
engine::Color32 Over(engine::Color top, float alpha, engine::Color32 below);
engine::Color32 ToBytes(engine::Color c);
// Largest difference of the three colour channels.
int ColorDistance(engine::Color32 a, engine::Color32 b);
// Passes when every colour channel is within `tolerance`; the message shows both colours.
::testing::AssertionResult ColorNear(engine::Color32 got, engine::Color32 want, int tolerance);
std::string Describe(engine::Color32 c);

}  // namespace desktop::testing
