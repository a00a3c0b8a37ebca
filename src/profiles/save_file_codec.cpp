// Mapping between the player map and its MS-NRBF object graph: dictionary, comparer,
// key-value pairs, profiles, record lists, records.
#include "profiles/save_file_codec.hpp"

#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "nrbf/reader.hpp"
#include "nrbf/sizes.hpp"
#include "nrbf/type_name.hpp"
#include "nrbf/writer.hpp"
#include "profiles/save_file_classes.hpp"
#include "profiles/save_file_direct_decoder.hpp"

namespace profiles {

namespace {

using nrbf::BinaryType;
using nrbf::ClassInfo;
using nrbf::Node;
using nrbf::NodeKind;
using nrbf::PrimitiveType;
using nrbf::TypeInfo;
using nrbf::Value;

// These strings are initialised from top to bottom, so each must stand below the ones it is built
// from. They are the full recorded names, with the assembly of every type argument.
const std::string kCorlib = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string kIntArg = "[System.Int32, " + kCorlib + "]";
const std::string kPlayerDataArg = "[PlayerData, " + std::string(SaveFileCodec::kLibrary) + "]";
const std::string kPlayerRecordsArg = "[PlayerRecords, " + std::string(SaveFileCodec::kLibrary) + "]";
const std::string kDictionary = "System.Collections.Generic.Dictionary`2[" + kIntArg + "," + kPlayerDataArg + "]";
const std::string kComparer = "System.Collections.Generic.GenericEqualityComparer`1[" + kIntArg + "]";
const std::string kPair = "System.Collections.Generic.KeyValuePair`2[" + kIntArg + "," + kPlayerDataArg + "]";
const std::string kList = "System.Collections.Generic.List`1[" + kPlayerRecordsArg + "]";

// The metadata of every class in the graph; library index 0 is the app's library.
struct Classes {
    // The order of the members is the order in which Encoder::Run writes their values, so a change
    // here needs the same change there. Index -1 marks a class that belongs to no library of the
    // file.
    ClassInfo dictionary{kDictionary,
                         -1,
                         {"Version", "Comparer", "HashSize", "KeyValuePairs"},
                         {TypeInfo::Primitive(PrimitiveType::Int32), TypeInfo::SystemClass(kComparer),
                          TypeInfo::Primitive(PrimitiveType::Int32), TypeInfo::SystemClass(kPair + "[]")},
                         true};
    // An empty map has no KeyValuePairs member at all, rather than a null one, so Run writes three
    // values after this description instead of four.
    ClassInfo empty_dictionary{kDictionary,
                               -1,
                               {"Version", "Comparer", "HashSize"},
                               {TypeInfo::Primitive(PrimitiveType::Int32), TypeInfo::SystemClass(kComparer),
                                TypeInfo::Primitive(PrimitiveType::Int32)},
                               true};
    ClassInfo comparer{kComparer, -1, {}, {}, true};
    ClassInfo pair{
        kPair, -1, {"key", "value"}, {TypeInfo::Primitive(PrimitiveType::Int32), TypeInfo::Class("PlayerData", 0)}, true};
    ClassInfo player{"PlayerData",
                     0,
                     {"name", "avatarName", "list_records"},
                     {TypeInfo::Of(BinaryType::String), TypeInfo::Of(BinaryType::String), TypeInfo::SystemClass(kList)},
                     true};
    // Run writes the list's length for both `_size` and `_version`; the decoder reads `_items` and
    // `_size` alone.
    ClassInfo list{kList,
                   -1,
                   {"_items", "_size", "_version"},
                   {TypeInfo::Class("PlayerRecords[]", 0), TypeInfo::Primitive(PrimitiveType::Int32),
                    TypeInfo::Primitive(PrimitiveType::Int32)},
                   true};
    ClassInfo record{"PlayerRecords",
                     0,
                     {"date", "imgInit", "count_correct", "count_incorrect", "timeSpent", "correctAnswer", "imgUsed"},
                     {TypeInfo::Of(BinaryType::String), TypeInfo::Of(BinaryType::String),
                      TypeInfo::Primitive(PrimitiveType::Int32), TypeInfo::Primitive(PrimitiveType::Int32),
                      TypeInfo::PrimitiveArray(PrimitiveType::Single), TypeInfo::PrimitiveArray(PrimitiveType::Boolean),
                      TypeInfo::Of(BinaryType::StringArray)},
                     true};
};

const Classes& AllClasses() {
    // Built at the first call, when the name strings above have been initialised, and shared by
    // every encoding after that.
    static const Classes classes;
    return classes;
}

// A positive hash-table size for `count` entries, as the dictionary would have it: a prime.
int32_t HashSizeFor(std::size_t count) {
    // Trial division up to the square root; a number below 4 never enters the loop and counts as
    // prime, which is why the search below starts no lower than 3.
    auto prime = [](std::size_t n) {
        for (std::size_t d = 2; d * d <= n; ++d) {
            if (n % d == 0) return false;
        }
        return true;
    };
    // The first prime at or above the count: 1 gives 3, and 8 passes over 8, 9 and 10 to give 11.
    // The result is never 0, which would make a reader take the map for an empty one.
    std::size_t n = count < 3 ? 3 : count;
    while (!prime(n)) ++n;
    return static_cast<int32_t>(n);
}

// Writes the graph in the order .NET's formatter would: breadth first, level by level.
class Encoder {
public:
    using Sink = std::function<void(std::span<const uint8_t>)>;
    // With a sink, the stream goes to it in pieces; without, Run returns it whole.
    explicit Encoder(std::span<const SaveFileCodec::Entry> entries, const Sink* sink = nullptr)
        : entries_(entries), sink_(sink) {}

