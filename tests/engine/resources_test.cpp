// The asset index and the resource store that finds pictures, sounds and texts through it.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine/asset_index.hpp"
#include "engine/disk_asset_files.hpp"
#include "engine/file_resource_store.hpp"
#include "engine/testing/fixture.hpp"

using namespace engine;

namespace {
// Checks which asset paths are accepted, how index.txt is parsed, and how the resource store finds
// pictures, texts and sounds from a path without extension. The store tests write files and the
// index under the fixture's data folder first, then make a FileResourceStore on that root and
// query it. The small header builders give those files just enough content for a picture size or a
// sound length to be read. The last test checks the reading of a byte stream to its end, with a
// fake stream whose stated length can be wrong.
void Write(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are on disk before a
    // store or a stream reads them.
    std::ofstream(file, std::ios::binary) << bytes;
}

// The first 24 bytes of a PNG file of the given size: all that the store reads.
std::string PngHeader(uint32_t w, uint32_t h) {
    // The explicit length keeps the zero bytes: without it the string would end at the first one,
    // after 8 bytes. With it come the 8-byte signature, the 4-byte chunk length 13 and the 4
    // letters IHDR.
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Width first, then height, four bytes each with the highest byte first: 300 becomes 00 00 01
    // 2C. 16 + 8 gives the 24 bytes.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
    return s;
}

// A PCM WAV file of `dataBytes` bytes of sound at `byteRate` bytes a second.
std::string Wav(uint32_t byteRate, size_t dataBytes) {
    // All header fields but the RIFF mark and the byte rate stay zero, the data size among them,
    // so the length a test expects cannot come from that field.
    std::string s(44, '\0');
    std::memcpy(s.data(), "RIFF", 4);
    // The byte rate sits at offset 28, lowest byte first: 1000 is stored as E8 03 00 00.
    for (int i = 0; i < 4; ++i) s[28 + i] = static_cast<char>((byteRate >> (8 * i)) & 0xFF);
    return s + std::string(dataBytes, '\0');
}

// An asset folder in the fixture's data folder, with the index the test gives it.
struct AssetFolder {
    explicit AssetFolder(const std::filesystem::path& data) : root(data / "assets") {}
    // One byte is enough where a test asks only whether a file is found; sizes and lengths need a
    // real header.
    void Add(const std::string& file, std::string_view bytes = "x") { Write(root / file, bytes); }
    // Replaces the whole index, so one call must list all the files the test wants found.
    void Index(std::string_view text) { Write(root / "index.txt", text); }
    std::filesystem::path root;
};
}  // namespace

TEST(AssetPath, StaysInsideTheRoot) {
    struct Case {
        std::string_view file;
        bool ok;
    } cases[] = {
        {"avatar/cat.png", true}, {"Game images/group1/face_1_01.png", true},
        {"a..b/c", true},         {"", false},
        {"/etc/passwd", false},   {"../x", false},
        {"a/../../x", false},     {"a/..", false},
        {"C:/x", false},          {"a\\..\\x", false},
    };
    // The rule looks at path parts, not at dots as such: "a..b/c" passes because the dots are
    // inside a name, while "a/.." fails although it would lead no further than the root.
    for (const auto& c : cases) EXPECT_EQ(IsAssetPath(c.file), c.ok) << c.file;
}

TEST(AssetIndex, ListsFilesByFolderAndFindsTheFirstExtension) {
    // Ten lines, the last without a newline. Less the blank one, the two paths outside the root
    // and the second a/one.png, six remain.
    auto index = AssetIndex::Parse(
        "b/two.png\r\n\na/one.png\n../out.png\n/abs.png\na/one.png\na/one.jpg\n"
        "a/sub/deep.png\na/zz.txt\ntop.json");
    EXPECT_EQ(index.Size(), 6u) << "blank lines, repeats and paths that leave the root are skipped";
    EXPECT_TRUE(index.Contains("b/two.png")) << "a trailing \\r is not part of the name";
    EXPECT_FALSE(index.Contains("../out.png"));
    // Names come back without their folder and sorted, so one.jpg precedes one.png although the
    // index has them the other way round. Files in a/sub are not listed for a.
    EXPECT_EQ(index.FilesIn("a"), (std::vector<std::string>{"one.jpg", "one.png", "zz.txt"}));
    EXPECT_EQ(index.FilesIn("a/"), index.FilesIn("a"));
    EXPECT_EQ(index.FilesIn(""), (std::vector<std::string>{"top.json"}));
    EXPECT_EQ(index.FilesIn("a/sub"), (std::vector<std::string>{"deep.png"}));
    EXPECT_TRUE(index.FilesIn("c").empty());
    constexpr std::string_view pictures[] = {".png", ".jpg"};
    // The order of the extension list decides, not the sorted order of the files, which would give
    // one.jpg.
    EXPECT_EQ(index.FindWithExtension("a/one", pictures), "a/one.png");
    EXPECT_EQ(index.FindWithExtension("b/two", pictures), "b/two.png");
    EXPECT_EQ(index.FindWithExtension("a/zz", pictures), std::nullopt);
    // "a" is a folder here, and no a.png or a.jpg is listed.
    EXPECT_EQ(index.FindWithExtension("a", pictures), std::nullopt);
}

