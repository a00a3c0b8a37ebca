// The MS-NRBF reader: a bounds-checked walk over the record grammar that builds the neutral tree.
#include "nrbf/reader.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <unordered_map>

#include "nrbf/sizes.hpp"
#include "nrbf/utf8.hpp"

namespace nrbf {

namespace {

// The records that make an object (a class, a string or an array) wherever they stand.
bool IsObjectRecord(RecordType t) {
    switch (t) {
        case RecordType::BinaryObjectString:
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: return true;
        default: return false;
    }
}

constexpr std::uint32_t kUnresolved = 0xFFFFFFFFu;

struct Failure {
    std::size_t offset;
    std::string message;
};

std::string Num(std::int64_t v) { return std::to_string(v); }

}  // namespace

std::string ReadError::ToString() const { return message + " (at byte " + std::to_string(offset) + ")"; }

// Everything one read needs; friend of Document, so that it fills the pools directly.
struct ReaderState {
    const std::uint8_t* begin = nullptr;
    const std::uint8_t* p = nullptr;
    const std::uint8_t* end = nullptr;
    ReadLimits limits;
    Document doc;
    std::vector<std::uint32_t> dense_ids;  // object id - 1 → node + 1, for small positive ids
    std::unordered_map<std::int32_t, std::uint32_t> sparse_ids;
    std::unordered_map<std::int32_t, std::uint32_t> metadata;  // object id → class index
    std::unordered_map<std::int32_t, std::int32_t> libraries;  // library id → library index
    std::vector<std::vector<Value>> scratch;                   // values being read, per depth
    std::size_t depth = 0;
    std::uint64_t null_runs_left = 0;
    std::uint32_t object_array_info = 0;
    std::uint32_t string_array_info = 0;

