// Profile names order as Mono orders them: String.Compare(a, b, OrdinalIgnoreCase).
#include <gtest/gtest.h>

#include "process.hpp"
#include "culture/invariant_upper_case.hpp"
#include "profiles/player_data.hpp"

namespace {

using profiles_testing::RunProcess;

// Sends every ordered pair, a name with itself included, to a single Mono run and expects one
// number per line back, in the order the pairs were sent.
TEST(NamesInterop, CompareToAgreesWithMonoOnEveryPairOfNames) {
    const std::vector<std::string> names = {
        "",    "a", "A",  "Al",         "alice", "Alice", "ALICE", "bob",   "_x",  "[",   "`",  "{",  "~",  "Zoë", "ZOË",
        "zoe", "É", "é",  "ÿ",          "Ÿ",     "ß",     "SS",    "ı",     "I",   "i",   "İ",  "µ",  "Μ",  "ſ",   "s",
        "ǅ",   "Ǆ", "ǆ",  "Ω",          "ω",     "Ж",     "ж",     "ა",     "Ა", "ꭰ", "Ꭰ",  "ⓐ",  "Ⓐ",  "ａ",  "Ａ",
        "ｚ",  "😀", "😀a", "\U0001F431", "𐐨",     "𐐀",     "สมชาย", "สมหญิง", "กข",  "ก",   "ไก่", "一", "丁",
    };
    std::string input;
    std::vector<int> ours;
    for (const auto& a : names) {
        for (const auto& b : names) {
            // One name per line, so no name in the table may contain a newline; the empty name is
            // an empty line.
            input += a + "\n" + b + "\n";
            const int c = profiles::PlayerData(a, "").CompareTo(profiles::PlayerData(b, ""));
            // Only the sign of CompareTo counts: 7 becomes 1 and -3 becomes -1.
            ours.push_back((c > 0) - (c < 0));
        }
    }
    const auto mono = RunProcess({MONO_PROGRAM, INTEROP_EXE, "compare"}, input);
    ASSERT_EQ(mono.exit_code, 0) << mono.err;
    std::size_t i = 0, at = 0;
    for (const auto& a : names) {
        for (const auto& b : names) {
            const std::size_t end = mono.out.find('\n', at);
            // Stops on output that is too short; otherwise npos + 1 would wrap to 0 and the next
            // pair would read from the start again.
            ASSERT_NE(end, std::string::npos);
            EXPECT_EQ(std::stoi(mono.out.substr(at, end - at)), ours[i]) << "\"" << a << "\" vs \"" << b << "\"";
            at = end + 1;
            ++i;
        }
    }
}

TEST(NamesInterop, TheUpperCaseTableIsMonosToUpperInvariant) {
    const auto mono = RunProcess({MONO_PROGRAM, INTEROP_EXE, "upper-table"});
    ASSERT_EQ(mono.exit_code, 0) << mono.err;
    std::string ours;
    // The counter is wider than char16_t on purpose: a 16-bit one would wrap after 0xFFFF and the
    // loop would not end.
    for (unsigned u = 0; u <= 0xFFFF; ++u) {
        const char16_t upper = culture::InvariantUpperCase::ToUpper(static_cast<char16_t>(u));
        if (upper == u) continue;
        char line[40];
        // Compared as text with Mono's output, so spacing and digits must match exactly; 'a' gives
        // {0x0061, 0x0041}.
        std::snprintf(line, sizeof line, "    {0x%04X, 0x%04X},\n", u, static_cast<unsigned>(upper));
        ours += line;
    }
    EXPECT_EQ(ours, mono.out);
}

}  // namespace