TEST(FileResources, WhatExistsComesFromTheIndex) {
    engine::testing::Fixture f;
    AssetFolder a(f.DataFolder());
    a.Add("pics/b.jpg");
    // This name tells the two sort orders apart. '-' comes before '.', so by full file name
    // a-2.png would precede a.png; without the extension "a" comes before "a-2".
    a.Add("pics/a-2.png", PngHeader(5, 7));
    a.Add("pics/a.png", PngHeader(300, 200));
    a.Add("pics/a.jpg");
    a.Add("pics/unlisted.png");  // on disk, but not in the index: an APK would not show it either
    a.Add("pics/sub/deep.png");
    a.Add("pics/notes.txt", "not a picture");
    a.Index("pics/b.jpg\npics/a-2.png\npics/a.png\npics/a.jpg\npics/sub/deep.png\npics/notes.txt\n");
    FileResourceStore r(a.root);

    auto all = r.LoadAllSprites("pics");
    // Six files are listed, three pictures result: a.png and a.jpg share one name, notes.txt has
    // no picture extension, and deep.png belongs to the subfolder.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->name, "a") << "sorted by name without the extension";
    EXPECT_EQ(all[1]->name, "a-2");
    EXPECT_EQ(all[2]->name, "b");
    EXPECT_EQ(all[0]->file, "pics/a.png") << ".png is preferred to .jpg";
    EXPECT_EQ(all[0]->width, 300);
    EXPECT_EQ(all[0]->height, 200);
    EXPECT_EQ(all[1]->path, "pics/a-2");
    // Compares pointers: loading by path gives the very object that the folder load returned.
    EXPECT_EQ(r.LoadSprite("pics/a"), all[0]) << "a picture is loaded once";
    EXPECT_EQ(r.LoadSprite("pics/unlisted"), nullptr);
    EXPECT_EQ(r.LoadAllSprites("pics/"), all);
    EXPECT_EQ(r.LoadAllSprites("pics/sub").size(), 1u);
    EXPECT_TRUE(r.LoadAllSprites("nothing").empty());
    // A picture that is not in the index and an empty folder are ordinary answers, not worth a log
    // line.
    EXPECT_TRUE(f.LogLines().empty());
}

TEST(FileResources, TextsAndSoundsByPreferredExtension) {
    engine::testing::Fixture f;
    AssetFolder a(f.DataFolder());
    a.Add("strings.json", "{\"a\":1}");
    a.Add("strings.txt", "plain");
    a.Add("only.txt", "plain");
    a.Add("sounds/tick.wav", Wav(1000, 500));
    // Longer than 44 bytes, so it is the content that gives it away and not a file too short for a
    // header.
    a.Add("sounds/odd.wav", "not a wav file, but long enough to hold a header of forty-four bytes");
    a.Index("strings.json\nstrings.txt\nonly.txt\nsounds/tick.wav\nsounds/odd.wav\nsounds/gone.wav\n");
    FileResourceStore r(a.root);

    // Both strings.json and strings.txt exist; .json is tried before .txt.
    EXPECT_EQ(r.LoadText("strings"), "{\"a\":1}");
    EXPECT_EQ(r.LoadText("only"), "plain");
    EXPECT_EQ(r.LoadText("missing"), std::nullopt);
    auto tick = r.LoadAudio("sounds/tick");
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->file, "sounds/tick.wav");
    // 500 bytes at 1000 bytes a second last half a second.
    EXPECT_FLOAT_EQ(tick->seconds, 0.5f);
    auto odd = r.LoadAudio("sounds/odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->seconds, 0.0f) << "no length is better than a wrong one";
    EXPECT_EQ(r.LoadAudio("sounds/gone"), nullptr) << "listed but not there: absent, not a crash";
}

TEST(FileResources, AFolderWithoutAnIndexHoldsNothingAndSaysSoOnce) {
    engine::testing::Fixture f;
    AssetFolder a(f.DataFolder());
    // The picture is really on disk, so the failed lookups below come from the missing index
    // alone.
    a.Add("pics/a.png", PngHeader(1, 1));
    FileResourceStore r(a.root);
    EXPECT_EQ(r.LoadSprite("pics/a"), nullptr);
    EXPECT_TRUE(r.LoadAllSprites("pics").empty());
    EXPECT_EQ(r.LoadText("pics/a"), std::nullopt);
    // Three lookups fail above, but the message is logged once.
    EXPECT_EQ(f.CountLogged("The asset folder has no readable index.txt: no picture, sound or text can be found"), 1);
}

TEST(ByteStreams, ReadAllTellsAShortReadFromTheEnd) {
    // A stream that says it is longer than what it gives, as a failing read would.
    class Short final : public ByteStream {
    public:
        size_t Read(void* out, size_t size) override {
            // Never gives more than is left, and returns 0 once the stream is used up.
            size_t n = std::min(size, left_);
            std::memset(out, 'z', n);
            left_ -= n;
            return n;
        }
        int64_t Size() override { return size_; }
        size_t left_ = 40000;
        int64_t size_ = 40001;
    } stream;
    // 40000 bytes arrive where 40001 were promised, so the result is nothing at all, not a
    // shortened text.
    EXPECT_EQ(ReadAll(stream), std::nullopt);
    stream.left_ = 40000;
    stream.size_ = 40000;
    EXPECT_EQ(ReadAll(stream), std::string(40000, 'z'));
    stream.left_ = 3;
    stream.size_ = -1;  // a length the platform cannot tell: read to the end
    EXPECT_EQ(ReadAll(stream), "zzz");

    engine::testing::Fixture f;
    Write(f.DataFolder() / "secret.txt", "no");
    DiskAssetFiles files(f.DataFolder() / "assets");
    EXPECT_EQ(files.Open("../secret.txt"), nullptr);
    EXPECT_EQ(files.Open("missing.txt"), nullptr);
}