    // An object gets its id when the first reference to it is written, and its body follows in a
    // later pass. The passes therefore share the id tables below and must walk entries and records
    // in the same order. Every entry's `profile` must be non-null, as it is dereferenced without a
    // check.
    std::vector<uint8_t> Run() {
        const Classes& c = AllClasses();
        std::size_t records = 0;
        for (const auto& e : entries_) {
            if (e.profile->list_records) records += e.profile->list_records->size();
        }
        // With a sink the buffer needs room for one piece plus 64 KiB, as Pass looks at the size
        // only after whole records or arrays. Without one, this estimates the stream: 2 players
        // with 100 records in all reserve 1024 + 512 + 22000 = 23536 bytes.
        w_.Reserve(sink_ ? SaveFileCodec::kPiece + (std::size_t{64} << 10) : 1024 + entries_.size() * 256 + records * 220);
        strings_.reserve(entries_.size() * 2 + records * 4);

        // The root takes id 1, the comparer 2 and, when the map has entries, the array of pairs 3.
        // Moving any Next call renumbers whatever comes after it.
        const int32_t root = Next();
        w_.Header(root);
        const bool empty = entries_.empty();
        w_.Class(root, empty ? c.empty_dictionary : c.dictionary, library_);
        w_.Int32(static_cast<int32_t>(entries_.size()));
        const int32_t comparer = Next();
        w_.Reference(comparer);
        w_.Int32(empty ? 0 : HashSizeFor(entries_.size()));
        int32_t pairs = 0;
        if (!empty) {
            pairs = Next();
            w_.Reference(pairs);
        }
        // The comparer has no members, so its class record is the whole object.
        w_.Class(comparer, c.comparer, library_);
        // An empty map ends here, with ids 1 and 2 used and no library record written, since no
        // class of the app's library occurs in it.
        if (empty) return Finish();

        // Filled while the pairs are written and used by the next pass, which gives each player
        // the id its pair already refers to.
        std::vector<int32_t> player_ids(entries_.size());
        w_.ClassArray(pairs, static_cast<int32_t>(entries_.size()), BinaryType::SystemClass, kPair, 0);
        int32_t pair_metadata = 0;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const int32_t id = -Next();  // value types are recorded inline, under negative ids
            // The first pair carries the class description and later ones name its id. The library
            // record must come before that description, which refers to it. With two players the
            // ids run: pair -4, library 5, player 6, then pair -7, player 8.
            if (pair_metadata == 0) {
                NeedLibrary();
                w_.Class(id, c.pair, library_);
                pair_metadata = id;
            } else {
                w_.ClassWithId(id, pair_metadata);
            }
            w_.Int32(entries_[i].id);
            player_ids[i] = Next();
            w_.Reference(player_ids[i]);
        }

        std::vector<int32_t> list_ids(entries_.size(), 0);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const SavedProfile& p = *entries_[i].profile;
            // The first player written describes its class; `player_metadata_` then holds that
            // player's id for the others to refer to.
            Object(player_ids[i], c.player, player_metadata_);
            Text(p.name);
            Text(p.avatarName);
            // A null list and an empty one are kept apart: null is written here and leaves id 0,
            // while an empty list becomes an object of its own in the next pass.
            if (p.list_records) {
                list_ids[i] = Next();
                w_.Reference(list_ids[i]);
            } else {
                w_.Null();
            }
        }

