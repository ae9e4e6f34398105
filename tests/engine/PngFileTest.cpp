#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "TempFolder.h"
#include "engine/render/PngFile.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// 2 x 2: red, green / blue, white (half transparent).
const std::vector<std::uint8_t> kSmall = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};

// A picture that does not compress to almost nothing.
std::vector<std::uint8_t> Noise(int side) {
    // Four bytes per pixel, so a side of 64 gives 16384 bytes. The generator starts from a fixed
    // value, so equal sides give equal pictures.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side * side * 4));
    std::uint32_t x = 12345;
    for (std::uint8_t& byte : rgba) {
        x = x * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat in short cycles,
        // which would compress well.
        byte = static_cast<std::uint8_t>(x >> 24);
    }
    return rgba;
}

class PngFileTest : public testing::Test {
protected:
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(_dir))
            names.push_back(entry.path().filename().string());
        return names;
    }

    TempFolder _temp{"png"};
    const fs::path& _dir = _temp.Path();
};

TEST_F(PngFileTest, WritesAndReadsBackRowsTopToBottom) {
    const std::string path = (_dir / "shot.png").string();
    std::string error;
    ASSERT_TRUE(WritePngFile(path, 2, 2, kSmall, error)) << error;
    // Replacing it goes through a temporary file that does not stay behind.
    ASSERT_TRUE(WritePngFile(path, 2, 2, kSmall, error)) << error;
    EXPECT_EQ(Entries(), std::vector<std::string>{"shot.png"});
    int w = 0, h = 0;
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(ReadPngFile(path, w, h, back, error)) << error;
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(back, kSmall);
}

TEST_F(PngFileTest, RefusesEmptyOrShortPictures) {
    std::string error;
    // 16 bytes are exactly enough for 2 x 2. The 3 x 3 call would need 36, so there it is the
    // buffer that is too short.
    const std::vector<std::uint8_t> four(16, 0);
    const std::string path = (_dir / "x.png").string();
    EXPECT_FALSE(WritePngFile(path, 0, 2, four, error));
    EXPECT_FALSE(WritePngFile(path, 2, -1, four, error));
    EXPECT_FALSE(WritePngFile(path, 3, 3, four, error));
    EXPECT_FALSE(WritePngFile("", 2, 2, four, error));
    EXPECT_TRUE(Entries().empty());
    int w, h;
    std::vector<std::uint8_t> back;
    EXPECT_FALSE(ReadPngFile("/nonexistent-folder/x.png", w, h, back, error));
}

// Pictures are read only from regular files of a plausible size: a named pipe with no writer used
// to hold the first frame that drew it for good, and a picture declaring a huge size was unpacked.
TEST_F(PngFileTest, APictureThatIsNoRegularFileOrTooLargeIsRefusedAndNeverWaitedOn) {
    ASSERT_EQ(mkfifo((_dir / "pipe.png").c_str(), 0600), 0);
    std::string error;
    // A valid picture of 5000 x 1 pixels: too wide to be one the game reads.
    const std::vector<std::uint8_t> wide(5000u * 4u, 200);
    ASSERT_TRUE(WritePngFile((_dir / "wide.png").string(), 5000, 1, wide, error)) << error;
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {(_dir / "pipe.png").string(), ": is a named pipe, not a regular file"},
        {"/dev/zero", ": is a character device, not a regular file"},
        {(_dir / "wide.png").string(), ": 5000x1 is larger than the 4096 pixels a side allowed"},
    };
    for (const auto& c : cases) {
        int w = 0, h = 0;
        std::vector<std::uint8_t> back;
        EXPECT_FALSE(ReadPngFile(c.path, w, h, back, error)) << c.path;
        EXPECT_EQ(error, "cannot read " + c.path + c.error);
        EXPECT_TRUE(back.empty());
    }
}

TEST_F(PngFileTest, FileThatCannotBeWrittenInFullIsAFailure) {
    const std::string cases[] = {
        "/dev/full",                            // every write fails: the disk is full
        "/nonexistent-folder/x.png",            // no such folder
        (_dir / "missing" / "x.png").string(),  // no such folder, beside one that exists
        _dir.string(),                          // a folder, not a file
        (_dir / "unread.png").string(),         // a named pipe that no program reads from
    };
    ASSERT_EQ(mkfifo((_dir / "unread.png").c_str(), 0600), 0);
    for (const std::string& path : cases) {
        std::string error;
        EXPECT_FALSE(WritePngFile(path, 2, 2, kSmall, error)) << path;
        EXPECT_EQ(error.rfind("cannot write " + path + ": ", 0), 0u) << error;
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"unread.png"});
}

TEST_F(PngFileTest, DevicesAndLinksAreWrittenWhereTheyPoint) {
    std::string error;
    // A device is written to, never renamed over.
    ASSERT_TRUE(WritePngFile("/dev/null", 2, 2, kSmall, error)) << error;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    const fs::path target = _dir / "shot.png";
    const fs::path link = _dir / "latest.png";
    // The target first holds a different picture, so finding kSmall in it later proves that the
    // second write went through the link.
    ASSERT_TRUE(WritePngFile(target.string(), 64, 64, Noise(64), error)) << error;
    // A relative link is resolved against the folder that holds it, not the working directory.
    fs::create_symlink("shot.png", link);
    ASSERT_TRUE(WritePngFile(link.string(), 2, 2, kSmall, error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    int w = 0, h = 0;
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(ReadPngFile(target.string(), w, h, back, error)) << error;
    EXPECT_EQ(back, kSmall);
    EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(PngFileTest, DiskFillingUpPartWayKeepsTheFileThatWasThere) {
    const std::string path = (_dir / "shot.png").string();
    std::string error;
    ASSERT_TRUE(WritePngFile(path, 2, 2, kSmall, error)) << error;
    // The small picture has 16 bytes of pixels and the noise 16384, so a limit 64 bytes above the
    // small file's size stops the large write part way.
    const std::uintmax_t smallSize = fs::file_size(path);
    {
        // Room for a little more than the small picture, not for the large one.
        FileSizeLimit limit(smallSize + 64);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(WritePngFile(path, 64, 64, Noise(64), error));
    }
    EXPECT_EQ(error.rfind("cannot write " + path + ": ", 0), 0u) << error;
    EXPECT_EQ(Entries(), std::vector<std::string>{"shot.png"});
    int w = 0, h = 0;
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(ReadPngFile(path, w, h, back, error)) << error;
    EXPECT_EQ(back, kSmall);
}

}  // namespace
