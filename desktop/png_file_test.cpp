/*
 * Tests the PNG writer against the real file system, in the fixture's data folder. One test writes
 * a small picture and decodes it again to compare every byte; the other checks the two failure
 * paths, a folder that does not exist and a file that is abandoned before anything is written.
 */
#include "desktop/png_file.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>

#include "engine/testing/engine_fixture.h"

namespace desktop {
namespace {

using PngFileTest = engine::testing::EngineTest;
namespace fs = std::filesystem;

// Red follows the column and green the row, so a flipped, mirrored or channel-swapped picture
// would not compare equal. The steps of 40 stay within a byte up to index 6 (240).
PixelImage Checker(int w, int h) {
    PixelImage img{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 3))};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.rgb.data() + (y * w + x) * 3;
            p[0] = static_cast<uint8_t>(x * 40);
            p[1] = static_cast<uint8_t>(y * 40);
            p[2] = (x + y) % 2 ? 255 : 0;
        }
    return img;
}

TEST_F(PngFileTest, WritesRowsFromTheTopAsAReadablePng) {
    const std::string path = dataDir() + "/shot.png";
    std::string error;
    auto file = PngFile::Create(path, error);
    ASSERT_TRUE(file) << error;
    const PixelImage img = Checker(5, 3);
    ASSERT_TRUE(file->Write(img, error)) << error;
    EXPECT_FALSE(file->Write(img, error));  // once only
    // Destroying the object before reading also shows that a finished file survives the
    // destructor.
    file.reset();

    int w = 0, h = 0, n = 0;
    // The flip setting is global to the library, so it is set explicitly for a top-first read.
    stbi_set_flip_vertically_on_load(0);
    unsigned char* back = stbi_load(path.c_str(), &w, &h, &n, 3);
    ASSERT_NE(back, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    // 5 x 3 pixels of 3 bytes make the 45 compared here.
    EXPECT_EQ(std::vector<uint8_t>(back, back + 45), img.rgb);
    stbi_image_free(back);
}

TEST_F(PngFileTest, AnUnwritablePathFailsAtOnceAndAnUnwrittenFileIsRemoved) {
    std::string error;
    EXPECT_FALSE(PngFile::Create(dataDir() + "/no/such/folder/shot.png", error));
    // Only the start of the message is compared, because the rest is the system's own wording.
    EXPECT_NE(error.find("cannot write the screenshot " + dataDir() + "/no/such/folder/shot.png: "), std::string::npos)
        << error;

    const std::string path = dataDir() + "/never.png";
    {
        auto file = PngFile::Create(path, error);
        ASSERT_TRUE(file) << error;
        EXPECT_TRUE(fs::exists(path));
        EXPECT_FALSE(file->Write(PixelImage{}, error));  // nothing drawn: nothing written
    }
    // The inner scope has ended, so the destructor has already closed and removed the file.
    EXPECT_FALSE(fs::exists(path)) << "a screenshot that was never written must not be left empty";
}

}  // namespace
}  // namespace desktop