        // Like .NET's lists, every empty list shares one empty array.
        std::vector<int32_t> items_ids(entries_.size(), 0);
        // Tells an owner of an array from a list that merely refers to one. For lists of 0, 2 and
        // 0 records, the first two own arrays and the third reuses the first one's id, so two
        // arrays are written.
        std::vector<bool> writes_items(entries_.size(), false);
        int32_t empty_items = 0;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const auto& list = entries_[i].profile->list_records;
            if (!list) continue;
            Object(list_ids[i], c.list, list_metadata_);
            if (!list->empty() || empty_items == 0) {
                items_ids[i] = Next();
                writes_items[i] = true;
                if (list->empty()) empty_items = items_ids[i];
            } else {
                items_ids[i] = empty_items;
            }
            w_.Reference(items_ids[i]);
            w_.Int32(static_cast<int32_t>(list->size()));
            // The second copy of the length fills `_version`.
            w_.Int32(static_cast<int32_t>(list->size()));
        }

        std::vector<int32_t> record_ids;
        record_ids.reserve(records);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const auto& list = entries_[i].profile->list_records;
            // Skips null lists, so `list` is not dereferenced for them, and empty lists that share
            // an array already written; writing that id twice would define one object twice.
            if (!writes_items[i]) continue;
            w_.ClassArray(items_ids[i], static_cast<int32_t>(list->size()), BinaryType::Class, "PlayerRecords", library_[0]);
            for (std::size_t k = 0; k < list->size(); ++k) {
                // Ids are appended player by player, in list order. The two record passes below
                // count `r` through the same order to find a record's id again.
                record_ids.push_back(Next());
                w_.Reference(record_ids.back());
            }
            // Called once a player's array is complete, so a long list can take the buffer past
            // kPiece before it is handed on.
            Pass();
        }

        // Three array ids per record, 0 for a null array.
        std::vector<int32_t> array_ids(records * 3, 0);
        std::size_t r = 0;
        for (const auto& e : entries_) {
            if (!e.profile->list_records) continue;
            for (const PlayerRecords& record : *e.profile->list_records) {
                // `r` runs over the records of all players together: with lists of 2 and 3
                // records, the second player's first record is r = 2 and its array ids are at 6, 7
                // and 8.
                Object(record_ids[r], c.record, record_metadata_);
                Text(record.date);
                Text(record.imgInit);
                w_.Int32(record.count_correct);
                w_.Int32(record.count_incorrect);
                // Writes the reference or a null and stores the new id in the table through the
                // reference parameter, for the pass that writes the arrays.
                ArrayReference(record.timeSpent.has_value(), array_ids[3 * r]);
                ArrayReference(record.correctAnswer.has_value(), array_ids[3 * r + 1]);
                ArrayReference(record.imgUsed.has_value(), array_ids[3 * r + 2]);
                ++r;
                Pass();
            }
        }

        // The count starts again because this pass visits the same records in the same order to
        // find the array ids given out above.
        r = 0;
        for (const auto& e : entries_) {
            if (!e.profile->list_records) continue;
            for (const PlayerRecords& record : *e.profile->list_records) {
                // An array is written exactly when its value is present, the same test that
                // decided between a reference and a null; the two must agree or a reference would
                // point at nothing.
                if (record.timeSpent) w_.Singles(array_ids[3 * r], {record.timeSpent->data(), record.timeSpent->size()});
                if (record.correctAnswer) {
                    w_.Booleans(array_ids[3 * r + 1], {record.correctAnswer->data(), record.correctAnswer->size()});
                }
                if (record.imgUsed) {
                    w_.StringArray(array_ids[3 * r + 2], static_cast<int32_t>(record.imgUsed->size()));
                    // The elements follow their array's header directly, one for each counted
                    // element. A name seen before takes its place as a reference, and a missing
                    // one as a null.
                    for (const auto& name : *record.imgUsed) Text(name);
                }
                ++r;
                Pass();
            }
        }
        return Finish();
    }

