// A record's compact fields: the per-round lists and the date behave as the vectors and
// optional texts they stand for, on both sides of what they keep inline, and face names are
// one text per process, whatever thread makes them.
#include "profiles/round_list.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "profiles/player_records.hpp"
#include "profiles/record_text.hpp"

namespace {

using profiles::FaceName;
using profiles::RoundList;
using Small = RoundList<int, 4>;

// Each step done to a RoundList and to a vector: afterwards both hold the same values.
struct Steps {
    const char* what;
    std::function<void(Small&)> list;
    std::function<void(std::vector<int>&)> model;
};

template <typename L>
void Fill(L& l, int from, int count) {
    for (int i = 0; i < count; ++i) l.push_back(from + i);
}

TEST(RoundListTest, BehavesLikeAVectorInsideAndBeyondItsInlineRoom) {
    const std::vector<Steps> cases{
        {"filled within the room", [](Small& l) { Fill(l, 1, 4); }, [](std::vector<int>& v) { Fill(v, 1, 4); }},
        {"filled past the room", [](Small& l) { Fill(l, 1, 9); }, [](std::vector<int>& v) { Fill(v, 1, 9); }},
        {"grown by resize, then shrunk",
         [](Small& l) {
             l.resize(7, 3);
             l.resize(2);
         },
         [](std::vector<int>& v) {
             v.resize(7, 3);
             v.resize(2);
         }},
        {"an element of its own appended while it grows",
         [](Small& l) {
             Fill(l, 5, 4);
             l.push_back(l[0]);
             l.push_back(l.back());
         },
         [](std::vector<int>& v) {
             Fill(v, 5, 4);
             v.push_back(v[0]);
             v.push_back(v.back());
         }},
        {"written through [] after moving to the heap",
         [](Small& l) {
             Fill(l, 0, 6);
             l[5] = 50;
             l.front() = -1;
         },
         [](std::vector<int>& v) {
             Fill(v, 0, 6);
             v[5] = 50;
             v.front() = -1;
         }},
        {"cleared and filled again",
         [](Small& l) {
             Fill(l, 0, 8);
             l.clear();
             Fill(l, 9, 2);
         },
         [](std::vector<int>& v) {
             Fill(v, 0, 8);
             v.clear();
             Fill(v, 9, 2);
         }},
        {"popped",
         [](Small& l) {
             Fill(l, 0, 5);
             l.pop_back();
             l.pop_back();
         },
         [](std::vector<int>& v) {
             Fill(v, 0, 5);
             v.pop_back();
             v.pop_back();
         }},
    };
    for (const auto& c : cases) {
        Small list;
        std::vector<int> model;
        c.list(list);
        c.model(model);
        EXPECT_EQ(list, model) << c.what;
        EXPECT_EQ(static_cast<std::vector<int>>(list), model) << c.what;
        ASSERT_EQ(list.size(), model.size()) << c.what;
        EXPECT_EQ(list.end() - list.begin(), static_cast<std::ptrdiff_t>(model.size())) << c.what;

        // Copies and moves keep the values and leave the original alone (or empty, when moved).
        Small copy = list;
        EXPECT_EQ(copy, model) << c.what;
        if (!copy.empty()) copy[0] += 100;
        EXPECT_EQ(list, model) << c.what << ": a copy is its own";
        Small assigned{7, 7, 7, 7, 7, 7};
        assigned = list;
        EXPECT_EQ(assigned, model) << c.what;
        Small moved = std::move(assigned);
        EXPECT_EQ(moved, model) << c.what;
        EXPECT_TRUE(assigned.empty()) << c.what;  // NOLINT: read after the move on purpose
        assigned.push_back(1);
        EXPECT_EQ(assigned, std::vector<int>{1}) << c.what << ": a list moved from is usable";
        Small target{1, 2};
        target = std::move(moved);
        EXPECT_EQ(target, model) << c.what;
    }
    EXPECT_THROW((void)Small{1}.at(1), std::out_of_range);
}

TEST(RoundListTest, ARecordsListsReadAsTheOptionalVectorsTheyStandFor) {
    // The record's form and the vectors callers hand it: equal values are equal lists.
    const std::optional<profiles::PlayerRecords::Answers> answers = std::vector<bool>{true, false, true};
    EXPECT_EQ(answers, (std::optional<std::vector<bool>>{{true, false, true}}));
    EXPECT_NE(answers, (std::optional<std::vector<bool>>{{true, false}}));
    EXPECT_NE(answers, std::optional<std::vector<bool>>{});
    const profiles::PlayerRecords::Names names(3, FaceName("face_1_01"));
    EXPECT_EQ(names, (std::vector<std::string>{"face_1_01", "face_1_01", "face_1_01"}));
    EXPECT_EQ(names, (profiles::PlayerRecords::Names{"face_1_01", "face_1_01", "face_1_01"}));
    EXPECT_NE(names, (profiles::PlayerRecords::Names{"face_1_01", std::nullopt, "face_1_01"}));
}

TEST(RecordTextTest, HoldsNullAndTextsOfAnyLengthAsAnOptionalTextDoes) {
    using profiles::RecordText;
    const std::vector<std::optional<std::string>> texts{std::nullopt,
                                                        "",
                                                        "03/01/2024 10:00:00",
                                                        std::string(RecordText::kInline, 'x'),
                                                        std::string(RecordText::kInline + 1, 'y'),
                                                        "a date another program wrote, far too long to keep inline",
                                                        std::string("nul\0inside", 10)};
    for (const auto& text : texts) {
        const std::string what = text ? "\"" + *text + "\"" : "null";
        const RecordText t(text);
        EXPECT_EQ(t.has_value(), text.has_value()) << what;
        EXPECT_EQ(std::optional<std::string>(t), text) << what;
        EXPECT_TRUE(t == text) << what;
        EXPECT_EQ(t.value_or("<none>"), text.value_or("<none>")) << what;
        RecordText copy = t;
        EXPECT_TRUE(copy == t) << what;
        RecordText moved = std::move(copy);
        EXPECT_TRUE(moved == t) << what;
        EXPECT_FALSE(copy.has_value()) << what;  // NOLINT: read after the move on purpose
        // Assigned over every other kind of text, long and short.
        for (const auto& other : texts) {
            RecordText target(other);
            target = t;
            EXPECT_TRUE(target == text) << what;
            RecordText taken(other);
            taken = RecordText(t);
            EXPECT_TRUE(taken == text) << what;
        }
        moved.reset();
        EXPECT_FALSE(moved.has_value()) << what;
    }
    EXPECT_FALSE(RecordText() == RecordText(""));
    EXPECT_TRUE(RecordText("a") == "a");
    EXPECT_THROW((void)RecordText().value(), std::bad_optional_access);
}

// Threads making the same names at once: each text is kept once, and reads whole on every thread.
TEST(FaceNameTest, EqualTextsMadeOnManyThreadsAreOneText) {
    constexpr int kThreads = 4;
    constexpr int kNames = 200;
    const auto text = [](int i) { return "interned on threads " + std::to_string(i) + std::string(i % 40, '.'); };
    std::vector<std::vector<FaceName>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kNames; ++i) {
                // Each thread in its own order, so that each is first for some of the names.
                const int n = t % 2 == 0 ? i : kNames - 1 - i;
                made[static_cast<std::size_t>(t)].push_back(FaceName(text(n)));
            }
        });
    }
    for (auto& t : threads) t.join();
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kNames; ++i) {
            const int n = t % 2 == 0 ? i : kNames - 1 - i;
            const FaceName& name = made[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)];
            ASSERT_EQ(*name, text(n));
            ASSERT_EQ(&*name, &*made[0][static_cast<std::size_t>(n)]) << "one text for " << text(n);
        }
    }
    // Read on another thread than the one that made it.
    std::string read;
    std::thread reader([&] { read = *made[1][0]; });
    reader.join();
    EXPECT_EQ(read, text(kNames - 1));
}

}  // namespace
