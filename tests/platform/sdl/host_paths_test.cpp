// The data folder on a phone is a subfolder that no asset path can name.
#include "platform/sdl/host_paths.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

TEST(HostPaths, APhonesDataIsInASubfolderNoAssetPathBeginsWith) {
    // SDL_GetPrefPath's answer on a phone is the app's own folder, where relative asset paths are looked up first.
    const std::filesystem::path pref = "/data/user/0/org.example.facematch/files/";
    const std::filesystem::path data = platform::PackageDataFolder(pref);
    EXPECT_EQ(data.parent_path(), pref.parent_path());
    EXPECT_EQ(data.filename().string(), platform::kPackageDataFolder);
    std::ifstream index(std::string(FACEMATCH_SOURCE_DIR) + "/assets/index.txt");
    ASSERT_TRUE(index);
    int assets = 0;
    for (std::string line; std::getline(index, line); ++assets) {
        EXPECT_NE(line.substr(0, line.find('/')), platform::kPackageDataFolder) << line;
    }
    EXPECT_GT(assets, 0);
}

}  // namespace
