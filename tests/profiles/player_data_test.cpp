// A profile's own operations: name order, record order by date, and its avatar picture.
#include "profiles/player_data.hpp"

#include <gtest/gtest.h>

#include "engine/testing/fixture.hpp"
#include "profiles/comparator_date.hpp"
#include "profiles/player_map.hpp"

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

// Each case is compared in both directions, so a row also checks that swapping the names flips the
// sign, with 0 staying 0.
TEST(PlayerDataCompareTo, CaseInsensitiveOrdinalOrderOfUtf16Units) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"Alice", "alice", 0}, {"Al", "alice", -1},                 // a prefix sorts first
        {"bob", "Alice", 1},   {"a_", "A", 1},      {"_", "a", 1},  // compared upper-cased: '_' (0x5F) after 'A' (0x41)
        {"É", "é", 0},                                              // Latin-1 letters map too
        {"ÿ", "Ÿ", 0},                                              // U+00FF maps outside Latin-1, to U+0178
        {"ı", "I", 1},    // the invariant culture leaves dotless i alone (U+0131 > 'I')
        {"µ", "Μ", -1},   // and the micro sign (U+00B5 < U+039C)
        {"ß", "SS", 1},   // simple mapping only: no expansion
        {"😀", "ｚ", -1},  // UTF-16 order: the high surrogate D83D sorts before U+FF3A
        {"ก", "ข", -1},        {"", "", 0},         {"", "a", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sign(profiles::PlayerData(c.a, "").CompareTo(profiles::PlayerData(c.b, ""))), c.sign)
            << c.a << " vs " << c.b;
        EXPECT_EQ(Sign(profiles::PlayerData(c.b, "").CompareTo(profiles::PlayerData(c.a, ""))), -c.sign)
            << c.b << " vs " << c.a;
    }
    profiles::PlayerData unnamed("x", "");
    // The constructor is given a text, so a null name is made by resetting the field. Null sorts
    // before even the empty name, and equals itself.
    unnamed.name.reset();
    EXPECT_LT(unnamed.CompareTo(profiles::PlayerData("", "")), 0);
    EXPECT_EQ(unnamed.CompareTo(unnamed), 0);
}

TEST(PlayerMapSortByValue, OrdersAsCompareToAndKeepsEqualNamesInTheirOrder) {
    // Holds groups that compare equal, to test stability: three spellings of Alice, two nulls, and
    // U+00FF with U+0178. "a\xc3" ends in the middle of a UTF-8 sequence.
    const std::optional<std::string> names[] = {
        "bob",          "Alice", std::nullopt,       "alice",        "Al",    "\xc3\xbf",   "ALICE",
        "\xc5\xb8",     "_",     "\xf0\x9f\x98\x80", "\xef\xbd\x9a", "a\xc3", std::nullopt, "",
        "\xe0\xb8\x81", "A"};
    profiles::PlayerMap map;
    // Keys count up from 1 in the order of insertion, so among equal names a rising key means the
    // original order was kept: Alice, alice and ALICE have keys 2, 4 and 7 and must come out that
    // way round.
    for (int32_t id = 1; id <= static_cast<int32_t>(std::size(names)); ++id) {
        auto player = std::make_unique<profiles::PlayerData>("", "");
        player->name = names[id - 1];
        map.Add(id, std::move(player));
    }
    map.SortByValue();
    std::vector<int32_t> order;
    const profiles::PlayerMap::Entry* last = nullptr;
    // Checks neighbours only: each must not sort after the next, and equal ones must have rising
    // keys.
    for (const auto& e : map) {
        if (last) {
            const int c = last->value->CompareTo(*e.value);
            EXPECT_LE(c, 0) << last->key << " before " << e.key;
            if (c == 0) {
                EXPECT_LT(last->key, e.key) << "equal names keep their order";
            }
        }
        order.push_back(e.key);
        last = &e;
    }
    EXPECT_EQ(order.size(), std::size(names));
    // Key 3 is the first null in the table; the other null has key 13.
    EXPECT_EQ(order.front(), 3) << "a null name sorts first";
}

// Only the date matters to these tests; the other fields are fillers.
profiles::PlayerRecords Dated(std::optional<std::string> date) {
    return profiles::PlayerRecords(std::move(date), "f", 0, 0, std::nullopt, std::nullopt, std::nullopt);
}