private:
    int32_t Next() { return next_++; }
    // Ends the stream. Without a sink the whole of it is returned; with one, the rest that never
    // filled a piece is handed over and the returned vector is empty.
    std::vector<uint8_t> Finish() {
        w_.MessageEnd();
        if (!sink_) return w_.Take();
        (*sink_)(w_.bytes());
        w_.Clear();
        return {};
    }
    // Hands a full piece to the sink.
    void Pass() {
        // Does nothing without a sink, so the stream gathers in the writer. The sink must be done
        // with the bytes when it returns, because the buffer is cleared for the next piece.
        if (!sink_ || w_.bytes().size() < SaveFileCodec::kPiece) return;
        (*sink_)(w_.bytes());
        w_.Clear();
    }
    void NeedLibrary() {
        // The library is recorded once, before the first class that belongs to it. Its id comes
        // from the same counter as the objects' ids, so the moment of this call shifts the ids
        // after it.
        if (library_[0] != 0) return;
        library_[0] = Next();
        w_.Library(library_[0], SaveFileCodec::kLibrary);
    }
    void Object(int32_t id, const ClassInfo& info, int32_t& metadata) {
        // `metadata` is the field of one class: 0 until the first object of that class is written
        // in full, then that object's id. Passing another class's field would give the object the
        // wrong members.
        if (metadata != 0) {
            w_.ClassWithId(id, metadata);
            return;
        }
        NeedLibrary();
        w_.Class(id, info, library_);
        metadata = id;
    }
    void Text(const std::optional<std::string>& text) {
        if (!text) {
            w_.Null();
            return;
        }
        Once(*text);
    }
    void Text(const FaceName& name) {
        if (!name) {
            w_.Null();
            return;
        }
        Once(*name);
    }
    // A record's date: its text stands in the record, which outlives the encoding.
    void Text(const RecordText& text) {
        if (!text) {
            w_.Null();
            return;
        }
        Once(*text);
    }
    // A text recorded once and referenced after. `text` stays where it is until the encoding
    // ends: the table of texts recorded views it.
    void Once(std::string_view text) {
        // One lookup both finds and reserves the entry; the placeholder 0 is replaced by the real
        // id below. A name used by two profiles is written as a string the first time and as a
        // reference the second.
        const auto [it, added] = strings_.try_emplace(text, 0);
        if (!added) {
            w_.Reference(it->second);
            return;
        }
        it->second = Next();
        w_.String(it->second, text);
    }
    void ArrayReference(bool present, int32_t& id) {
        // A missing array uses up no id and leaves its table slot at 0.
        if (!present) {
            w_.Null();
            return;
        }
        id = Next();
        w_.Reference(id);
    }

    // A view of the caller's entries, which must stay alive and unchanged until Run returns.
    std::span<const SaveFileCodec::Entry> entries_;
    const Sink* sink_ = nullptr;
    nrbf::Writer w_;
    int32_t next_ = 1;
    // Holds 0 until NeedLibrary runs. It is an array because the writer takes a table of library
    // ids, which the class descriptions index with 0.
    int32_t library_[1] = {0};
    int32_t player_metadata_ = 0;
    int32_t list_metadata_ = 0;
    int32_t record_metadata_ = 0;
    std::unordered_map<std::string_view, int32_t> strings_;
};

struct DecodeFailure {
    // Reaches the caller as the error text when DecodeGeneral catches the failure.
    std::string message;
};

[[noreturn]] void Fail(std::string message) { throw DecodeFailure{std::move(message)}; }

using saved::Kind;
using namespace saved;  // the member slots

// Where a value stands ("player 3's record 12's imgUsed"), for a failure's message. A file
// holds a hundred thousand records: the text is made only when something fails.
class Place {
public:
    // Keeps bare pointers to the text and to the enclosing place, so both must outlive this
    // object. String literals and places held by a calling function meet that.
    explicit Place(const char* part, int64_t number = -1, const Place* up = nullptr) : up_(up), part_(part), number_(number) {}
    Place(const Place& up, const char* part, int64_t number = -1) : Place(part, number, &up) {}
    std::string Text() const {
        // Builds from the outermost place inwards. A negative number means the part has none and
        // is left out.
        std::string text = up_ ? up_->Text() : std::string();
        text += part_;
        if (number_ >= 0) text += std::to_string(number_);
        return text;
    }

private:
    const Place* up_;
    const char* part_;
    int64_t number_;
};

class Decoder {
public:
    // The per-class tables are sized once here and indexed by the class number in a node. The
    // budget grows with the input, so a large file may expand further than a small one.
    Decoder(const nrbf::Document& doc, std::size_t input_size, std::vector<std::string>* unread)
        : doc_(doc),
          kinds_(doc.ClassCount(), Kind::Unknown),
          members_(doc.ClassCount()),
          budget_(nrbf::SizeOf(input_size, 32, std::uint64_t{64} << 20)),
          unread_(unread) {}

