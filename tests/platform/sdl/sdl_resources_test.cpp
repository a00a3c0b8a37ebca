// The game's own asset folder read through SDL_RWops, as the Android build reads its APK.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/sdl/sdl_asset_files.hpp"
#include "platform/sdl/sdl_resources.hpp"

namespace {
// Built from a path fixed at compile time, so the tests find the assets from any working
// directory.
const std::filesystem::path kAssets = std::filesystem::path(FACEMATCH_SOURCE_DIR) / "assets";

// Reads the file without SDL, to have something independent to compare the streams with. Binary
// mode keeps every byte as it is on disk.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

TEST(SdlAssetFiles, StreamsGiveTheFilesBytesAndStayInsideTheRoot) {
    platform::SdlAssetFiles files(kAssets);
    for (const char* file : {"index.txt", "avatar/cat.png", "sounds/correct.wav"}) {
        auto in = files.Open(file);
        ASSERT_NE(in, nullptr) << file;
        std::string expected = ReadFile(kAssets / file);
        EXPECT_EQ(in->Size(), static_cast<int64_t>(expected.size())) << file;
        EXPECT_EQ(engine::ReadAll(*in), expected) << file;
    }
    EXPECT_EQ(files.Open("avatar/none.png"), nullptr);
    // This name climbs out of the root into the source folder, and must give null like a missing
    // file.
    EXPECT_EQ(files.Open("../CMakeLists.txt"), nullptr);
}

TEST(SdlResources, PicturesAndSoundsOfTheIndexDecode) {
    platform::SdlResources r(kAssets);
    auto avatars = r.LoadAllSprites("avatar");
    // Stops here on a wrong count, since front() and back() need a list that is not empty.
    ASSERT_EQ(avatars.size(), 16u);
    EXPECT_EQ(avatars.front()->name, "bear");
    EXPECT_EQ(avatars.back()->name, "rabbit");
    std::shared_ptr<SDL_Surface> cat = r.Surface("avatar/cat.png");
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->w, 256);
    EXPECT_EQ(cat->h, 256);
    // Compares pointers, not pixels: the second request must return the same surface.
    EXPECT_EQ(r.Surface("avatar/cat.png"), cat) << "decoded once";
    EXPECT_EQ(r.Surface("avatar/none.png"), nullptr);
    auto faces = r.LoadAllSprites("Game images/group6");
    ASSERT_EQ(faces.size(), 10u);
    // Faces come in number order. Sorted as plain text, face_6_10 would follow face_6_1 and sit at
    // index 1, not 9.
    EXPECT_EQ(faces[9]->path, "Game images/group6/face_6_10");
    auto countdown = r.LoadAudio("sounds/countdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_NEAR(countdown->seconds, 5.65f, 0.01f);
}
