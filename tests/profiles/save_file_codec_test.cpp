// The save-file codec: Mono's files, round trips, the map's members by name, and broken files.
#include "profiles/save_file_codec.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "canonical_store.hpp"
#include "map_document.hpp"
#include "nrbf/document_writer.hpp"
#include "nrbf/reader.hpp"
#include "nrbf/writer.hpp"

namespace {

using nrbf::BinaryType;
using nrbf::Document;
using nrbf::PrimitiveType;
using nrbf::TypeInfo;
using nrbf::Value;
using profiles_testing::CanonicalStore;
using profiles_testing::Entries;
using Profiles = std::vector<profiles::SaveFileCodec::Profile>;

// Reads the whole file into memory. A file that can't be opened gives an empty vector and no
// failure here, so a missing fixture first shows up as a decode error in the test that asked for
// it.
std::vector<uint8_t> Fixture(const std::string& name) {
    std::ifstream in(std::string(FACEMATCH_SOURCE_DIR) + "/tests/nrbf/data/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<uint8_t> Encode(const Profiles& profiles) {
    const auto entries = Entries(profiles);
    return profiles::SaveFileCodec::Encode(entries);
}

// For bytes that should load. A refusal is recorded with its reason but doesn't stop the test: the
// caller gets an empty store, so a test that goes on to index the result has to assert its size
// first.
Profiles Decode(std::span<const uint8_t> bytes) {
    std::string error;
    auto profiles = profiles::SaveFileCodec::Decode(bytes, &error);
    EXPECT_TRUE(profiles) << error;
    return profiles.value_or(Profiles{});
}

// The counterpart of Decode for bytes that should be refused. If they load after all, that is
// recorded as a failure, and the caller's check of the returned text still runs.
std::string DecodeError(std::span<const uint8_t> bytes) {
    std::string error;
    EXPECT_FALSE(profiles::SaveFileCodec::Decode(bytes, &error));
    return error;
}

// Builds a record from n alone, so equal n gives equal records. Record(6) has the date 03/07/2024,
// imgInit "face_6", counts 6 and 14, twenty times of 7.5, twenty true answers and twenty names
// "face_2". The n % 9 keeps the day to one digit after the 0, and n % 4 limits the round names to
// four, so texts repeat across records.
profiles::PlayerRecords Record(int n) {
    return profiles::PlayerRecords("03/0" + std::to_string(1 + n % 9) + "/2024 10:00:00", "face_" + std::to_string(n), n,
                                   20 - n, std::vector<float>(20, 1.25f * static_cast<float>(n)),
                                   std::vector<bool>(20, n % 2 == 0),
                                   std::vector<std::string>(20, "face_" + std::to_string(n % 4)));
}

TEST(SaveFileCodecMono, MonoStoreLoadsWithEveryFieldAndTheSequence) {
    const Profiles profiles = Decode(Fixture("mono_store.bin"));
    // Fatal, because the lines below index both profiles.
    ASSERT_EQ(profiles.size(), 2u);
    EXPECT_EQ(profiles[0].id, 3);  // the file's sequence, not id order
    EXPECT_EQ(profiles[1].id, 1);
    const profiles::SavedProfile& bob = profiles[0].profile;
    EXPECT_EQ(bob.name, "bob");
    EXPECT_EQ(bob.avatarName, "cat");
    ASSERT_TRUE(bob.list_records);
    ASSERT_EQ(bob.list_records->size(), 2u);  // _size 2 of an _items array of 4
    const profiles::PlayerRecords expected("03/02/2024 10:00:00", "f1", 1, 1, std::vector<float>{1.5f, 2.0f},
                                           std::vector<bool>{true, false}, std::vector<std::string>{"a", "b"});
    EXPECT_EQ((*bob.list_records)[0], expected);
    EXPECT_EQ((*bob.list_records)[1], expected);  // one object in the file, referenced twice
    EXPECT_EQ(profiles[1].profile.name, "x");
    EXPECT_EQ(profiles[1].profile.avatarName, std::nullopt);
    // An empty list is a value of its own: this comparison would fail if the list came back as
    // null, as avatarName does just above.
    EXPECT_EQ(profiles[1].profile.list_records, std::vector<profiles::PlayerRecords>{});

    EXPECT_EQ(Decode(Fixture("mono_empty_store.bin")).size(), 0u);
}

TEST(SaveFileCodecRoundTrip, EveryFieldNullsAndOddFloatsSurvive) {
    Profiles profiles(4);
    profiles[0] = {7, {"สมชาย 😀", "แมว", std::vector<profiles::PlayerRecords>{Record(1), Record(2), Record(1)}}};
    // All three members null here and all three empty in the next profile: the pair shows that
    // null and empty don't turn into each other on the way through the file.
    profiles[1] = {2, {std::nullopt, std::nullopt, std::nullopt}};
    profiles[2] = {-5, {"", "", std::vector<profiles::PlayerRecords>{}}};
    // Extreme counts, null texts and arrays, and floats that ordinary comparison can't check: NaN
    // is unequal to itself and -0.0f equals 0.0f. The bit_cast value is a negative quiet NaN whose
    // lowest payload bit is set, so a codec that replaced it with a standard NaN would be caught.
    profiles::PlayerRecords odd(
        std::nullopt, std::nullopt, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
        std::vector<float>{std::numeric_limits<float>::quiet_NaN(), -0.0f, std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::denorm_min(), std::bit_cast<float>(0xFFC00001u)},
        std::nullopt, profiles::PlayerRecords::Names{"", std::nullopt, "x", std::nullopt});
    // Zero-length arrays, against the null correctAnswer of the record above.
    profiles::PlayerRecords empty_arrays("d", "i", 0, 0, std::vector<float>{}, std::vector<bool>{},
                                         std::vector<std::string>{});
    profiles[3] = {2147483647, {"max", "a\"b\\c\n", std::vector<profiles::PlayerRecords>{odd, empty_arrays}}};

    const auto bytes = Encode(profiles);
    const Profiles back = Decode(bytes);
    EXPECT_EQ(CanonicalStore(back), CanonicalStore(profiles));  // bit for bit, NaN payloads included
    // Encoding the decoded store must give the same bytes, so loading and saving without a change
    // leaves the file as it was.
    EXPECT_EQ(Encode(back), bytes);
}

// Record(3) uses "face_3" for imgInit and, since 3 % 4 is 3, for all twenty rounds. Fifty such
// records name it 50 * 21 = 1050 times, yet the bytes may hold the text only once.
TEST(SaveFileCodecRoundTrip, EqualTextsAreRecordedOnce) {
    Profiles profiles{{1, {"same", "same", std::vector<profiles::PlayerRecords>(50, Record(3))}}};
    const auto bytes = Encode(profiles);
    std::size_t occurrences = 0;
    const std::string needle = "face_3";
    // Adding the needle's size to i, rather than subtracting it from the unsigned file size, keeps
    // the bound right even for a file shorter than the needle.
    for (std::size_t i = 0; i + needle.size() <= bytes.size(); ++i) {
        occurrences += std::equal(needle.begin(), needle.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i));
    }
    EXPECT_EQ(occurrences, 1u);
    const Profiles back = Decode(bytes);
    EXPECT_EQ(CanonicalStore(back), CanonicalStore(profiles));

    // Read back, every round naming that face holds the one text, not a copy of it each.
    const auto& records = *back[0].profile.list_records;
    // Takes the address of the text inside the optional. Comparing the texts themselves would also
    // pass for separate copies; only equal addresses show that they are shared.
    const std::string* text = &*(*records[0].imgUsed)[0];
    for (const auto& record : records) {
        for (const auto& face : *record.imgUsed) EXPECT_EQ(&*face, text);
    }
}

TEST(SaveFileCodecRoundTrip, AStreamMadeInPiecesIsTheWholeStreamByteForByte) {
    Profiles profiles;
    // 30 players with 400 records each, 12,000 in all, drawn from only 20 different ones. That
    // makes the stream long enough to be split while many of its texts repeat across piece
    // boundaries.
    for (int p = 0; p < 30; ++p) {
        std::vector<profiles::PlayerRecords> records;
        for (int n = 0; n < 400; ++n) records.push_back(Record(n % 20));
        profiles.push_back({p + 1, {"player " + std::to_string(p), "cat", std::move(records)}});
    }
    // The store ends with a null list and then an empty one, so the end of the stream is also
    // covered for players without records.
    profiles.push_back({99, {"none", std::nullopt, std::nullopt}});
    profiles.push_back({100, {"empty", "dog", std::vector<profiles::PlayerRecords>{}}});
    // Three sizes: the big store, a store with no players, and one holding just the last player,
    // whose list is empty.
    for (const Profiles& store : {profiles, Profiles{}, Profiles{profiles.back()}}) {
        const auto whole = Encode(store);
        std::vector<uint8_t> joined;
        std::size_t pieces = 0;
        // Pieces are joined in the order they arrive, with nothing put between them, so a lost,
        // repeated or reordered piece would make the result differ from the whole stream.
        profiles::SaveFileCodec::Encode(Entries(store), [&](std::span<const uint8_t> piece) {
            joined.insert(joined.end(), piece.begin(), piece.end());
            ++pieces;
        });
        EXPECT_EQ(joined, whole);
        if (store.size() > 2) {
            // A stream smaller than this could rightly arrive in one piece, and the count below
            // would then prove nothing.
            ASSERT_GT(whole.size(), 2 * profiles::SaveFileCodec::kPiece);
            EXPECT_GT(pieces, 1u) << "a big store goes in pieces";
        }
    }
}

using profiles_testing::MapDocument;

TEST(SaveFileCodecByName, OtherLibraryMemberOrderAndUnrelatedMembersDoNotMatter) {
    // The document is built from the inside out: each call returns the id of the object it added,
    // which the next one wraps in a Value::Object to refer to it.
    MapDocument m;
    const uint32_t strings = m.doc.AddArray(m.doc.AddArrayInfo({nrbf::ArrayInfo::Form::SingleString, {}, {}, {}, {}}),
                                            std::vector{Value::Object(m.doc.AddString("f")), Value::Null()});
    const uint32_t record = m.Record(Value::Object(strings));
    // Two slots but a _size of 1, so the null in the second slot is spare room and not a null
    // record, which would be refused.
    const uint32_t list = m.List({Value::Object(record), Value::Null()}, 1);
    const uint32_t pairs = m.Pairs(
        {Value::Object(m.Pair(Value::Int32(4), Value::Object(m.Player("p", Value::Object(list)))))});
    // HashSize 3 stands over a single entry whose key is 4: a positive HashSize is neither a count
    // of the entries nor a limit on the ids.
    const Profiles profiles = Decode(m.Bytes(m.Map(Value::Int32(3), Value::Object(pairs), true)));
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0].id, 4);
    EXPECT_EQ(profiles[0].profile.name, "p");
    ASSERT_EQ(profiles[0].profile.list_records->size(), 1u);
    // A null among a record's face names stays null, as .NET keeps it.
    EXPECT_EQ((*profiles[0].profile.list_records)[0].imgUsed, (profiles::PlayerRecords::Names{"f", std::nullopt}));
}

