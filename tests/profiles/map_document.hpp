// A document shaped like a player map, for files no writer of ours makes.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "nrbf/document.hpp"
#include "nrbf/document_writer.hpp"

namespace profiles_testing {

using nrbf::Document;
using nrbf::Value;

// PlayerRecords with its members' types, as .NET's formatter records the class (library 0).
inline nrbf::ClassInfo TypedRecordClass() {
    using nrbf::BinaryType;
    using nrbf::PrimitiveType;
    using nrbf::TypeInfo;
    // The two lists run in parallel: each type belongs to the name at the same index, so
    // "timeSpent" is the Single array and "correctAnswer" the Boolean one. A member added to one
    // list needs its partner in the other. The final true goes with the filled type list; the
    // untyped classes below pass an empty one and false.
    return {"PlayerRecords",
            0,
            {"date", "imgInit", "count_correct", "count_incorrect", "timeSpent", "correctAnswer", "imgUsed"},
            {TypeInfo::Of(BinaryType::String), TypeInfo::Of(BinaryType::String), TypeInfo::Primitive(PrimitiveType::Int32),
             TypeInfo::Primitive(PrimitiveType::Int32), TypeInfo::PrimitiveArray(PrimitiveType::Single),
             TypeInfo::PrimitiveArray(PrimitiveType::Boolean), TypeInfo::Of(BinaryType::StringArray)},
            true};
}

// Builds the object graph from the leaves up: Record, List, Player, Pair, Pairs, then Map. Each
// builder adds its object to `doc` and returns the id that Value::Object turns into a reference
// for the next one. Bytes comes last, with the id of the outermost object.
struct MapDocument {
    Document doc;
    // Initialised through `doc`, so it has to stay declared after it.
    int32_t lib = doc.AddLibrary("SomeOtherLibrary, Version=9.9.9.9");
    uint32_t dictionary_class = 0;

    static std::string Int() { return "[System.Int32, mscorlib]"; }
    static std::string PlayerArg() { return "[PlayerData, SomeOtherLibrary]"; }

    // A nullopt leaves the member out altogether, name and value, while a Value::Null() keeps the
    // member and stores null in it. Names and values are pushed together so that their indexes
    // match: Map(nullopt, p, true) gives "Unrelated" = 5, then "KeyValuePairs" = p.
    uint32_t Map(std::optional<Value> hash_size, std::optional<Value> pairs, bool extra_member = false) {
        nrbf::ClassInfo info{"System.Collections.Generic.Dictionary`2[" + Int() + "," + PlayerArg() + "]", -1, {}, {}, false};
        std::vector<Value> values;
        // Placed first, it shifts the real members along, so a reader that goes by position
        // instead of by name picks up the 5.
        if (extra_member) {
            info.member_names.push_back("Unrelated");
            values.push_back(Value::Int32(5));
        }
        if (pairs) {
            info.member_names.push_back("KeyValuePairs");
            values.push_back(*pairs);
        }
        if (hash_size) {
            info.member_names.push_back("HashSize");
            values.push_back(*hash_size);
        }
        return doc.AddObject(doc.AddClass(info), values);
    }
    // The elements go in as given, so a test can put nulls or values of the wrong kind among the
    // pairs.
    uint32_t Pairs(const std::vector<Value>& elements) {
        nrbf::ArrayInfo info;
        return doc.AddArray(doc.AddArrayInfo(info), elements);
    }
    uint32_t Pair(Value key, Value player) {
        // Members in another order than .NET's, with an unrelated one among them.
        nrbf::ClassInfo info{"System.Collections.Generic.KeyValuePair`2[" + Int() + "," + PlayerArg() + "]",
                             -1,
                             {"value", "note", "key"},
                             {},
                             false};
        // The values follow the member list above: the player under "value", null under "note",
        // the key last.
        return doc.AddObject(doc.AddClass(info), std::vector{player, Value::Null(), key}, true);
    }
    uint32_t Player(const char* name, Value list) {
        nrbf::ClassInfo info{"PlayerData", lib, {"list_records", "avatarName", "name"}, {}, false};
        return doc.AddObject(doc.AddClass(info), std::vector{list, Value::Null(), Value::Object(doc.AddString(name))});
    }
    // `size` is stored apart from the number of items, so the two can disagree: three items with
    // size 2 is a list with a spare slot, and three items with size 5 claims more than the array
    // holds.
    uint32_t List(std::vector<Value> items, int32_t size) {
        nrbf::ArrayInfo array;
        const uint32_t a = doc.AddArray(doc.AddArrayInfo(array), items);
        nrbf::ClassInfo info{"System.Collections.Generic.List`1[[PlayerRecords, x]]", -1, {"_size", "_items"}, {}, false};
        return doc.AddObject(doc.AddClass(info), std::vector{Value::Int32(size), Value::Object(a)});
    }
    uint32_t Record(Value img_used) {
        nrbf::ClassInfo info{"PlayerRecords",
                             lib,
                             {"date", "imgInit", "count_correct", "count_incorrect", "timeSpent", "correctAnswer", "imgUsed"},
                             {},
                             false};
        return doc.AddObject(doc.AddClass(info), std::vector{Value::Object(doc.AddString("d")), Value::Null(), Value::Int32(1),
                                                             Value::Int32(2), Value::Null(), Value::Null(), img_used});
    }
    // A record whose member at `index` (in .NET's order) is `value`, every other one well formed.
    uint32_t RecordWith(std::size_t index, Value value) {
        nrbf::ClassInfo info{"PlayerRecords",
                             lib,
                             {"date", "imgInit", "count_correct", "count_incorrect", "timeSpent", "correctAnswer", "imgUsed"},
                             {},
                             false};
        std::vector<Value> members{Value::Object(doc.AddString("d")),
                                   Value::Null(),
                                   Value::Int32(1),
                                   Value::Int32(2),
                                   Value::Null(),
                                   Value::Null(),
                                   Value::Null()};
        // Replaces one default after all seven are in place; at() throws for an index above 6.
        members.at(index) = value;
        return doc.AddObject(doc.AddClass(info), members);
    }
    // The root has to be set before writing. A failed write is reported as a test failure with the
    // writer's error, and the caller gets an empty vector.
    std::vector<uint8_t> Bytes(uint32_t root) {
        doc.SetRoot(root);
        std::string error;
        auto bytes = nrbf::DocumentWriter::Write(doc, &error);
        EXPECT_TRUE(bytes) << error;
        return bytes.value_or(std::vector<uint8_t>{});
    }
};

}  // namespace profiles_testing
