// The classes a save file records (the player map, its entries, profiles, record lists and
// records), told apart by their recorded names and members; both save-file decoders use them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace profiles::saved {

enum class Kind : uint8_t { Unknown, Dictionary, Pair, Player, List, Record, Other };

// The members a kind of class is read by, in this order (a slot each).
constexpr std::size_t kMaxMembers = 7;
const std::vector<std::string_view>& MembersOf(Kind kind);

enum DictionaryMember { kHashSize, kKeyValuePairs };
enum PairMember { kKey, kValue };
enum PlayerMember { kName, kAvatarName, kListRecords };
enum ListMember { kItems, kSize };
enum RecordMember { kDate, kImgInit, kCountCorrect, kCountIncorrect, kTimeSpent, kCorrectAnswer, kImgUsed };

// The kind of a class with that recorded name, whose members `has` tells; Other for any other
// class. nullopt for a PlayerData or PlayerRecords that lacks some of its members: no store
// can be read from such a file.
std::optional<Kind> KindOfClass(std::string_view name, const std::function<bool(std::string_view)>& has);

}  // namespace profiles::saved
