// Telling the save file's classes apart by name and members.
#include "profiles/save_file_classes.hpp"

#include <initializer_list>

#include "nrbf/type_name.hpp"

namespace profiles::saved {

namespace {

// A generic system class: its name before the arguments, and the arguments' names.
bool IsGeneric(std::string_view recorded, std::string_view name, std::initializer_list<std::string_view> args) {
    // The recorded name has to parse, and its base name, suffix and argument count must all fit
    // before the arguments are looked at one by one.
    const auto parsed = nrbf::TypeName::Parse(recorded);
    if (!parsed || parsed->name != name || !parsed->suffix.empty() || parsed->arguments.size() != args.size()) {
        return false;
    }
    std::size_t i = 0;
    for (const auto arg : args) {
        const auto& a = parsed->arguments[i++];
        // Arguments match by position and must be plain names: one with a suffix or with arguments
        // of its own is refused.
        if (a.name != arg || !a.suffix.empty() || !a.arguments.empty()) return false;
    }
    return true;
}

}  // namespace

const std::vector<std::string_view>& MembersOf(Kind kind) {
    // Each list must keep the order of its slot enum in the header, since callers index by slot:
    // kCorrectAnswer is 5, and "correctAnswer" is the sixth name of `record`. No list may grow
    // past kMaxMembers. Being static, they can be returned by reference.
    static const std::vector<std::string_view> none;
    static const std::vector<std::string_view> dictionary{"HashSize", "KeyValuePairs"};
    static const std::vector<std::string_view> pair{"key", "value"};
    static const std::vector<std::string_view> player{"name", "avatarName", "list_records"};
    static const std::vector<std::string_view> list{"_items", "_size"};
    static const std::vector<std::string_view> record{"date",      "imgInit",       "count_correct", "count_incorrect",
                                                      "timeSpent", "correctAnswer", "imgUsed"};
    switch (kind) {
        case Kind::Dictionary: return dictionary;
        case Kind::Pair: return pair;
        case Kind::Player: return player;
        case Kind::List: return list;
        case Kind::Record: return record;
        default: return none;
    }
}

std::optional<Kind> KindOfClass(std::string_view name, const std::function<bool(std::string_view)>& has) {
    const auto has_all = [&](std::initializer_list<std::string_view> members) {
        for (const auto m : members) {
            if (!has(m)) return false;
        }
        return true;
    };
    Kind kind = Kind::Other;
    if (IsGeneric(name, "System.Collections.Generic.Dictionary`2", {"System.Int32", "PlayerData"})) {
        // Only HashSize is asked for, because an empty map is recorded without KeyValuePairs; the
        // decoder checks for that member itself when HashSize is not 0.
        if (has_all({"HashSize"})) kind = Kind::Dictionary;
    } else if (IsGeneric(name, "System.Collections.Generic.KeyValuePair`2", {"System.Int32", "PlayerData"})) {
        if (has_all({"key", "value"})) kind = Kind::Pair;
    } else if (name == "PlayerData") {
        if (has_all({"name", "avatarName", "list_records"})) kind = Kind::Player;
    } else if (IsGeneric(name, "System.Collections.Generic.List`1", {"PlayerRecords"})) {
        if (has_all({"_items", "_size"})) kind = Kind::List;
    } else if (name == "PlayerRecords") {
        if (has_all({"date", "imgInit", "count_correct", "count_incorrect", "timeSpent", "correctAnswer", "imgUsed"})) {
            kind = Kind::Record;
        }
    }
    // A generic class that lacks members stays Other and is refused only where it is used. These
    // two plain names give nullopt, so the caller can report the missing members.
    if (kind == Kind::Other && (name == "PlayerData" || name == "PlayerRecords")) return std::nullopt;
    return kind;
}

}  // namespace profiles::saved