TEST(SaveFileCodecByName, EntriesAndRecordsTheReaderSkipsAreLeftOutAsDotNetDoesAndNamed) {
    struct Case {
        const char* name;
        // Builds into the document it is given, because the ids it creates mean something only
        // there. The loop below hands each case a fresh one.
        std::function<std::vector<uint8_t>(MapDocument&)> file;
        std::size_t profiles;
        std::size_t records;  // of the first profile
        std::vector<std::string> unread;
    };
    const auto record = [](MapDocument& m) { return Value::Object(m.Record(Value::Null())); };
    const auto player = [](MapDocument& m, Value list) {
        return Value::Object(m.Pair(Value::Int32(1), Value::Object(m.Player("p", list))));
    };
    const std::vector<Case> cases{
        {"HashSize 0 over two entries",
         [&](MapDocument& m) {
             // Both entries have key 1, which is refused as a duplicate id when the pairs are
             // read. Here the load succeeds, because HashSize 0 means the entries are only counted
             // for the message.
             const Value list = Value::Object(m.List({}, 0));
             return m.Bytes(m.Map(Value::Int32(0), Value::Object(m.Pairs({player(m, list), player(m, list)}))));
         },
         0,
         0,
         {"the player map declares HashSize 0 but holds 2 entries, which are not read"}},
        {"records past _size",
         [&](MapDocument& m) {
             // _size 1 keeps the first record. Of the three slots after it, two hold records and
             // one is null, and the message counts only the two that hold something.
             const Value list = Value::Object(m.List({record(m), record(m), Value::Null(), record(m)}, 1));
             return m.Bytes(m.Map(Value::Int32(3), Value::Object(m.Pairs({player(m, list)}))));
         },
         1,
         1,
         {"player 1's list_records declares 1 record but holds 2 more past them, which are not read"}},
        {"nulls past _size hide nothing",
         [&](MapDocument& m) {
             const Value list = Value::Object(m.List({record(m), Value::Null(), Value::Null()}, 1));
             return m.Bytes(m.Map(Value::Int32(3), Value::Object(m.Pairs({player(m, list)}))));
         },
         1,
         1,
         {}},
    };
    for (const Case& c : cases) {
        MapDocument m;
        const auto bytes = c.file(m);
        std::string error;
        // Starts with an old entry to show that Decode replaces the caller's list instead of
        // adding to it. The last case, which expects an empty list, would otherwise still hold
        // "stale".
        std::vector<std::string> unread{"stale"};
        // What is skipped is reported through unread and is not an error: the load itself must
        // succeed in every case.
        const auto profiles = profiles::SaveFileCodec::Decode(bytes, &error, &unread);
        ASSERT_TRUE(profiles) << c.name << ": " << error;
        EXPECT_EQ(profiles->size(), c.profiles) << c.name;
        if (!profiles->empty()) {
            EXPECT_EQ((*profiles)[0].profile.list_records->size(), c.records) << c.name;
        }
        EXPECT_EQ(unread, c.unread) << c.name;
    }
    // Our own files hide nothing.
    std::vector<std::string> unread;
    // Also shows that a caller may pass null for the error text and still ask for the unread list.
    ASSERT_TRUE(profiles::SaveFileCodec::Decode(Fixture("mono_store.bin"), nullptr, &unread));
    EXPECT_TRUE(unread.empty());
}

