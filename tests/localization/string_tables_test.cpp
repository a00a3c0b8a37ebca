// The English and Thai string tables: same keys, no gaps, and every key the code names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// Both the assets folder and the src tree are found under this root, so the tables and the sources
// being compared come from the same checkout.
const fs::path kSourceDir = FACEMATCH_SOURCE_DIR;

// A file that cannot be opened gives an empty string, not an error. For a string table that text
// then fails to parse and LoadTable reports it.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Blanks out comments, keeping string and character literals, so a key that is only
// mentioned in a comment is not taken for one the code uses.
std::string StripComments(const std::string& code) {
    std::string out;
    out.reserve(code.size());
    std::size_t i = 0;
    while (i < code.size()) {
        // compare looks at no more than the characters left, so a lone slash at the end of the
        // text does not match. The loop stops on the newline without eating it, and the next pass
        // copies it.
        if (code.compare(i, 2, "//") == 0) {
            while (i < code.size() && code[i] != '\n') ++i;
        } else if (code.compare(i, 2, "/*") == 0) {
            std::size_t end = code.find("*/", i + 2);
            i = end == std::string::npos ? code.size() : end + 2;
            out += ' ';
        } else if (code.compare(i, 2, "R\"") == 0) {
            // A raw string ends at its own delimiter, not at the next quote. For R"re(x)re" the
            // text between the first quote and the parenthesis is "re", so close is )re" and
            // everything up to it is copied as it stands.
            std::size_t open = code.find('(', i);
            if (open == std::string::npos) break;
            std::string close = ")" + code.substr(i + 2, open - i - 2) + "\"";
            std::size_t end = code.find(close, open);
            end = end == std::string::npos ? code.size() : end + close.size();
            out.append(code, i, end - i);
            i = end;
        } else if (code[i] == '"' || code[i] == '\'') {
            char quote = code[i];
            out += code[i++];
            // Stopping at the line break keeps an unpaired quote, such as the digit separator in
            // 1'000, from swallowing the lines after it.
            while (i < code.size() && code[i] != quote && code[i] != '\n') {
                // The backslash is copied together with the character after it, so an escaped
                // quote does not end the literal.
                if (code[i] == '\\' && i + 1 < code.size()) out += code[i++];
                out += code[i++];
            }
            if (i < code.size()) out += code[i++];
        } else {
            out += code[i++];
        }
    }
    return out;
}

