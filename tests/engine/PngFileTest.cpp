#include <gtest/gtest.h>

#include <cstdio>

#include "engine/render/PngFile.h"

using namespace engine;

TEST(PngFile, WritesAndReadsBackRowsTopToBottom) {
    const std::string path = testing::TempDir() + "velmarsh-png-test.png";
    // 2 x 2: red, green / blue, white (half transparent).
    const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    std::string error;
    ASSERT_TRUE(WritePngFile(path, 2, 2, rgba, error)) << error;
    int w = 0, h = 0;
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(ReadPngFile(path, w, h, back, error)) << error;
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(back, rgba);
    std::remove(path.c_str());
}

TEST(PngFile, RefusesEmptyOrShortPicturesAndBadPaths) {
    std::string error;
    const std::vector<std::uint8_t> four(16, 0);
    EXPECT_FALSE(WritePngFile(testing::TempDir() + "x.png", 0, 2, four, error));
    EXPECT_FALSE(WritePngFile(testing::TempDir() + "x.png", 2, -1, four, error));
    EXPECT_FALSE(WritePngFile(testing::TempDir() + "x.png", 3, 3, four, error));
    EXPECT_FALSE(WritePngFile("/nonexistent-folder/x.png", 2, 2, four, error));
    EXPECT_FALSE(error.empty());
    int w, h;
    std::vector<std::uint8_t> back;
    EXPECT_FALSE(ReadPngFile("/nonexistent-folder/x.png", w, h, back, error));
}