    // Walks from the root map through its pairs to the players, and Profile goes on to lists and
    // records. Whatever does not fit ends the decoding through Fail, so a partly read map is never
    // returned; content merely passed over is noted through Unread.
    std::vector<SaveFileCodec::Profile> Run() {
        const Node& root = doc_.NodeAt(doc_.Root());
        // KindOf runs before any member of the root is read, because it also fills in the
        // positions that Int and Member use.
        if (root.kind != NodeKind::Object || KindOf(root) != Kind::Dictionary) {
            Fail("the root object is " + Describe(root) + ", not a map of player ids to PlayerData");
        }
        const Place map("the player map");
        const auto hash_size = Int(root, kHashSize, map);
        if (hash_size < 0) Fail("the player map's HashSize is negative (" + std::to_string(hash_size) + ")");
        std::vector<SaveFileCodec::Profile> profiles;
        const Value* pairs_value = Member(root, kKeyValuePairs);
        if (hash_size == 0) {
            // .NET's reader takes HashSize 0 for an empty map and never looks at the entries.
            const Node* pairs = pairs_value ? doc_.Target(*pairs_value) : nullptr;
            if (pairs && pairs->kind == NodeKind::Array) {
                // Null elements are not counted, so an array of nothing but nulls gives no note.
                const std::size_t held = NonNull(doc_.Values(*pairs), 0);
                if (held > 0) {
                    Unread("the player map declares HashSize 0 but holds " + std::to_string(held) +
                           (held == 1 ? " entry" : " entries") + ", which are not read");
                }
            }
            return profiles;
        }
        if (!pairs_value) Fail("the player map has a HashSize but no KeyValuePairs");
        const Node* pairs = doc_.Target(*pairs_value);
        if (!pairs || pairs->kind != NodeKind::Array) Fail("the player map's KeyValuePairs is not an array");
        const auto elements = doc_.Values(*pairs);
        profiles.reserve(elements.size());
        std::unordered_set<int32_t> ids;
        const Place entry("an entry of the player map");
        for (const Value& element : elements) {
            const Node* pair = doc_.Target(element);
            if (!pair || pair->kind != NodeKind::Object || KindOf(*pair) != Kind::Pair) {
                Fail("an entry of the player map is not a KeyValuePair of an id and a PlayerData");
            }
            const int32_t id = Int(*pair, kKey, entry);
            // `insert` reports whether the id was new. A repeated id fails the whole file instead
            // of letting one profile replace another.
            if (!ids.insert(id).second) Fail("player id " + std::to_string(id) + " appears twice");
            const Value* value = Member(*pair, kValue);
            // Target's result is tested before its kind, so a missing or null value reaches the
            // message below as "null".
            const Node* player = value ? doc_.Target(*value) : nullptr;
            if (!player || player->kind != NodeKind::Object || KindOf(*player) != Kind::Player) {
                Fail("player " + std::to_string(id) + " is " + (player ? Describe(*player) : "null") + ", not a PlayerData");
            }
            profiles.push_back({id, Profile(*player, id)});
        }
        return profiles;
    }

private:
    void Unread(std::string what) {
        if (unread_) unread_->push_back(std::move(what));
    }
    static std::size_t NonNull(std::span<const Value> elements, std::size_t from) {
        std::size_t n = 0;
        for (std::size_t i = from; i < elements.size(); ++i) n += elements[i].IsNull() ? 0 : 1;
        return n;
    }

    std::string Describe(const Node& node) const {
        switch (node.kind) {
            case NodeKind::Object: return "a " + doc_.Class(node).name;
            case NodeKind::String: return "a string";
            default: return "an array";
        }
    }

    Kind KindOf(const Node& object) {
        // Classes are examined once and the answer is kept under the class's number, so a file
        // with many records compares names only for the first of them. A class accepted as Other
        // is remembered too.
        Kind& kind = kinds_[object.info];
        if (kind != Kind::Unknown) return kind;
        const ClassInfo& info = doc_.Class(object);
        const auto found = saved::KindOfClass(info.name, [&](std::string_view m) { return info.MemberIndex(m) >= 0; });
        if (!found) Fail("class " + info.name + " lacks some of its members");
        kind = *found;
        const auto& names = MembersOf(kind);
        // Turns slots into positions in this class's own member order, which may differ from ours;
        // a negative position marks a member the class does not have, such as KeyValuePairs in an
        // empty map.
        for (std::size_t i = 0; i < names.size(); ++i) members_[object.info][i] = info.MemberIndex(names[i]);
        return kind;
    }

    // The member in that slot of its kind's members (KindOf found the object's kind), or nullptr.
    const Value* Member(const Node& object, std::size_t slot) const {
        // Valid only after KindOf has been called for this object's class and returned the kind
        // that `slot` belongs to; before that the table holds zeros, which look like a real
        // position.
        const int index = members_[object.info][slot];
        if (index < 0 || static_cast<uint32_t>(index) >= object.count) return nullptr;
        return &doc_.Values(object)[static_cast<std::size_t>(index)];
    }

    void Spend(std::uint64_t amount) {
        // Shared objects could make a small file expand into a huge store: stop well before.
        if (amount > budget_) Fail("the file refers to its objects more often than a store could");
        budget_ -= amount;
    }