// The keys a source text passes by name: GetLocalizedValue("k"), a localized widget's
// `.key = "k"` / `->key = "k"`, and a dropdown's `list_key = {"a", "b"}` or
// `list_key.push_back("a")`.
std::set<std::string> KeysNamedIn(const std::string& source) {
    // Group 1 is the key. The closing parenthesis must follow the literal, so a call with a
    // variable is skipped. Excluding backslashes keeps out calls that are quoted inside another
    // string.
    static const std::regex kLookup(R"re(GetLocalizedValue\s*\(\s*"([^"\\]*)"\s*\))re");
    static const std::regex kKeyField(R"re((?:\.|->)\s*key\s*=\s*"([^"\\]*)")re");
    // The group takes the whole text between the braces, since a repeated group would keep just
    // its last match. kLiteral then picks the keys out of that text.
    static const std::regex kKeyList(R"re((?:\.|->)?\s*\blist_key\s*=\s*\{([^}]*)\})re");
    static const std::regex kKeyPush(R"re(\blist_key\s*\.\s*(?:push_back|emplace_back)\s*\(\s*"([^"\\]*)"\s*\))re");
    static const std::regex kLiteral(R"re("([^"\\]*)")re");

    std::string code = StripComments(source);
    std::set<std::string> keys;
    for (const auto* pattern : {&kLookup, &kKeyField, &kKeyPush}) {
        // A default-constructed iterator marks the end of any regex search, so this one also
        // serves as the end for the inner list search below.
        for (std::sregex_iterator it(code.begin(), code.end(), *pattern), end; it != end; ++it) {
            keys.insert((*it)[1].str());
        }
    }
    for (std::sregex_iterator it(code.begin(), code.end(), kKeyList), end; it != end; ++it) {
        // The list needs a named string: the iterator over it keeps pointing into the text while
        // the loop runs.
        std::string list = (*it)[1].str();
        for (std::sregex_iterator lit(list.begin(), list.end(), kLiteral); lit != end; ++lit) {
            keys.insert((*lit)[1].str());
        }
    }
    return keys;
}

// Key → files that name it, over every C++ source under src/ (the scenes included).
std::map<std::string, std::set<std::string>> KeysNamedInSources() {
    std::map<std::string, std::set<std::string>> found;
    // This form of the iterator throws when src/ is missing, so a wrong root fails the test
    // instead of passing with no keys found.
    for (const auto& entry : fs::recursive_directory_iterator(kSourceDir / "src")) {
        if (!entry.is_regular_file()) continue;
        std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".hpp" && ext != ".h" && ext != ".cc") continue;
        for (const auto& key : KeysNamedIn(ReadFile(entry.path()))) {
            found[key].insert(fs::relative(entry.path(), kSourceDir).string());
        }
    }
    return found;
}

// Items keep repeated keys, which Keys() folds together. That is why the uniqueness test walks
// items and the comparisons between languages use Keys().
struct Table {
    std::string language;
    std::vector<std::pair<std::string, std::string>> items;  // in file order
    std::set<std::string> Keys() const {
        std::set<std::string> keys;
        for (const auto& item : items) keys.insert(item.first);
        return keys;
    }
};

// The checks are EXPECT because the ASSERT macros cannot be used in a function that returns a
// value. After a failure it returns whatever could be read, possibly an empty table.
Table LoadTable(const std::string& name) {
    Table table;
    // The last argument turns parse exceptions off, so bad JSON comes back as a discarded value
    // that can be reported with the file name.
    auto json = nlohmann::json::parse(ReadFile(kSourceDir / "assets" / name), nullptr, false);
    EXPECT_FALSE(json.is_discarded()) << name << " is not valid JSON";
    if (json.is_discarded() || !json.is_object()) return table;
    EXPECT_TRUE(json.contains("language") && json["language"].is_string()) << name;
    EXPECT_TRUE(json.contains("items") && json["items"].is_array()) << name;
    if (json.value("language", nlohmann::json()).is_string()) table.language = json["language"];
    for (const auto& item : json.value("items", nlohmann::json::array())) {
        // The order matters: indexing a const JSON object by a key it lacks is not allowed, so
        // contains is tested before each lookup.
        bool wellFormed = item.is_object() && item.contains("key") && item["key"].is_string() && item.contains("value") &&
                          item["value"].is_string();
        EXPECT_TRUE(wellFormed) << name << ": " << item.dump();
        if (wellFormed) table.items.emplace_back(item["key"], item["value"]);
    }
    return table;
}

// Both tables are loaded once for the suite and then shared read-only. The accessors may be used
// only between the suite's set-up and tear-down, as the pointers are null before that.
class StringTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        english_ = new Table(LoadTable("localizedText_en.json"));
        thai_ = new Table(LoadTable("localizedText_th.json"));
    }
    static void TearDownTestSuite() {
        delete english_;
        delete thai_;
    }
    static const Table& English() { return *english_; }
    static const Table& Thai() { return *thai_; }

private:
    static inline Table* english_ = nullptr;
    static inline Table* thai_ = nullptr;
};

TEST_F(StringTables, NameTheirLanguages) {
    EXPECT_EQ(English().language, "english");
    EXPECT_EQ(Thai().language, "thai");  // every Thai form in the game tests for exactly this
}

TEST_F(StringTables, HaveUniqueKeysAndNoEmptyTexts) {
    for (const Table* table : {&English(), &Thai()}) {
        std::set<std::string> seen;
        for (const auto& [key, value] : table->items) {
            EXPECT_TRUE(seen.insert(key).second) << table->language << ": repeated key " << key;
            EXPECT_FALSE(key.empty()) << table->language;
            EXPECT_FALSE(value.empty()) << table->language << ": empty text for " << key;
            // front() and back() are undefined on an empty string, so that case is settled first.
            // It counts as trimmed because the line above has already reported it.
            bool trimmed = value.empty() || (value.front() != ' ' && value.back() != ' ');
            EXPECT_TRUE(trimmed) << table->language << ": " << key << " starts or ends with a space (the code adds its own)";
        }
    }
}

TEST_F(StringTables, HoldTheSameKeys) {
    auto english = English().Keys();
    auto thai = Thai().Keys();
    // Two one-way passes name the missing key and the table that lacks it, which a single
    // comparison of the sets would leave to the reader.
    for (const auto& key : english) EXPECT_TRUE(thai.count(key)) << "missing in Thai: " << key;
    for (const auto& key : thai) EXPECT_TRUE(english.count(key)) << "missing in English: " << key;
    // Two tables that both failed to load would agree with each other. The minimum size turns that
    // into a failure.
    EXPECT_GT(english.size(), 50u);
}

// These keys are required here whether or not the source scan finds a call that names them.
TEST_F(StringTables, HoldTheKeysTheGameAndStatusButtonsAskFor) {
    for (const char* key :
         {"game1_gamePlay_ready", "game1_gamePlay_round", "game1_gamePlay_correct", "game1_gamePlay_incorrect",
          "btn_bluetoothConnect", "btn_bluetoothDisconnect", "btn_bluetoothDisconnecting"}) {
        EXPECT_TRUE(English().Keys().count(key)) << key;
        EXPECT_TRUE(Thai().Keys().count(key)) << key;
    }
}

TEST_F(StringTables, HoldEveryKeyTheSourcesPassByName) {
    auto english = English().Keys();
    auto thai = Thai().Keys();
    for (const auto& [key, files] : KeysNamedInSources()) {
        // The file names are joined with a leading space each, so a failure reads "named in
        // src/a.cpp src/b.cpp".
        std::string where;
        for (const auto& file : files) where += " " + file;
        EXPECT_TRUE(english.count(key)) << "\"" << key << "\" (named in" << where << ") is missing from localizedText_en.json";
        EXPECT_TRUE(thai.count(key)) << "\"" << key << "\" (named in" << where << ") is missing from localizedText_th.json";
    }
}

TEST(KeyScan, FindsEveryFormAKeyIsPassedIn) {
    const std::string source = R"cpp(
        label->text = manager->GetLocalizedValue("game1_gamePlay_ready") + " ";
        auto round = LocalizationManager::instance->GetLocalizedValue("game1_gamePlay_round");
        title.AddComponent<LocalizedText>()->key = "menu_selectStage";
        LocalizedText caption{.key = "account_btn_save"};
        options->list_key = {"graph_dropdown_day", "graph_dropdown_week", "graph_dropdown_month"};
        other.list_key.push_back("common_btn_ok");
        // GetLocalizedValue("only_in_a_line_comment")
        /* text->key = "only_in_a_block_comment"; */
        auto value = manager->GetLocalizedValue(someKey);
        const char* note = "// GetLocalizedValue(\"inside_a_string\") is not code";
        settings.SetString("language", "thai");
    )cpp";
    // Comparing the whole set also proves what must be left out: the commented keys, the variable
    // argument and the SetString call. The text inside note survives comment stripping but fails
    // to match, because a backslash stands before its quote.
    std::set<std::string> expected{"game1_gamePlay_ready", "game1_gamePlay_round", "menu_selectStage",     "account_btn_save",
                                   "graph_dropdown_day",   "graph_dropdown_week",  "graph_dropdown_month", "common_btn_ok"};
    EXPECT_EQ(KeysNamedIn(source), expected);
}

}  // namespace