    [[noreturn]] void Fail(std::string message, const std::uint8_t* at = nullptr) const {
        throw Failure{static_cast<std::size_t>((at ? at : p) - begin), std::move(message)};
    }
    std::size_t Remaining() const { return static_cast<std::size_t>(end - p); }
    void Need(std::size_t n, const char* what) const {
        if (Remaining() < n) [[unlikely]]
            Truncated(n, what);
    }
    // A size worked out from a declared count: checked before it is narrowed to size_t.
    std::size_t NeedBytes(std::uint64_t n, const char* what) const {
        if (Remaining() < n) [[unlikely]]
            Truncated(n, what);
        return static_cast<std::size_t>(n);
    }
    // Out of line, so that the checks on every read stay small.
    [[noreturn, gnu::cold, gnu::noinline]] void Truncated(std::uint64_t n, const char* what) const {
        Fail(std::string("truncated: ") + what + " needs " + std::to_string(n) + " bytes, " + std::to_string(Remaining()) +
             " left");
    }
    std::uint8_t U8(const char* what) {
        Need(1, what);
        return *p++;
    }
    std::uint64_t Bits(std::size_t n, const char* what) {
        Need(n, what);
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
        p += n;
        return v;
    }
    std::int32_t I32(const char* what) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Bits(4, what))); }
    std::int32_t Count(const char* what) {
        const auto at = p;
        const std::int32_t n = I32(what);
        if (n < 0) Fail(std::string(what) + " is negative (" + Num(n) + ")", at);
        return n;
    }

    // A LengthPrefixedString's bytes, as they stand in the input.
    std::string_view RawString(const char* what) {
        const auto at = p;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            const std::uint8_t b = U8(what);
            if (i == 4 && b > 0x07) Fail(std::string(what) + ": length prefix beyond 2^31 - 1", at);
            length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        Need(length, what);
        std::string_view s(reinterpret_cast<const char*>(p), length);
        p += length;
        return s;
    }
    std::string Text(const char* what) {
        std::string s;
        AppendValidUtf8(s, RawString(what));
        return s;
    }

    void Register(std::int32_t id, std::uint32_t node, const std::uint8_t* at) {
        if (id == 0) Fail("object id 0 is not allowed", at);
        if (id > 0 && static_cast<std::size_t>(id) <= dense_limit()) {
            const auto index = static_cast<std::size_t>(id) - 1;
            if (dense_ids.size() <= index)
                dense_ids.resize(std::min(std::max(index + 1, dense_ids.size() * 2), dense_limit()), 0);
            if (dense_ids[index] != 0) Fail("object id " + Num(id) + " is defined twice", at);
            dense_ids[index] = node + 1;
            return;
        }
        if (!sparse_ids.emplace(id, node).second) Fail("object id " + Num(id) + " is defined twice", at);
    }
    std::uint32_t Lookup(std::int32_t id) const {
        if (id > 0 && static_cast<std::size_t>(id) <= dense_ids.size()) {
            const std::uint32_t v = dense_ids[static_cast<std::size_t>(id) - 1];
            return v == 0 ? kUnresolved : v - 1;
        }
        const auto it = sparse_ids.find(id);
        return it == sparse_ids.end() ? kUnresolved : it->second;
    }
    std::size_t dense_limit() const { return static_cast<std::size_t>(end - begin); }

    std::int32_t LibraryIndex(std::int32_t library_id, const std::uint8_t* at) const {
        const auto it = libraries.find(library_id);
        if (it == libraries.end()) {
            Fail("library id " + Num(library_id) + " is used before any BinaryLibrary record defines it", at);
        }
        return it->second;
    }

    void ReadLibrary() {
        const auto at = p - 1;
        const std::int32_t id = I32("BinaryLibrary id");
        std::string name = Text("library name");
        const std::int32_t index = doc.AddLibrary(std::move(name));
        if (!libraries.emplace(id, index).second) Fail("library id " + Num(id) + " is defined twice", at);
    }

    PrimitiveType ReadPrimitiveType(bool value_only) {
        const auto at = p;
        const auto type = static_cast<PrimitiveType>(U8("primitive type"));
        const bool ok = value_only ? IsValuePrimitive(type)
                                   : (IsValuePrimitive(type) || type == PrimitiveType::Null || type == PrimitiveType::String);
        if (!ok) Fail("invalid primitive type code " + Num(static_cast<int>(type)), at);
        return type;
    }

    TypeInfo ReadAdditionalInfo(BinaryType binary) {
        TypeInfo info;
        info.binary = binary;
        switch (binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: info.primitive = ReadPrimitiveType(true); break;
            case BinaryType::SystemClass: info.class_name = Text("system class name"); break;
            case BinaryType::Class: {
                info.class_name = Text("class name");
                const auto at = p;
                info.library = LibraryIndex(I32("class library id"), at);
                break;
            }
            default: break;
        }
        return info;
    }

    BinaryType ReadBinaryType() {
        const auto at = p;
        const std::uint8_t b = U8("binary type");
        if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            Fail("invalid binary type code " + Num(b), at);
        }
        return static_cast<BinaryType>(b);
    }

    Value ReadPrimitive(PrimitiveType type) {
        if (const std::size_t size = FixedSize(type)) {
            std::uint64_t bits = Bits(size, "primitive value");
            if (type == PrimitiveType::Boolean) bits = bits != 0;
            return Value::Of(type, bits);
        }
        if (type == PrimitiveType::Char) {
            Need(1, "Char value");
            std::size_t length = 0;
            const std::string_view rest(reinterpret_cast<const char*>(p), std::min<std::size_t>(4, Remaining()));
            const char32_t cp = DecodeCodePoint(rest, length);
            p += length;
            return Value::Of(type, cp);
        }
        // Decimal: its text, as .NET writes it.
        Value v;
        doc.AddDecimal(Text("Decimal value"), v);
        return v;
    }

    // Reads one record where a value stands: a member's or an array element's. Null runs are
    // allowed in arrays only, for at most `room` elements. Returns the number of values added.
    std::size_t ReadValueRecord(std::vector<Value>& out, bool in_array, std::size_t room) {
        for (;;) {
            const auto at = p;
            const auto type = static_cast<RecordType>(U8("record type"));
            if (IsObjectRecord(type)) {
                const std::uint32_t node = ReadRecord(type, at, true);
                out.push_back(Value::Object(node));
                return 1;
            }
            switch (type) {
                case RecordType::BinaryLibrary: ReadLibrary(); continue;
                case RecordType::ObjectNull: out.push_back(Value::Null()); return 1;
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    if (!in_array) Fail("a null run stands outside an array", at);
                    const std::int64_t n = type == RecordType::ObjectNullMultiple256
                                               ? U8("null count")
                                               : static_cast<std::int64_t>(I32("null count"));
                    if (n < 1 || static_cast<std::uint64_t>(n) > room) {
                        Fail("a null run of " + Num(n) + " does not fit the " + Num(static_cast<std::int64_t>(room)) +
                                 " elements left in its array",
                             at);
                    }
                    if (static_cast<std::uint64_t>(n) > null_runs_left) {
                        Fail("null runs stand for more elements than this input may hold", at);
                    }
                    null_runs_left -= static_cast<std::uint64_t>(n);
                    out.resize(out.size() + static_cast<std::size_t>(n));
                    return static_cast<std::size_t>(n);
                }
                case RecordType::MemberReference: {
                    Value v = Value::Object(kUnresolved);
                    v.bits = static_cast<std::uint32_t>(I32("reference id"));
                    out.push_back(v);
                    return 1;
                }
                case RecordType::MemberPrimitiveTyped: out.push_back(ReadPrimitive(ReadPrimitiveType(true))); return 1;
                default: Fail(Unexpected(type, "where a value belongs"), at);
            }
        }
    }

    std::string Unexpected(RecordType type, const char* where) const {
        const std::string_view name = Name(type);
        if (name == "unknown") return "unknown record type " + Num(static_cast<int>(type)) + " " + where;
        return "unexpected " + std::string(name) + " record " + where;
    }

    std::uint32_t NewNode(NodeKind kind) {
        Node node;
        node.kind = kind;
        doc.nodes_.push_back(node);
        return static_cast<std::uint32_t>(doc.nodes_.size() - 1);
    }
    // Moves the values read at this depth into the pool and points the node at them.
    void Seal(std::uint32_t node, const std::vector<Value>& values) {
        Node& n = doc.nodes_[node];
        n.offset = doc.values_.size();
        n.count = static_cast<std::uint32_t>(values.size());
        doc.values_.insert(doc.values_.end(), values.begin(), values.end());
    }

    std::uint32_t ReadRecord(RecordType type, const std::uint8_t* at, bool nested) {
        if (depth + 1 > limits.max_depth) {
            Fail("records nested deeper than " + Num(static_cast<std::int64_t>(limits.max_depth)), at);
        }
        ++depth;
        std::uint32_t node = 0;
        switch (type) {
            case RecordType::BinaryObjectString: {
                const std::int32_t id = I32("string id");
                const std::string_view raw = RawString("string value");
                node = doc.AddString(raw);
                Register(id, node, at);
                break;
            }
            case RecordType::ClassWithId: {
                const std::int32_t id = I32("object id");
                const std::int32_t metadata_id = I32("metadata id");
                const auto it = metadata.find(metadata_id);
                if (it == metadata.end()) {
                    Fail("ClassWithId refers to class metadata " + Num(metadata_id) + " that no earlier record defines", at);
                }
                node = ReadObject(id, it->second, nested, at);
                break;
            }
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes: {
                const bool system = type == RecordType::SystemClassWithMembers ||
                                    type == RecordType::SystemClassWithMembersAndTypes;
                const bool typed = type == RecordType::SystemClassWithMembersAndTypes ||
                                   type == RecordType::ClassWithMembersAndTypes;
                ClassInfo info;
                const std::int32_t id = I32("object id");
                info.name = Text("class name");
                const std::int32_t count = Count("member count");
                if (static_cast<std::size_t>(count) > Remaining())
                    Fail("member count " + Num(count) + " exceeds the input", at);
                info.member_names.reserve(static_cast<std::size_t>(count));
                for (std::int32_t i = 0; i < count; ++i) info.member_names.push_back(Text("member name"));
                info.has_types = typed;
                if (typed) {
                    Need(static_cast<std::size_t>(count), "member types");
                    std::vector<BinaryType> binaries;
                    binaries.reserve(static_cast<std::size_t>(count));
                    for (std::int32_t i = 0; i < count; ++i) binaries.push_back(ReadBinaryType());
                    info.member_types.reserve(static_cast<std::size_t>(count));
                    for (const BinaryType b : binaries) info.member_types.push_back(ReadAdditionalInfo(b));
                }
                if (!system) {
                    const auto lib_at = p;
                    info.library = LibraryIndex(I32("library id"), lib_at);
                }
                const std::uint32_t class_index = doc.AddClass(std::move(info));
                if (!metadata.emplace(id, class_index).second) Fail("object id " + Num(id) + " is defined twice", at);
                node = ReadObject(id, class_index, nested, at);
                break;
            }
            case RecordType::BinaryArray: node = ReadBinaryArray(at); break;
            case RecordType::ArraySinglePrimitive: node = ReadArraySinglePrimitive(at); break;
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                const std::int32_t id = I32("array id");
                const std::int32_t length = Count("array length");
                node = NewNode(NodeKind::Array);
                Register(id, node, at);
                auto& values = scratch[depth];
                values.clear();
                ReadElements(values, static_cast<std::size_t>(length));
                Seal(node, values);
                doc.nodes_[node].info = type == RecordType::ArraySingleObject ? object_array_info : string_array_info;
                break;
            }
            default: Fail(Unexpected(type, "here"), at);
        }
        --depth;
        return node;
    }

    std::uint32_t ReadObject(std::int32_t id, std::uint32_t class_index, bool nested, const std::uint8_t* at) {
        const std::uint32_t node = NewNode(NodeKind::Object);
        doc.nodes_[node].info = class_index;
        doc.nodes_[node].value_type = nested;
        Register(id, node, at);
        auto& values = scratch[depth];
        values.clear();
        // The class may be read again by a nested record: copy what the loop needs.
        const std::size_t count = doc.classes_[class_index].member_names.size();
        const bool typed = doc.classes_[class_index].has_types;
        for (std::size_t i = 0; i < count; ++i) {
            const TypeInfo* type = typed ? &doc.classes_[class_index].member_types[i] : nullptr;
            if (type && type->binary == BinaryType::Primitive) {
                values.push_back(ReadPrimitive(type->primitive));
            } else {
                ReadValueRecord(values, false, 1);
            }
        }
        Seal(node, values);
        return node;
    }

    void ReadElements(std::vector<Value>& values, std::size_t length) {
        values.reserve(std::min(length, Remaining()));
        std::size_t read = 0;
        while (read < length) read += ReadValueRecord(values, true, length - read);
    }

    std::uint32_t ReadArraySinglePrimitive(const std::uint8_t* at) {
        const std::int32_t id = I32("array id");
        const std::int32_t length = Count("array length");
        const PrimitiveType type = ReadPrimitiveType(true);
        if (const std::size_t size = FixedSize(type)) {
            const std::size_t bytes = NeedBytes(SizeOf(static_cast<std::uint64_t>(length), size), "primitive array");
            const std::uint32_t node = doc.AddPrimitiveArray(type, {p, bytes}, static_cast<std::uint32_t>(length));
            if (type == PrimitiveType::Boolean) {
                for (std::size_t i = doc.raw_.size() - bytes; i < doc.raw_.size(); ++i) doc.raw_[i] = doc.raw_[i] != 0;
            }
            p += bytes;
            Register(id, node, at);
            return node;
        }
        // Char and Decimal elements vary in size: each is a value of its own.
        if (static_cast<std::size_t>(length) > Remaining()) Fail("array length " + Num(length) + " exceeds the input", at);
        const std::uint32_t node = NewNode(NodeKind::Array);
        Register(id, node, at);
        auto& values = scratch[depth];
        values.clear();
        values.reserve(static_cast<std::size_t>(length));
        for (std::int32_t i = 0; i < length; ++i) values.push_back(ReadPrimitive(type));
        Seal(node, values);
        ArrayInfo info;
        info.form = ArrayInfo::Form::SinglePrimitive;
        info.element = TypeInfo::Primitive(type);
        doc.nodes_[node].info = doc.AddArrayInfo(std::move(info));
        return node;
    }

    std::uint32_t ReadBinaryArray(const std::uint8_t* at) {
        const std::int32_t id = I32("array id");
        const auto shape_at = p;
        const std::uint8_t shape = U8("array shape");
        if (shape > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset)) {
            Fail("invalid binary array type " + Num(shape), shape_at);
        }
        ArrayInfo info;
        info.form = ArrayInfo::Form::Binary;
        info.shape = static_cast<BinaryArrayType>(shape);
        const auto rank_at = p;
        const std::int32_t rank = I32("array rank");
        if (rank < 1 || rank > 32) Fail("array rank " + Num(rank) + " is outside 1 to 32", rank_at);
        std::uint64_t total = 1;
        for (std::int32_t i = 0; i < rank; ++i) {
            const std::int32_t length = Count("array length");
            info.lengths.push_back(length);
            total *= static_cast<std::uint64_t>(length);
            if (total > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                Fail("array holds more than 2^31 - 1 elements", rank_at);
            }
        }
        const bool offset = info.shape == BinaryArrayType::SingleOffset || info.shape == BinaryArrayType::JaggedOffset ||
                            info.shape == BinaryArrayType::RectangularOffset;
        if (offset) {
            for (std::int32_t i = 0; i < rank; ++i) info.lower_bounds.push_back(I32("array lower bound"));
        }
        info.element = ReadAdditionalInfo(ReadBinaryType());
        const std::uint32_t node = NewNode(NodeKind::Array);
        Register(id, node, at);
        auto& values = scratch[depth];
        values.clear();
        const auto n = static_cast<std::size_t>(total);
        if (info.element.binary == BinaryType::Primitive) {
            const std::size_t size = FixedSize(info.element.primitive);
            NeedBytes(SizeOf(total, size == 0 ? 1 : size), "array elements");
            values.reserve(n);
            for (std::size_t i = 0; i < n; ++i) values.push_back(ReadPrimitive(info.element.primitive));
        } else {
            ReadElements(values, n);
        }
        Seal(node, values);
        doc.nodes_[node].info = doc.AddArrayInfo(std::move(info));
        return node;
    }

    void Run() {
        scratch.resize(limits.max_depth + 1);
        // A value takes at least a byte of input, most take five or more: room for the usual
        // shapes up front spares the copies of growing. Pages not reached are never touched.
        const std::size_t bytes = Remaining();
        doc.values_.reserve(bytes / 8);
        doc.nodes_.reserve(bytes / 24);
        doc.text_.reserve(bytes / 8);
        doc.raw_.reserve(bytes / 2);
        ArrayInfo objects;
        objects.form = ArrayInfo::Form::SingleObject;
        object_array_info = doc.AddArrayInfo(objects);
        ArrayInfo strings;
        strings.form = ArrayInfo::Form::SingleString;
        string_array_info = doc.AddArrayInfo(strings);

        if (Remaining() == 0 || *p != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
            Fail("not an MS-NRBF stream: it does not begin with a stream header");
        }
        ++p;
        const std::int32_t root_id = I32("root id");
        I32("header id");
        const auto version_at = p;
        const std::int32_t major = I32("major version");
        const std::int32_t minor = I32("minor version");
        if (major != 1 || minor != 0) {
            Fail("unsupported format version " + Num(major) + "." + Num(minor), version_at);
        }
        for (;;) {
            const auto at = p;
            if (Remaining() == 0) Fail("truncated: the stream ends before its MessageEnd record");
            const auto type = static_cast<RecordType>(*p++);
            if (type == RecordType::MessageEnd) break;
            if (type == RecordType::BinaryLibrary) {
                ReadLibrary();
            } else if (IsObjectRecord(type)) {
                ReadRecord(type, at, false);
            } else {
                Fail(Unexpected(type, "at the top level of the stream"), at);
            }
        }
        for (Value& v : doc.values_) {
            if (v.kind != Value::Kind::Object || v.node != kUnresolved) continue;
            const auto id = static_cast<std::int32_t>(static_cast<std::uint32_t>(v.bits));
            v.node = Lookup(id);
            if (v.node == kUnresolved) Fail("reference to object " + Num(id) + ", which the stream never defines");
            v.bits = 0;
        }
        const std::uint32_t root = Lookup(root_id);
        if (root == kUnresolved) Fail("the header names root object " + Num(root_id) + ", which the stream never defines");
        doc.root_ = root;
    }
};

std::optional<Document> Reader::Read(std::span<const std::uint8_t> bytes, ReadError* error, const ReadLimits& limits) {
    auto fail = [&](std::size_t offset, std::string message) -> std::optional<Document> {
        if (error) *error = ReadError{offset, std::move(message)};
        return std::nullopt;
    };
    if (bytes.size() > limits.max_input)
        return fail(0, "the input is larger than " + std::to_string(limits.max_input) + " bytes");
    if (limits.max_depth == 0) return fail(0, "the depth limit is 0");
    ReaderState state;
    state.begin = bytes.data();
    state.p = bytes.data();
    state.end = bytes.data() + bytes.size();
    state.limits = limits;
    state.null_runs_left = SizeOf(bytes.size(), limits.null_run_elements_per_byte, limits.null_run_allowance);
    try {
        state.Run();
    } catch (const Failure& f) {
        return fail(f.offset, f.message);
    } catch (const std::bad_alloc&) {
        return fail(static_cast<std::size_t>(state.p - state.begin), "out of memory");
    } catch (const std::length_error&) {
        return fail(static_cast<std::size_t>(state.p - state.begin), "out of memory");
    }
    return std::move(state.doc);
}

}  // namespace nrbf