    int32_t Int(const Node& object, std::size_t slot, const Place& owner) {
        const Value* v = Member(object, slot);
        if (v && v->kind == Value::Kind::Primitive && v->type == PrimitiveType::Int32) {
            // The value is the low 32 bits, read as a signed number: 0xFFFFFFFF gives -1.
            return static_cast<int32_t>(static_cast<uint32_t>(v->bits));
        }
        // KindOf answers from its table here, since the slot could not have been used otherwise;
        // it supplies the member's name for the message.
        Fail(owner.Text() + "'s " + std::string(MembersOf(KindOf(object))[slot]) + " is not an Int32");
    }

    std::optional<std::string> Text(const Value& v, const Place& what) {
        // A null stays nullopt and an empty string becomes an empty text, so encoding the profile
        // again writes the same distinction.
        if (v.IsNull()) return std::nullopt;
        const Node* node = doc_.Target(v);
        if (!node || node->kind != NodeKind::String) Fail(what.Text() + " is not a string");
        // Charged at every use, because each use makes a copy of its own even when many objects
        // refer to one string.
        Spend(nrbf::SizeOf(node->count, 1, 16));
        return std::string(doc_.Text(*node));
    }

    SavedProfile Profile(const Node& player, int32_t id) {
        const Place owner("player ", id);
        SavedProfile p;
        // KindOf reports Player only for a class that has all three members, so their slots hold
        // real positions here.
        p.name = Text(*Member(player, kName), Place(owner, "'s name"));
        p.avatarName = Text(*Member(player, kAvatarName), Place(owner, "'s avatarName"));
        const Value& list_value = *Member(player, kListRecords);
        // A null list leaves `list_records` without a value, unlike an empty list, for which it is
        // set to an empty one.
        if (list_value.IsNull()) return p;
        const Node* list = doc_.Target(list_value);
        if (!list || list->kind != NodeKind::Object || KindOf(*list) != Kind::List) {
            Fail(owner.Text() + "'s list_records is not a List of PlayerRecords");
        }
        const int32_t size = Int(*list, kSize, Place(owner, "'s list_records"));
        const Value& items_value = *Member(*list, kItems);
        const Node* items = doc_.Target(items_value);
        // A list with no array is accepted only when it claims no records; with any other size it
        // fails just below.
        if (items_value.IsNull() && size == 0) {
            p.list_records.emplace();
            return p;
        }
        if (!items || items->kind != NodeKind::Array) Fail(owner.Text() + "'s list_records has no array of records");
        // The sign is tested first, as the cast would turn a negative size into a large one. An
        // array longer than the list is normal spare room: 2 records in an array of 4 pass, 5 in
        // an array of 4 fail.
        if (size < 0 || static_cast<uint32_t>(size) > items->count) {
            Fail(owner.Text() + "'s list_records holds " + std::to_string(size) + " records in an array of " +
                 std::to_string(items->count));
        }
        auto& records = p.list_records.emplace();
        records.reserve(static_cast<std::size_t>(size));
        const auto elements = doc_.Values(*items);
        for (int32_t i = 0; i < size; ++i) {
            // A null among the first `size` elements fails the file, while nulls past them are
            // ignored.
            const Node* record = doc_.Target(elements[static_cast<std::size_t>(i)]);
            if (!record || record->kind != NodeKind::Object || KindOf(*record) != Kind::Record) {
                Fail("record " + std::to_string(i) + " of " + owner.Text() + " is " + (record ? Describe(*record) : "null") +
                     ", not a PlayerRecords");
            }
            records.push_back(Record(*record, Place(owner, "'s record ", i)));
        }
        // Like .NET, the list is its first _size items; whatever lies past them is not read.
        const std::size_t past = NonNull(elements, static_cast<std::size_t>(size));
        if (past > 0) {
            Unread(owner.Text() + "'s list_records declares " + std::to_string(size) + (size == 1 ? " record" : " records") +
                   " but holds " + std::to_string(past) + " more past them, which are not read");
        }
        return p;
    }

    PlayerRecords Record(const Node& node, const Place& owner) {
        // A fixed charge for each record, on top of what its texts and arrays cost, so a list that
        // names one record over and over still uses up the budget.
        Spend(64);
        PlayerRecords r;
        r.date = Text(*Member(node, kDate), Place(owner, "'s date"));
        r.imgInit = Text(*Member(node, kImgInit), Place(owner, "'s imgInit"));
        r.count_correct = Int(node, kCountCorrect, owner);
        r.count_incorrect = Int(node, kCountIncorrect, owner);
        r.timeSpent = Singles(*Member(node, kTimeSpent), Place(owner, "'s timeSpent"));
        r.correctAnswer = Booleans(*Member(node, kCorrectAnswer), Place(owner, "'s correctAnswer"));
        r.imgUsed = Strings(*Member(node, kImgUsed), Place(owner, "'s imgUsed"));
        return r;
    }

