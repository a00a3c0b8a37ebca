// JSON text of the store, written by hand so that floats keep their shortest exact form.
#include "store_json.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_set>

namespace {

using nlohmann::json;

// Lets the library do the escaping. Non-ASCII characters stay as they are, and bytes that are not
// valid UTF-8 become the replacement character; the default handler would throw and stop the whole
// dump.
void Quote(std::string& out, const std::string& text) {
    out += json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

// An absent text becomes null and an empty one "", so OptionalText can tell them apart when the
// JSON is read back.
void Text(std::string& out, const std::optional<std::string>& text) {
    if (text) {
        Quote(out, *text);
    } else {
        out += "null";
    }
}

// JSON has no number for NaN or the infinities, so they are written as strings, spelled exactly as
// ReadFloat expects them.
void Float(std::string& out, float f) {
    if (std::isnan(f)) {
        out += "\"NaN\"";
    } else if (std::isinf(f)) {
        out += f > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    } else if (f == 0 && std::signbit(f)) {
        out += "-0.0";  // "-0" would read back as the integer 0
    } else {
        char buffer[32];
        // Without a precision, to_chars gives the shortest text that reads back as the same float:
        // 0.1f becomes 0.1, where widening to double first would give 0.10000000149011612. A whole
        // value such as 2 has no decimal point.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, f).ptr;
        out.append(buffer, end);
    }
}

// Keeps an absent list (null) distinct from an empty one ([]). The caller's function appends each
// element to the same string, and the separator goes before each element but the first, as in "[1,
// 2, 3]".
template <typename Values, typename Each>
void List(std::string& out, const std::optional<Values>& list, Each each) {
    if (!list) {
        out += "null";
        return;
    }
    out += "[";
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (i) out += ", ";
        each((*list)[i]);
    }
    out += "]";
}

// Builds the DOM like nlohmann's own parser, but keeps for each non-integer number the float
// nearest to its text, widened to double: going through the nearest double first would round
// twice and turn two floats (+-7.038531e-26) into their neighbours.
class FloatExactParser : public nlohmann::detail::json_sax_dom_parser<json> {
public:
    using json_sax_dom_parser::json_sax_dom_parser;
    // Hides the base class's function, which is not virtual; it is still the one called because
    // sax_parse is a template on the parser's type. If the text does not fit a float, as with
    // 1e39, the double is kept so that ReadFloat can refuse it with the name of the field.
    bool number_float(double value, const std::string& text) {
        float f = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), f);
        const bool exact = ec == std::errc() && end == text.data() + text.size();
        return json_sax_dom_parser::number_float(exact ? static_cast<double>(f) : value, text);
    }
};

// Not derived from std::exception, so neither the json handlers nor the one in main would catch
// it. Whatever may call Fail must run inside the second try block of StoreJson::Read.
struct Failure {
    std::string message;
};

// Marked noreturn so that functions such as Int may end in a call to it without returning a value.
[[noreturn]] void Fail(std::string message) { throw Failure{std::move(message)}; }

// Demands exactly these keys, in any order. An unknown key is refused so that a misspelt one is
// reported rather than dropped. The check for missing ones must come before the callers' lookups,
// because operator[] on a const json object has undefined behaviour for an absent key.
void Keys(const json& object, std::initializer_list<const char*> keys, const std::string& what) {
    if (!object.is_object()) Fail(what + " is not an object");
    std::set<std::string> known(keys.begin(), keys.end());
    for (const auto& [key, value] : object.items()) {
        if (!known.count(key)) Fail(what + " has an unknown key \"" + key + "\"");
    }
    for (const char* key : keys) {
        if (!object.contains(key)) Fail(what + " lacks the key \"" + key + "\"");
    }
}

int32_t Int(const json& v, const std::string& what) {
    // Unsigned goes first because is_number_integer is also true for unsigned values:
    // 18446744073709551615 read as int64_t would turn into -1 and pass the range test below.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            return static_cast<int32_t>(v.get<uint64_t>());
        }
        Fail(what + " is beyond a 32-bit integer");
    }
    if (v.is_number_integer()) {
        const auto i = v.get<int64_t>();
        if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max()) {
            return static_cast<int32_t>(i);
        }
        Fail(what + " is beyond a 32-bit integer");
    }
    // Reached by numbers with a fraction or exponent too, so 3.0 is refused even though its value
    // is whole.
    Fail(what + " is not a 32-bit integer");
}

std::optional<std::string> OptionalText(const json& v, const std::string& what) {
    if (v.is_null()) return std::nullopt;
    if (!v.is_string()) Fail(what + " is neither a text nor null");
    return v.get<std::string>();
}

float ReadFloat(const json& v, const std::string& what) {
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<float>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
        Fail(what + " is the text \"" + s + "\", not a number");
    }
    // Integers are accepted as well, since Float writes a value such as 2 without a decimal point.
    if (!v.is_number()) Fail(what + " is not a number");
    // The parser put the float nearest to the text here (see FloatExactParser).
    const double d = v.get<double>();
    const auto f = static_cast<float>(d);
    // A number such as 1e39 fits a double but turns into infinity here. A real infinity has to be
    // spelled as a string, so this one can only come from a number that is too large.
    if (std::isinf(f)) Fail(what + " is beyond the range of a 32-bit float");
    return f;
}

