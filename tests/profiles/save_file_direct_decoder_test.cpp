// The one-pass decoder of the usual layout: it reads what the general decoder reads, the same
// way, and leaves to it every file it is not sure of, damaged ones included.
#include "profiles/save_file_direct_decoder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <span>

#include "canonical_store.hpp"
#include "map_document.hpp"
#include "nrbf/writer.hpp"
#include "profiles/save_file_codec.hpp"

namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::TypeInfo;
using profiles::PlayerRecords;
using profiles::SaveFileCodec;
using profiles::SaveFileDirectDecoder;
using profiles_testing::CanonicalStore;
using Profiles = std::vector<SaveFileCodec::Profile>;

std::vector<uint8_t> Fixture(const std::string& name) {
    std::ifstream in(std::string(FACEMATCH_SOURCE_DIR) + "/tests/nrbf/data/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<uint8_t> Encode(const Profiles& profiles) { return SaveFileCodec::Encode(profiles_testing::Entries(profiles)); }

PlayerRecords Game(int n, const std::string& face) {
    return PlayerRecords("12/0" + std::to_string(1 + n % 9) + "/2026 09:3" + std::to_string(n % 10) + ":00", face, n, 10 - n,
                         std::vector<float>{1.5f, 0.25f * static_cast<float>(n)}, std::vector<bool>{true, n % 2 == 0},
                         std::vector<std::string>{face, "face_2_0" + std::to_string(n % 3), face});
}

// Two players with games, one without any, one with an empty list, and every field that may be
// null left null somewhere; names outside ASCII and bytes that are not UTF-8 at all.
Profiles MixedStore() {
    Profiles store;
    store.push_back(
        {3, {"Somchai สมชาย", "avatar_1.png", std::vector<PlayerRecords>{Game(1, "face_1_01"), Game(2, "face_1_02")}}});
    store.push_back({-7, {std::nullopt, std::nullopt, std::nullopt}});
    store.push_back({12, {"", "", std::vector<PlayerRecords>{}}});
    PlayerRecords odd(std::nullopt, std::nullopt, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                      std::vector<float>{std::nanf(""), -0.0f, std::numeric_limits<float>::infinity()}, std::nullopt,
                      PlayerRecords::Names{"face_1_01", std::nullopt, ""});
    PlayerRecords bare("01/01/2026 00:00:00", "x", 0, 0, std::nullopt, std::vector<bool>{}, std::nullopt);
    store.push_back({std::numeric_limits<int32_t>::max(),
                     {"bad \xff\xfe bytes", "a\"b", std::vector<PlayerRecords>{odd, bare, Game(3, "face_1_01")}}});
    return store;
}

// What the general decoder makes of the bytes: its store's lines, or nothing when it refuses
// them or leaves something out.
std::optional<std::string> General(std::span<const uint8_t> bytes) {
    std::vector<std::string> unread;
    const auto profiles = SaveFileCodec::DecodeGeneral(bytes, nullptr, &unread);
    if (!profiles || !unread.empty()) return std::nullopt;
    return CanonicalStore(*profiles);
}

TEST(SaveFileDirectDecoder, ReadsOurFilesAndDotNetsAsTheGeneralDecoderDoes) {
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> files{
        {"a store of every kind of field", Encode(MixedStore())},
        {"one player, one game", Encode({{1, {"p", "a", std::vector<PlayerRecords>{Game(4, "face_6_10")}}}})},
        {"written by .NET's formatter", Fixture("mono_store.bin")},
    };
    for (const auto& [name, bytes] : files) {
        const auto direct = SaveFileDirectDecoder::Decode(bytes);
        ASSERT_TRUE(direct) << name;
        const auto general = General(bytes);
        ASSERT_TRUE(general) << name;
        EXPECT_EQ(CanonicalStore(*direct), *general) << name;
    }
    // Face names stay shared: one text for every round that showed the face.
    const auto direct = SaveFileDirectDecoder::Decode(Encode(MixedStore()));
    const auto& games = *(*direct)[0].profile.list_records;
    EXPECT_EQ(&*(*games[0].imgUsed)[0], &*(*games[0].imgUsed)[2]);
}

// Many players and games, of the usual ten rounds and of more (past what a record keeps
// inline), with nulls among the lists and the names.
Profiles BigStore() {
    Profiles store;
    for (int p = 0; p < 40; ++p) {
        std::vector<PlayerRecords> games;
        for (int n = 0; n < 250; ++n) {
            const std::size_t rounds = n % 25 == 0 ? 13 : n % 50 == 1 ? 0 : 10;
            std::vector<float> times(rounds);
            std::vector<bool> answers(rounds);
            PlayerRecords::Names faces;
            for (std::size_t r = 0; r < rounds; ++r) {
                times[r] = 0.5f + static_cast<float>((p * 7 + n * 3 + static_cast<int>(r)) % 40) / 8.0f;
                answers[r] = (n + static_cast<int>(r)) % 3 != 0;
                if ((n + static_cast<int>(r)) % 37 == 0) {
                    faces.push_back(std::nullopt);
                } else {
                    faces.push_back("face_" + std::to_string(1 + n % 6) + "_0" + std::to_string(r % 10));
                }
            }
            PlayerRecords game("03/" + std::to_string(10 + n % 18) + "/2026 1" + std::to_string(n % 10) + ":00:00",
                               "face_" + std::to_string(1 + n % 6) + "_01", n % 11, 10 - n % 11, times, answers, faces);
            if (n % 97 == 5) game.timeSpent.reset();
            if (n % 89 == 6) game.correctAnswer.reset();
            if (n % 83 == 7) game.imgUsed.reset();
            if (n % 79 == 8) game.imgInit.reset();
            if (n % 73 == 9) game.date.reset();
            if (n % 71 == 10) game.date = "a date another program wrote, too long to keep inline";
            games.push_back(std::move(game));
        }
        store.push_back({p + 1, {"player " + std::to_string(p), "avatar_" + std::to_string(p % 16), std::move(games)}});
    }
    return store;
}

// Read back, a big store is the store that was written, and written again, the very same bytes.
TEST(SaveFileDirectDecoder, ABigStoreReadsBackAsWrittenAndWritesTheSameBytes) {
    const Profiles store = BigStore();
    const auto bytes = Encode(store);
    const auto direct = SaveFileDirectDecoder::Decode(bytes);
    ASSERT_TRUE(direct) << "the usual layout is read in one pass";
    ASSERT_EQ(direct->size(), store.size());
    for (std::size_t p = 0; p < store.size(); ++p) {
        EXPECT_EQ((*direct)[p].id, store[p].id);
        EXPECT_EQ((*direct)[p].profile.name, store[p].profile.name);
        ASSERT_TRUE((*direct)[p].profile.list_records);
        EXPECT_TRUE(*(*direct)[p].profile.list_records == *store[p].profile.list_records) << "player " << p;
    }
    EXPECT_EQ(CanonicalStore(*direct), CanonicalStore(store));
    EXPECT_EQ(Encode(*direct), bytes);
}

TEST(SaveFileDirectDecoder, LeavesEmptyMapsAndForeignFilesToTheGeneralDecoder) {
    for (const char* fixture : {"mono_empty_store.bin", "mono_zoo.bin"}) {
        EXPECT_FALSE(SaveFileDirectDecoder::Decode(Fixture(fixture))) << fixture;
    }
    EXPECT_FALSE(SaveFileDirectDecoder::Decode(Encode({})));
}

// Every byte of a small file changed to a few values, and every shorter prefix: whatever the
// direct decoder accepts, the general one accepts too, hiding nothing, with the same store.
TEST(SaveFileDirectDecoder, NeverAcceptsADamagedFileTheGeneralDecoderReadsOtherwise) {
    const auto good = Encode(MixedStore());
    std::size_t accepted = 0;
    const auto check = [&](std::span<const uint8_t> bytes, const std::string& what) {
        const auto direct = SaveFileDirectDecoder::Decode(bytes);
        if (!direct) return;
        ++accepted;
        const auto general = General(bytes);
        ASSERT_TRUE(general) << what;
        ASSERT_EQ(CanonicalStore(*direct), *general) << what;
    };
    for (std::size_t n = 0; n < good.size(); ++n) check(std::span(good).first(n), "the first " + std::to_string(n) + " bytes");
    for (std::size_t i = 0; i < good.size(); ++i) {
        for (const uint8_t value : {uint8_t{0}, uint8_t{1}, uint8_t{0x7F}, uint8_t{0x80}, uint8_t{0xFF},
                                    static_cast<uint8_t>(good[i] ^ 1), static_cast<uint8_t>(good[i] + 1)}) {
            if (value == good[i]) continue;
            auto bytes = good;
            bytes[i] = value;
            check(bytes, "byte " + std::to_string(i) + " set to " + std::to_string(value));
        }
    }
    // Changes inside texts, counts and times keep a readable file: the comparison above was made.
    EXPECT_GT(accepted, good.size());
}

// One array of a million times, referred to by every one of 200,000 records: copied for each,
// it would fill terabytes. The direct decoder stops as the general one does.
// Every record of the file refers to one array, big or of four values: one of the record's
// three arrays, written before the records (no record awaits it) or after them (the first
// record awaits it).
std::vector<uint8_t> OneArraySharedByEveryRecord(int slot, bool before, bool big) {
    const std::string corlib = "mscorlib, Version=4.0.0.0";
    const std::string player_arg = "[PlayerData, L]";
    const std::string pair = "System.Collections.Generic.KeyValuePair`2[[System.Int32, " + corlib + "]," + player_arg + "]";
    const std::string list = "System.Collections.Generic.List`1[[PlayerRecords, L]]";
    const std::vector<int32_t> lib{2};
    nrbf::Writer w;
    w.Header(1);
    w.Library(2, "L");
    w.Class(1,
            {"System.Collections.Generic.Dictionary`2[[System.Int32, " + corlib + "]," + player_arg + "]",
             -1,
             {"Version", "HashSize", "KeyValuePairs"},
             {TypeInfo::Primitive(PrimitiveType::Int32), TypeInfo::Primitive(PrimitiveType::Int32),
              TypeInfo::SystemClass(pair + "[]")},
             true},
            lib);
    w.Int32(1);
    w.Int32(3);
    w.Reference(3);
    w.ClassArray(3, 1, BinaryType::SystemClass, pair, 0);
    w.Class(-4,
            {pair, -1, {"key", "value"}, {TypeInfo::Primitive(PrimitiveType::Int32), TypeInfo::Class("PlayerData", 0)}, true},
            lib);
    w.Int32(1);
    w.Reference(5);
    w.Class(5,
            {"PlayerData",
             0,
             {"name", "avatarName", "list_records"},
             {TypeInfo::Of(BinaryType::String), TypeInfo::Of(BinaryType::String), TypeInfo::SystemClass(list)},
             true},
            lib);
    w.Null();
    w.Null();
    w.Reference(6);
    w.Class(6,
            {list,
             -1,
             {"_items", "_size"},
             {TypeInfo::Class("PlayerRecords[]", 0), TypeInfo::Primitive(PrimitiveType::Int32)},
             true},
            lib);
    const int32_t records = 200000;
    w.Reference(7);
    w.Int32(records);
    w.ClassArray(7, records, BinaryType::Class, "PlayerRecords", 2);
    for (int32_t i = 0; i < records; ++i) w.Reference(100 + i);
    const auto array = [&] {
        if (slot == 0) {
            w.Singles(50, std::vector<float>(big ? 1 << 20 : 4, 1.0f));
        } else if (slot == 1) {
            const std::size_t n = big ? std::size_t{1} << 22 : 4;
            const std::unique_ptr<bool[]> values(new bool[n]);
            std::fill_n(values.get(), n, true);
            w.Booleans(50, std::span<const bool>(values.get(), n));
        } else {
            const int32_t names = big ? 1 << 16 : 4;
            w.StringArray(50, names);
            w.String(51, "face_1_01");
            for (int32_t i = 1; i < names; ++i) w.Reference(51);
        }
    };
    if (before) array();
    const nrbf::ClassInfo record = profiles_testing::TypedRecordClass();
    for (int32_t i = 0; i < records; ++i) {
        if (i == 0) {
            w.Class(100, record, lib);
        } else {
            w.ClassWithId(100 + i, 100);
        }
        w.Null();
        w.Null();
        w.Int32(0);
        w.Int32(0);
        for (int s = 0; s < 3; ++s) {
            if (s == slot) {
                w.Reference(50);
            } else {
                w.Null();
            }
        }
    }
    if (!before) array();
    w.MessageEnd();
    return w.Take();
}

TEST(SaveFileDirectDecoder, AnArraySharedBeyondReasonIsLeftToTheGeneralDecodersRefusal) {
    const char* const slots[] = {"timeSpent", "correctAnswer", "imgUsed"};
    for (int slot = 0; slot < 3; ++slot) {
        for (const bool before : {false, true}) {
            const std::string what = std::string(slots[slot]) + (before ? ", written before the records" : ", after them");
            // The same file with a small array is in the usual layout: the direct decoder reads it.
            EXPECT_TRUE(SaveFileDirectDecoder::Decode(OneArraySharedByEveryRecord(slot, before, false))) << what;
            const auto bytes = OneArraySharedByEveryRecord(slot, before, true);
            EXPECT_FALSE(SaveFileDirectDecoder::Decode(bytes)) << what;
            std::string error;
            EXPECT_FALSE(SaveFileCodec::Decode(bytes, &error)) << what;
            EXPECT_NE(error.find("refers to its objects more often than a store could"), std::string::npos)
                << what << ": " << error;
        }
    }
}

// Hands the input over in pieces of `piece` bytes at most, and none after `stop` bytes.
SaveFileDirectDecoder::Pull Pieces(std::span<const uint8_t> bytes, std::size_t piece, std::size_t stop) {
    return [bytes, piece, stop, at = std::size_t{0}](uint8_t* into, std::size_t n) mutable {
        const std::size_t give = std::min({n, piece, std::min(stop, bytes.size()) - std::min(at, stop)});
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), give, into);
        at += give;
        return give;
    };
}