    // The elements of a primitive array, whether recorded as ArraySinglePrimitive or as a
    // one-dimensional BinaryArray.
    template <typename T>
    std::optional<std::vector<T>> Primitives(const Value& v, PrimitiveType type, const Place& what) {
        // A null array gives nullopt and an array without elements gives an empty vector; the
        // encoder writes the two differently.
        if (v.IsNull()) return std::nullopt;
        const Node* node = doc_.Target(v);
        if (node && node->kind == NodeKind::PrimitiveArray && node->primitive == type) {
            // The charge comes before the allocation, so an expansion past the budget fails before
            // its memory is asked for.
            Spend(nrbf::SizeOf(node->count, sizeof(T), 16));
            const auto raw = doc_.Raw(*node);
            std::vector<T> out(node->count);
            if constexpr (std::is_same_v<T, float>) {
                if constexpr (std::endian::native == std::endian::little) {
                    // The stream stores floats in little-endian order, so on such a machine the
                    // bytes are copied as they stand. The test keeps memcpy from being handed the
                    // null pointer an empty span may have.
                    if (!raw.empty()) std::memcpy(out.data(), raw.data(), raw.size());
                } else {
                    for (std::size_t i = 0; i < out.size(); ++i) {
                        uint32_t bits = 0;
                        // Puts the lowest byte first, whatever the machine's own order: bytes 00
                        // 00 80 3F give 0x3F800000, which is 1.0.
                        for (std::size_t b = 0; b < 4; ++b) bits |= uint32_t{raw[4 * i + b]} << (8 * b);
                        out[i] = std::bit_cast<float>(bits);
                    }
                }
            } else {
                // Any byte other than 0 counts as true.
                for (std::size_t i = 0; i < out.size(); ++i) out[i] = raw[i] != 0;
            }
            return out;
        }
        // The second accepted form holds one Value per element. The element type must match
        // exactly, and more than one dimension is refused because the result is a flat list.
        if (node && node->kind == NodeKind::Array && doc_.Array(*node).element == TypeInfo::Primitive(type) &&
            doc_.Array(*node).lengths.size() <= 1) {
            const auto elements = doc_.Values(*node);
            Spend(nrbf::SizeOf(elements.size(), sizeof(T), 16));
            std::vector<T> out;
            out.reserve(elements.size());
            for (const Value& e : elements) {
                if constexpr (std::is_same_v<T, float>) {
                    // `bits` holds the float's bit pattern, so it is reinterpreted; converting it
                    // as a number would turn 1.0 into 1065353216.
                    out.push_back(std::bit_cast<float>(static_cast<uint32_t>(e.bits)));
                } else {
                    out.push_back(e.bits != 0);
                }
            }
            return out;
        }
        Fail(what.Text() + " is not an array of " + std::string(nrbf::Name(type)));
    }
    std::optional<std::vector<float>> Singles(const Value& v, const Place& what) {
        return Primitives<float>(v, PrimitiveType::Single, what);
    }
    std::optional<std::vector<bool>> Booleans(const Value& v, const Place& what) {
        return Primitives<bool>(v, PrimitiveType::Boolean, what);
    }

    std::optional<PlayerRecords::Names> Strings(const Value& v, const Place& what) {
        if (v.IsNull()) return std::nullopt;
        const Node* node = doc_.Target(v);
        // The array's declared element type is not looked at; Name checks each element instead, so
        // an array of another type passes if its elements are strings or nulls.
        if (!node || node->kind != NodeKind::Array || doc_.Array(*node).lengths.size() > 1) {
            Fail(what.Text() + " is not an array of strings");
        }
        const auto elements = doc_.Values(*node);
        Spend(nrbf::SizeOf(elements.size(), 32, 16));
        PlayerRecords::Names out;
        out.reserve(elements.size());
        const Place element(what, "'s element");
        // Null elements are kept as names without a value, so the others keep their positions in
        // the list.
        for (const Value& e : elements) out.push_back(Name(e, element));
        return out;
    }

    // One FaceName for every use of a string in the file: a face's name is recorded once and
    // referenced by every round that showed the face.
    FaceName Name(const Value& v, const Place& what) {
        if (v.IsNull()) return {};
        // The key is the string's node, so two equal strings recorded separately get separate
        // entries. When the check below fails, the empty entry does no harm, because the exception
        // ends the whole decoding.
        const auto [it, added] = names_.try_emplace(v.node);
        if (added) {
            const Node* node = doc_.Target(v);
            if (!node || node->kind != NodeKind::String) Fail(what.Text() + " is not a string");
            it->second = FaceName(doc_.Text(*node));
        }
        // Every use is charged, including those answered from the table. The node is known to be a
        // string by now, so its count is the text's length.
        Spend(nrbf::SizeOf(doc_.NodeAt(v.node).count, 1, 16));
        return it->second;
    }