TEST(SaveFileCodecByName, HashSizeZeroAndAnEmptyPairArrayAreBothAnEmptyMap) {
    MapDocument zero;
    // With HashSize 0 the KeyValuePairs member may be missing altogether, while under HashSize 3
    // its absence is refused.
    EXPECT_TRUE(Decode(zero.Bytes(zero.Map(Value::Int32(0), std::nullopt))).empty());
    MapDocument positive;
    EXPECT_TRUE(Decode(positive.Bytes(positive.Map(Value::Int32(17), Value::Object(positive.Pairs({}))))).empty());
    // "0 means an empty map": whatever array might follow is not read.
    MapDocument zero_with_pairs;
    // A null KeyValuePairs is refused under HashSize 3 as "not an array", so this passes only
    // because 0 is acted on before the member is looked at.
    EXPECT_TRUE(Decode(zero_with_pairs.Bytes(zero_with_pairs.Map(Value::Int32(0), Value::Null()))).empty());
}

TEST(SaveFileCodecErrors, BrokenMapsAreRefusedWithTheReason) {
    struct Case {
        const char* name;
        std::function<uint32_t(MapDocument&)> build;
        // Only a part of the expected error, looked up with find, so the wording around it may
        // change.
        const char* message;
    };
    const auto player = [](MapDocument& m) { return Value::Object(m.Player("p", Value::Null())); };
    // For the map's members, std::nullopt leaves the member out and Value::Null() writes it as
    // null. The two are refused with different reasons, "no KeyValuePairs" and "not an array".
    const std::vector<Case> cases = {
        {"no HashSize", [](MapDocument& m) { return m.Map(std::nullopt, std::nullopt); }, "not a map of player ids"},
        {"HashSize not an Int32", [](MapDocument& m) { return m.Map(Value::Boolean(true), std::nullopt); },
         "HashSize is not an Int32"},
        {"negative HashSize", [](MapDocument& m) { return m.Map(Value::Int32(-1), std::nullopt); }, "negative"},
        {"HashSize without pairs", [](MapDocument& m) { return m.Map(Value::Int32(3), std::nullopt); }, "no KeyValuePairs"},
        {"null pairs", [](MapDocument& m) { return m.Map(Value::Int32(3), Value::Null()); }, "not an array"},
        {"null entry", [](MapDocument& m) { return m.Map(Value::Int32(3), Value::Object(m.Pairs({Value::Null()}))); },
         "not a KeyValuePair"},
        {"duplicate id",
         [&](MapDocument& m) {
             // Each call to player adds a separate profile, so the key is the only thing the two
             // entries share.
             return m.Map(Value::Int32(3), Value::Object(m.Pairs({Value::Object(m.Pair(Value::Int32(1), player(m))),
                                                                  Value::Object(m.Pair(Value::Int32(1), player(m)))})));
         },
         "player id 1 appears twice"},
        {"null profile",
         [](MapDocument& m) {
             return m.Map(Value::Int32(3), Value::Object(m.Pairs({Value::Object(m.Pair(Value::Int32(2), Value::Null()))})));
         },
         "player 2 is null"},
        {"key not an Int32",
         [&](MapDocument& m) {
             // The value 1 would fit an Int32, but the key is refused for its type, not converted.
             return m.Map(Value::Int32(3),
                          Value::Object(m.Pairs({Value::Object(m.Pair(Value::Of(PrimitiveType::Int64, 1), player(m)))})));
         },
         "key is not an Int32"},
        {"size beyond the array",
         [](MapDocument& m) {
             // The only slot is null as well, yet the size is what gets reported: _size is checked
             // against the array before its records are read.
             const Value list = Value::Object(m.List({Value::Null()}, 2));
             return m.Map(Value::Int32(3), Value::Object(m.Pairs(
                                               {Value::Object(m.Pair(Value::Int32(1), Value::Object(m.Player("p", list))))})));
         },
         "holds 2 records in an array of 1"},
        {"null record",
         [](MapDocument& m) {
             const Value list = Value::Object(m.List({Value::Null()}, 1));
             return m.Map(Value::Int32(3), Value::Object(m.Pairs(
                                               {Value::Object(m.Pair(Value::Int32(1), Value::Object(m.Player("p", list))))})));
         },
         "record 0 of player 1 is null"},
        {"imgUsed not an array",
         [](MapDocument& m) {
             const Value record = Value::Object(m.Record(Value::Object(m.doc.AddString("x"))));
             const Value list = Value::Object(m.List({record}, 1));
             return m.Map(Value::Int32(3), Value::Object(m.Pairs(
                                               {Value::Object(m.Pair(Value::Int32(1), Value::Object(m.Player("p", list))))})));
         },
         "imgUsed is not an array of strings"},
    };
    for (const auto& c : cases) {
        MapDocument m;
        const auto bytes = m.Bytes(c.build(m));
        const std::string error = DecodeError(bytes);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

TEST(SaveFileCodecErrors, AWrongMemberOfARecordIsNamedByItsPlayerRecordAndMember) {
    struct Case {
        std::size_t member;  // in .NET's order: date, imgInit, count_correct, count_incorrect, timeSpent, ...
        std::function<Value(MapDocument&)> value;
        const char* message;
    };
    const auto text = [](MapDocument& m) { return Value::Object(m.doc.AddString("x")); };
    const std::vector<Case> cases = {
        {0, [](MapDocument&) { return Value::Int32(3); }, "player 7's record 1's date is not a string"},
        {1, [](MapDocument&) { return Value::Boolean(true); }, "player 7's record 1's imgInit is not a string"},
        {3, [](MapDocument&) { return Value::Boolean(true); }, "player 7's record 1's count_incorrect is not an Int32"},
        {4, text, "player 7's record 1's timeSpent is not an array of Single"},
        {5, text, "player 7's record 1's correctAnswer is not an array of Boolean"},
        {6,
         [](MapDocument& m) {
             // Pairs serves here as a plain array of objects. Its first element is a proper
             // string, so the array itself is accepted and the error must come from the second
             // element.
             return Value::Object(m.Pairs({Value::Object(m.doc.AddString("a")), Value::Int32(4)}));
         },
         "player 7's record 1's imgUsed's element is not a string"},
    };
    for (const auto& c : cases) {
        MapDocument m;
        // A sound record goes first, so the faulty one has index 1 and the message must name that
        // index. Records are counted from 0.
        const Value good = Value::Object(m.RecordWith(0, Value::Object(m.doc.AddString("d"))));
        const Value bad = Value::Object(m.RecordWith(c.member, c.value(m)));
        const Value list = Value::Object(m.List({good, bad}, 2));
        const auto bytes = m.Bytes(
            m.Map(Value::Int32(3),
                  Value::Object(m.Pairs({Value::Object(m.Pair(Value::Int32(7), Value::Object(m.Player("p", list))))}))));
        // The whole message is compared, not a part of it, so the player, record and member must
        // all be named exactly.
        EXPECT_EQ(DecodeError(bytes), c.message);
    }
}

TEST(SaveFileCodecErrors, TruncatedAndForeignFilesAreRefused) {
    const auto bytes = Encode({{1, {"a", "b", std::vector<profiles::PlayerRecords>{Record(1), Record(2)}}}});
    // Tries every shorter prefix, from no bytes at all to a stream that lacks only its last byte.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_NE(DecodeError(std::span(bytes).first(n)).find("not a readable MS-NRBF stream"), std::string::npos);
    }
    // This stream is readable but holds another type at its root, so the error names that type and
    // does not call the file unreadable.
    EXPECT_NE(DecodeError(Fixture("mono_zoo.bin")).find("the root object is a Zoo"), std::string::npos);
}

TEST(SaveFileCodecErrors, ATimeSpentClaimingFourGigabytesIsTruncatedOnEveryWordSize) {
    // 2^30 floats are 2^32 bytes: a size_t of 32 bits would make that no bytes at all.
    auto bytes = Encode({{1, {"a", "b", std::vector<profiles::PlayerRecords>{Record(1)}}}});
    // The length 20 as a little-endian Int32, then the element type. The type byte tells timeSpent
    // apart from correctAnswer, which also has 20 values.
    const std::vector<uint8_t> time_spent{20, 0, 0, 0, uint8_t(PrimitiveType::Single)};
    const auto at = std::search(bytes.begin(), bytes.end(), time_spent.begin(), time_spent.end());
    ASSERT_NE(at, bytes.end());
    // In front of the length stand a four-byte id and, before that, the one-byte record type,
    // hence 5 back. This makes sure the match is an array header and not a chance run of bytes.
    ASSERT_EQ(*(at - 5), 15);  // ArraySinglePrimitive, then its id
    // 0x40000000 in little-endian order, which is 2^30. Only the length is overwritten: the type
    // byte and the file's size stay the same, so the array claims far more than the bytes that
    // follow.
    const std::vector<uint8_t> claim{0, 0, 0, 0x40};
    std::copy(claim.begin(), claim.end(), at);
    const std::string error = DecodeError(bytes);
    EXPECT_NE(error.find("truncated"), std::string::npos) << error;
}

TEST(SaveFileCodecErrors, ObjectsSharedBeyondReasonStopTheLoadInsteadOfTheMemory) {
    // One 4 MB array referenced by a million records would expand to 4 TB.
    nrbf::Writer w;
    const auto corlib = std::string("[System.Int32, mscorlib]");
    w.Header(1);
    // Copied for each of the 200,000 references, the 4 MiB array would take over 800 GB, while the
    // file itself is only about 5 MB: the array once, plus five bytes for each reference.
    const int32_t records = 200000;
    const int32_t array_id = 3;
    w.Library(2, "L");
    // Root: a map with one profile whose list holds `records` references to the same record.
    nrbf::ClassInfo map{"System.Collections.Generic.Dictionary`2[" + corlib + ",[PlayerData, L]]",
                        -1,
                        {"HashSize", "KeyValuePairs"},
                        {TypeInfo::Primitive(PrimitiveType::Int32), TypeInfo::Of(BinaryType::Object)},
                        true};
    // Id 1 is the root named in the header. From here on, the values must follow in the order in
    // which each class lists its members, nested objects being written in place where their member
    // is due.
    w.Class(1, map, std::vector<int32_t>{2});
    w.Int32(3);
    w.ObjectArray(10, 1);
    nrbf::ClassInfo pair{"System.Collections.Generic.KeyValuePair`2[" + corlib + ",[PlayerData, L]]",
                         -1,
                         {"key", "value"},
                         {TypeInfo::Primitive(PrimitiveType::Int32), TypeInfo::Of(BinaryType::Object)},
                         true};
    w.Class(-11, pair, std::vector<int32_t>{2});
    w.Int32(1);
    // No member types are given, so each member is written as a record of its own: two nulls for
    // the texts, then the list.
    nrbf::ClassInfo player{"PlayerData", 0, {"name", "avatarName", "list_records"}, {}, false};
    w.Class(12, player, std::vector<int32_t>{2});
    w.Null();
    w.Null();
    nrbf::ClassInfo list{"System.Collections.Generic.List`1[[PlayerRecords, L]]",
                         -1,
                         {"_items", "_size"},
                         {TypeInfo::Of(BinaryType::Object), TypeInfo::Primitive(PrimitiveType::Int32)},
                         true};
    w.Class(13, list, std::vector<int32_t>{2});
    w.ObjectArray(14, records);
    // The first element of the array, written in full as object 15. Its seven members follow in
    // order: two null texts, two zero counts, the big timeSpent array and two null arrays.
    w.Class(15, profiles_testing::TypedRecordClass(), std::vector<int32_t>{2});
    w.Null();
    w.Null();
    w.Int32(0);
    w.Int32(0);
    // 1 << 20 floats of four bytes each, 4 MiB, present once in the file.
    w.Singles(array_id, std::vector<float>(1 << 20, 1.0f));
    w.Null();
    w.Null();
    // Starts at 1 because element 0 is the record just written. The array declared 200,000
    // elements and has to receive exactly that many before the list's _size can follow.
    for (int32_t i = 1; i < records; ++i) w.Reference(15);
    w.Int32(records);
    w.MessageEnd();
    const auto bytes = w.Take();
    // The stream is well formed, so the refusal must come from counting how often objects are
    // referred to, before the copies are made.
    EXPECT_NE(DecodeError(bytes).find("refers to its objects more often than a store could"), std::string::npos);
}

}  // namespace