// Read in pieces of any size, every file is what it is read whole: texts and arrays that cross
// from one piece to the next, a name and an array longer than the decoder's buffer, arrays met
// before the record they belong to (.NET's file).
TEST(SaveFileDirectDecoder, AFileReadInPiecesIsTheFileReadWhole) {
    Profiles big = BigStore();
    PlayerRecords marathon = Game(5, "face_3_03");
    marathon.timeSpent = std::vector<float>(300'000, 2.5f);
    marathon.correctAnswer = std::vector<bool>(900'000, true);
    big.push_back({99, {std::string(700'000, 'n'), "avatar_1.png", std::vector<PlayerRecords>{marathon, Game(6, "x")}}});
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> files{
        {"a store of every kind of field", Encode(MixedStore())},
        {"written by .NET's formatter", Fixture("mono_store.bin")},
        {"a big store with long texts and arrays", Encode(big)},
    };
    for (const auto& [name, bytes] : files) {
        const auto whole = SaveFileDirectDecoder::Decode(bytes);
        ASSERT_TRUE(whole) << name;
        const std::string expected = CanonicalStore(*whole);
        for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, bytes.size()}) {
            if (piece == 1 && bytes.size() > 100'000) continue;
            const auto read = SaveFileDirectDecoder::Decode(bytes.size(), Pieces(bytes, piece, bytes.size()));
            ASSERT_TRUE(read) << name << " in pieces of " << piece;
            EXPECT_EQ(CanonicalStore(*read), expected) << name << " in pieces of " << piece;
        }
    }
}

// A file that ends before the size it had when it was opened, anywhere (it changed while it
// was read), is refused, never read beyond; so is a reader that hands over more than asked.
TEST(SaveFileDirectDecoder, AFileShorterThanItsSizeIsRefused) {
    const auto bytes = Encode(MixedStore());
    for (const std::size_t stop : {std::size_t{0}, std::size_t{1}, std::size_t{17}, bytes.size() / 2, bytes.size() - 1}) {
        EXPECT_FALSE(SaveFileDirectDecoder::Decode(bytes.size(), Pieces(bytes, 5, stop))) << "ends after " << stop;
    }
    const auto too_much = [&](uint8_t* into, std::size_t n) {
        std::copy_n(bytes.begin(), std::min(n, bytes.size()), into);
        return n + 1;
    };
    EXPECT_FALSE(SaveFileDirectDecoder::Decode(bytes.size(), too_much));
}

}  // namespace