    // Held by reference: the document must outlive the decoder.
    const nrbf::Document& doc_;
    std::vector<Kind> kinds_;
    // Filled by KindOf. Slots past the number of names a kind has stay 0 and mean nothing.
    std::vector<std::array<int, kMaxMembers>> members_;  // per class: positions of its kind's members
    std::uint64_t budget_;                               // in 64 bits: a 32-bit size_t would wrap for inputs past 128 MB
    std::vector<std::string>* unread_;
    std::unordered_map<uint32_t, FaceName> names_;  // by string node
};

}  // namespace

std::vector<uint8_t> SaveFileCodec::Encode(std::span<const Entry> entries) { return Encoder(entries).Run(); }

void SaveFileCodec::Encode(std::span<const Entry> entries, const std::function<void(std::span<const uint8_t>)>& sink) {
    // The returned vector is empty here, as everything has gone to the sink by the time Run ends.
    Encoder(entries, &sink).Run();
}

std::optional<std::vector<SaveFileCodec::Profile>> SaveFileCodec::Decode(std::span<const uint8_t> bytes, std::string* error,
                                                                         std::vector<std::string>* unread) {
    // The direct decoder is tried first, and its refusal is not an error in itself: the general
    // one then decides and supplies the reason. On success `error` keeps whatever it held.
    if (auto profiles = SaveFileDirectDecoder::Decode(bytes)) {
        if (unread) unread->clear();
        return profiles;
    }
    return DecodeGeneral(bytes, error, unread);
}

std::optional<std::vector<SaveFileCodec::Profile>> SaveFileCodec::Load(const std::filesystem::path& file, std::string* error,
                                                                       std::vector<std::string>* unread,
                                                                       std::optional<SaveFile::FileIdentity>* identity) {
    // At most two rounds. A file that changed during the first is opened and read once more; a
    // change during the second gives up. Each `break` leads to the whole-file read below, which
    // finds the result or the reason.
    for (int attempt = 0;; ++attempt) {
        const auto pieces = SaveFile::OpenPieces(file);
        if (!pieces) break;
        auto profiles = SaveFileDirectDecoder::Decode(static_cast<uint64_t>(pieces->identity().size),
                                                      [&](uint8_t* into, std::size_t n) { return pieces->Read(into, n); });
        // A failed read is not a change: the whole file, read again, says what failed.
        if (pieces->Failed()) break;
        // Profiles are returned only if the file kept its size and time throughout; otherwise the
        // pieces could come from two different states of it.
        if (pieces->Unchanged()) {
            // Not in the usual layout: the whole file, read again, says.
            if (!profiles) break;
            if (identity) *identity = pieces->identity();
            if (unread) unread->clear();
            return profiles;
        }
        if (attempt == 1) {
            if (error) *error = "the file changed while it was read: " + file.string();
            // The caller gets the identity of what is at the path now, or nullopt if nothing is,
            // even though no profiles are returned.
            if (identity) *identity = SaveFile::Identify(file);
            return std::nullopt;
        }
    }
    SaveFile::FileIdentity read;
    const auto bytes = SaveFile::Read(file, error, &read);
    // The identity from the open file belongs to the very bytes decoded below. When the read
    // failed there is none, so the path is asked instead.
    if (identity) *identity = bytes ? std::optional(read) : SaveFile::Identify(file);
    if (!bytes) return std::nullopt;
    return Decode(*bytes, error, unread);
}

std::optional<std::vector<SaveFileCodec::Profile>> SaveFileCodec::DecodeGeneral(std::span<const uint8_t> bytes,
                                                                                std::string* error,
                                                                                std::vector<std::string>* unread) {
    nrbf::ReadError read_error;
    const auto doc = nrbf::Reader::Read(bytes, &read_error);
    if (!doc) {
        if (error) *error = "not a readable MS-NRBF stream: " + read_error.ToString();
        return std::nullopt;
    }
    try {
        // Notes gather here and move to the caller only after Run succeeds, so a failed decoding
        // leaves `unread` as it was.
        std::vector<std::string> notes;
        auto profiles = Decoder(*doc, bytes.size(), &notes).Run();
        if (unread) *unread = std::move(notes);
        return profiles;
    } catch (const DecodeFailure& f) {
        if (error) *error = f.message;
    } catch (const std::bad_alloc&) {
        if (error) *error = "out of memory";
    } catch (const std::length_error&) {
        if (error) *error = "out of memory";
    }
    // Reached from each of the handlers above, after `error` has been set if the caller gave one.
    return std::nullopt;
}

}  // namespace profiles
