#pragma once
// A folder of a test's own under the temporary folder (velmarsh-NAME-XXXXXX), made empty and
// removed again with everything in it when the test ends.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace engine {

class TempFolder {
public:
    explicit TempFolder(const std::string& name) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("velmarsh-" + name + "-XXXXXX")).string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
        _path = pattern;
    }
    ~TempFolder() {
        std::error_code error;
        std::filesystem::remove_all(_path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    // The path of name inside the folder.
    std::string operator/(const std::string& name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

}  // namespace engine