// The counterpart of List: null gives an absent list and [] an empty one. Each element's reader
// gets its own path, so an error deep inside reads like "profile 0.records[2].timeSpent[5] is not
// a number".
template <typename T, typename Each>
std::optional<std::vector<T>> ReadList(const json& v, const std::string& what, Each each) {
    if (v.is_null()) return std::nullopt;
    if (!v.is_array()) Fail(what + " is neither an array nor null");
    std::vector<T> out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) out.push_back(each(v[i], what + "[" + std::to_string(i) + "]"));
    return out;
}

// Keys runs first, which makes the lookups below valid. The lengths of the three lists are not
// compared with each other or with the two counts, so code using a record must allow for lists of
// different lengths.
profiles::PlayerRecords ReadRecord(const json& r, const std::string& what) {
    Keys(r, {"date", "imgInit", "count_correct", "count_incorrect", "timeSpent", "correctAnswer", "imgUsed"}, what);
    profiles::PlayerRecords record;
    record.date = OptionalText(r["date"], what + ".date");
    record.imgInit = OptionalText(r["imgInit"], what + ".imgInit");
    record.count_correct = Int(r["count_correct"], what + ".count_correct");
    record.count_incorrect = Int(r["count_incorrect"], what + ".count_incorrect");
    record.timeSpent = ReadList<float>(r["timeSpent"], what + ".timeSpent", ReadFloat);
    record.correctAnswer = ReadList<bool>(r["correctAnswer"], what + ".correctAnswer",
                                          [](const json& b, const std::string& w) {
                                              if (!b.is_boolean()) Fail(w + " is not true or false");
                                              return b.get<bool>();
                                          });
    record.imgUsed = ReadList<profiles::FaceName>(r["imgUsed"], what + ".imgUsed", OptionalText);
    return record;
}

}  // namespace

// Writes every key even when its value is null, because Read refuses an object that lacks one. A
// key added or renamed here must change in the matching Keys call too. Each record takes one line
// of the output.
std::string StoreJson::Write(const std::vector<profiles::SaveFileCodec::Profile>& profiles) {
    std::string out = "[";
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        const auto& [id, p] = profiles[i];
        out += i ? ",\n" : "\n";
        out += "  {\n    \"id\": " + std::to_string(id) + ",\n    \"name\": ";
        Text(out, p.name);
        out += ",\n    \"avatarName\": ";
        Text(out, p.avatarName);
        out += ",\n    \"records\": ";
        if (!p.list_records) {
            out += "null";
        } else if (p.list_records->empty()) {
            out += "[]";
        } else {
            out += "[";
            for (std::size_t k = 0; k < p.list_records->size(); ++k) {
                const profiles::PlayerRecords& r = (*p.list_records)[k];
                out += k ? ",\n      {" : "\n      {";
                out += "\"date\": ";
                Text(out, r.date);
                out += ", \"imgInit\": ";
                Text(out, r.imgInit);
                out += ", \"count_correct\": " + std::to_string(r.count_correct);
                out += ", \"count_incorrect\": " + std::to_string(r.count_incorrect);
                out += ", \"timeSpent\": ";
                List(out, r.timeSpent, [&](float f) { Float(out, f); });
                out += ", \"correctAnswer\": ";
                List(out, r.correctAnswer, [&](bool b) { out += b ? "true" : "false"; });
                out += ", \"imgUsed\": ";
                List(out, r.imgUsed, [&](const std::optional<std::string>& s) { Text(out, s); });
                out += "}";
            }
            out += "\n    ]";
        }
        out += "\n  }";
    }
    // An empty store comes out as "[]" on one line; otherwise the closing bracket gets a line of
    // its own.
    out += profiles.empty() ? "]\n" : "\n]\n";
    return out;
}

// Works in two stages: the text is parsed into doc, then doc is checked and converted. The result
// is all or nothing: the first problem ends the reading with nullopt, and its message goes to
// error unless that is null.
std::optional<std::vector<profiles::SaveFileCodec::Profile>> StoreJson::Read(std::string_view text, std::string* error) {
    json doc;
    try {
        FloatExactParser parser(doc);
        // The result is not needed: with the parser's default settings an error is thrown, not
        // returned. The parse_error handler must stay ahead of the one for json::exception, its
        // base class.
        json::sax_parse(text, &parser);
    } catch (const json::parse_error& e) {
        if (error) *error = std::string("malformed JSON: ") + e.what();
        return std::nullopt;
    } catch (const json::exception& e) {
        // Not only syntax: a number beyond a double (1e400) is out_of_range, and so on.
        if (error) *error = std::string("unusable JSON: ") + e.what();
        return std::nullopt;
    }
    try {
        if (!doc.is_array()) Fail("the JSON is not an array of profiles");
        std::vector<profiles::SaveFileCodec::Profile> profiles;
        std::unordered_set<int32_t> ids;
        for (std::size_t i = 0; i < doc.size(); ++i) {
            const json& p = doc[i];
            const std::string what = "profile " + std::to_string(i);
            Keys(p, {"id", "name", "avatarName", "records"}, what);
            profiles::SaveFileCodec::Profile profile;
            profile.id = Int(p["id"], what + ".id");
            // insert reports false in second when the id is already in the set, so two profiles
            // with the same id are refused instead of one hiding the other.
            if (!ids.insert(profile.id).second) Fail("id " + std::to_string(profile.id) + " appears twice");
            profile.profile.name = OptionalText(p["name"], what + ".name");
            profile.profile.avatarName = OptionalText(p["avatarName"], what + ".avatarName");
            profile.profile.list_records = ReadList<profiles::PlayerRecords>(p["records"], what + ".records", ReadRecord);
            profiles.push_back(std::move(profile));
        }
        return profiles;
    } catch (const Failure& f) {
        if (error) *error = f.message;
    } catch (const json::exception& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}
