// The neutral tree an MS-NRBF stream stands for: classes, objects, strings and arrays by node index.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "nrbf/types.hpp"

namespace nrbf {

// The declared type of a member or of an array's elements.
struct TypeInfo {
    BinaryType binary = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
    std::string class_name;                         // SystemClass and Class
    std::int32_t library = -1;                      // Class: index into the document's libraries

    static TypeInfo Primitive(PrimitiveType type) { return {BinaryType::Primitive, type, {}, -1}; }
    static TypeInfo PrimitiveArray(PrimitiveType type) { return {BinaryType::PrimitiveArray, type, {}, -1}; }
    static TypeInfo Of(BinaryType binary) { return {binary, PrimitiveType::None, {}, -1}; }
    static TypeInfo SystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), -1};
    }
    static TypeInfo Class(std::string name, std::int32_t library) {
        return {BinaryType::Class, PrimitiveType::None, std::move(name), library};
    }
    bool operator==(const TypeInfo&) const = default;
};

// A class as the stream records it, shared by every object of that class.
struct ClassInfo {
    std::string name;
    std::int32_t library = -1;  // index into the document's libraries; -1 for the system library
    std::vector<std::string> member_names;
    std::vector<TypeInfo> member_types;  // one per member when has_types
    bool has_types = true;

    // Position of the member with that name, or -1.
    int MemberIndex(std::string_view member) const;
    bool operator==(const ClassInfo&) const = default;
};

// What an array node is, beyond its elements.
struct ArrayInfo {
    enum class Form : std::uint8_t { SingleObject, SingleString, SinglePrimitive, Binary };
    Form form = Form::SingleObject;
    BinaryArrayType shape = BinaryArrayType::Single;  // Binary
    std::vector<std::int32_t> lengths;                // Binary: one per dimension
    std::vector<std::int32_t> lower_bounds;           // Binary offset shapes: one per dimension
    TypeInfo element;                                 // Binary and SinglePrimitive
    bool operator==(const ArrayInfo&) const = default;
};

// A member's or an element's value: null, a primitive, or a node of the document.
struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Object };
    Kind kind = Kind::Null;
    PrimitiveType type = PrimitiveType::None;  // Primitive
    std::uint32_t node = 0;                    // Object; Decimal primitives: the string node of its text
    std::uint64_t bits = 0;                    // Primitive: the little-endian value (Char: code point)

    static Value Null() { return {}; }
    static Value Object(std::uint32_t node) { return {Kind::Object, PrimitiveType::None, node, 0}; }
    static Value Of(PrimitiveType type, std::uint64_t bits) { return {Kind::Primitive, type, 0, bits}; }
    static Value Int32(std::int32_t v) { return Of(PrimitiveType::Int32, static_cast<std::uint32_t>(v)); }
    static Value Boolean(bool v) { return Of(PrimitiveType::Boolean, v ? 1 : 0); }

    bool IsNull() const { return kind == Kind::Null; }
    std::optional<std::int32_t> AsInt32() const;
    bool operator==(const Value&) const = default;
};

enum class NodeKind : std::uint8_t { Object, String, PrimitiveArray, Array };

struct Node {
    NodeKind kind = NodeKind::Object;
    bool value_type = false;                        // Object recorded inline, as .NET does for structs
    PrimitiveType primitive = PrimitiveType::None;  // PrimitiveArray: element type
    std::uint32_t info = 0;                         // Object: class index; Array: array info index
    std::uint32_t count = 0;                        // members, elements, or bytes of text
    std::uint64_t offset = 0;                       // into the value, text or raw pool
};

class Document {
public:
    static constexpr std::uint32_t kNoRoot = 0xFFFFFFFFu;

    std::uint32_t Root() const { return root_; }
    void SetRoot(std::uint32_t node) { root_ = node; }

    std::size_t NodeCount() const { return nodes_.size(); }
    const Node& NodeAt(std::uint32_t index) const { return nodes_[index]; }
    const ClassInfo& Class(const Node& object) const { return classes_[object.info]; }
    const ArrayInfo& Array(const Node& array) const { return arrayInfos_[array.info]; }
    std::size_t ClassCount() const { return classes_.size(); }
    const ClassInfo& ClassAt(std::uint32_t index) const { return classes_[index]; }
    std::size_t LibraryCount() const { return libraries_.size(); }
    const std::string& Library(std::int32_t index) const { return libraries_[static_cast<std::size_t>(index)]; }

    // Members of an object, elements of an array.
    std::span<const Value> Values(const Node& node) const { return {values_.data() + node.offset, node.count}; }
    std::string_view Text(const Node& string) const { return {text_.data() + string.offset, string.count}; }
    // A primitive array's elements, little-endian, FixedSize(node.primitive) bytes each.
    std::span<const std::uint8_t> Raw(const Node& array) const {
        return {raw_.data() + array.offset, array.count * FixedSize(array.primitive)};
    }

    // The node an Object value points at; nullptr for null and primitive values.
    const Node* Target(const Value& value) const {
        return value.kind == Value::Kind::Object && value.node < nodes_.size() ? &nodes_[value.node] : nullptr;
    }
    // The member of an object with that name, or nullptr.
    const Value* Member(const Node& object, std::string_view name) const;
    // The text of a Decimal primitive.
    std::string_view DecimalText(const Value& decimal) const;

    std::int32_t AddLibrary(std::string name);
    std::uint32_t AddClass(ClassInfo info);
    std::uint32_t AddArrayInfo(ArrayInfo info);
    std::uint32_t AddString(std::string_view text);
    std::uint32_t AddObject(std::uint32_t class_index, std::span<const Value> members, bool value_type = false);
    // `raw` holds `count` little-endian elements of `type`.
    std::uint32_t AddPrimitiveArray(PrimitiveType type, std::span<const std::uint8_t> raw, std::uint32_t count);
    std::uint32_t AddArray(std::uint32_t info, std::span<const Value> elements);
    std::uint32_t AddDecimal(std::string_view text, Value& value);

private:
    friend class Reader;
    friend struct ReaderState;

    std::uint32_t root_ = kNoRoot;
    std::vector<Node> nodes_;
    std::vector<ClassInfo> classes_;
    std::vector<ArrayInfo> arrayInfos_;
    std::vector<std::string> libraries_;
    std::vector<Value> values_;
    std::string text_;
    std::vector<std::uint8_t> raw_;
};

}  // namespace nrbf