// Needs a list to be present, as it dereferences list_records. A null date shows as "<null>".
std::vector<std::string> Dates(const profiles::PlayerData& p) {
    std::vector<std::string> out;
    for (const auto& r : *p.list_records) out.push_back(r.date.value_or("<null>"));
    return out;
}

TEST(PlayerDataSortRecordsByDate, EarlierFirstWithUnreadableDatesBeforeAllInATextOrder) {
    profiles::PlayerData p("Ann", "cat");
    for (const char* d : {"03/02/2024 10:00:00", "03/01/2024 18:00:00", "03/01/2024 09:00:00"})
        p.list_records->push_back(Dated(d));
    p.SortRecordsByDate();
    EXPECT_EQ(Dates(p), (std::vector<std::string>{"03/01/2024 09:00:00", "03/01/2024 18:00:00", "03/02/2024 10:00:00"}));

    // Forms of earlier files read too; what does not read comes first, the same way every time.
    const std::vector<std::optional<std::string>> dates{"3/1/2024 9:30:00 PM", "garbage",
                                                        std::nullopt,          "2024-03-01T10:00:00",
                                                        "13/45/2024 99:00:00", "03/01/2024 20:00:00"};
    p.list_records->clear();
    // Gets the same records in the opposite order, so that equal results show the sort does not
    // depend on how the list was filled.
    profiles::PlayerData reversed("Ann", "cat");
    for (std::size_t i = 0; i < dates.size(); ++i) {
        p.list_records->push_back(Dated(dates[i]));
        reversed.list_records->push_back(Dated(dates[dates.size() - 1 - i]));
    }
    p.SortRecordsByDate();
    reversed.SortRecordsByDate();
    // The three dates that do not read come first: null, then by text, '1' before 'g'. The others
    // are all on 1 March and follow by time: 10:00, 20:00, and 9:30 PM as 21:30.
    const std::vector<std::string> expected{
        "<null>", "13/45/2024 99:00:00", "garbage", "2024-03-01T10:00:00", "03/01/2024 20:00:00", "3/1/2024 9:30:00 PM"};
    EXPECT_EQ(Dates(p), expected);
    EXPECT_EQ(Dates(reversed), expected);

    // A null list must stay null; sorting may not create an empty one in its place.
    profiles::PlayerData no_list("Ben", "cat");
    no_list.list_records.reset();
    no_list.SortRecordsByDate();
    EXPECT_FALSE(no_list.list_records);
}

// 9:30 PM and 21:30 are the same instant, so the comparison gives 0 though the texts differ. Text
// decides only where a date does not read.
TEST(PlayerDataComparatorDate, EqualInstantsCompareEqualWhateverTheirText) {
    const profiles::Comparator_Date c;
    EXPECT_EQ(c.Compare(Dated("03/01/2024 21:30:00"), Dated("3/1/2024 9:30:00 PM")), 0);
    EXPECT_LT(c.Compare(Dated("bad"), Dated("03/01/2024 21:30:00")), 0);
    EXPECT_GT(c.Compare(Dated("03/01/2024 21:30:00"), Dated(std::nullopt)), 0);
}

TEST(PlayerDataGetSpriteAvatar, ANameFromAFileNeverLeavesTheAvatarFolder) {
    engine::testing::Fixture fixture;
    // "avatar/sub/cat" is registered so that the nullptr for "sub/cat" comes from refusing the
    // name and not from a sprite that is absent. Of the names below, "missing" is the plain one
    // that simply has no sprite.
    fixture.Resources().AddSprite("avatar/cat");
    fixture.Resources().AddSprite("secret");
    fixture.Resources().AddSprite("avatar/sub/cat");
    EXPECT_NE(profiles::PlayerData("a", "cat").GetSpriteAvatar(), nullptr);
    for (const char* bad : {"../secret", "sub/cat", "sub\\cat", "..", "", "c:cat", "missing"}) {
        EXPECT_EQ(profiles::PlayerData("a", bad).GetSpriteAvatar(), nullptr) << bad;
    }
    profiles::PlayerData none("a", "cat");
    none.avatarName.reset();
    EXPECT_EQ(none.GetSpriteAvatar(), nullptr);
}

}  // namespace
