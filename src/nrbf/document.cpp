// Building and querying the neutral tree of an MS-NRBF stream.
#include "nrbf/document.hpp"

#include "nrbf/utf8.hpp"

namespace nrbf {

int ClassInfo::MemberIndex(std::string_view member) const {
    for (std::size_t i = 0; i < member_names.size(); ++i) {
        if (member_names[i] == member) return static_cast<int>(i);
    }
    return -1;
}

std::optional<std::int32_t> Value::AsInt32() const {
    if (kind != Kind::Primitive || type != PrimitiveType::Int32) return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

const Value* Document::Member(const Node& object, std::string_view name) const {
    if (object.kind != NodeKind::Object) return nullptr;
    const int index = Class(object).MemberIndex(name);
    if (index < 0 || static_cast<std::uint32_t>(index) >= object.count) return nullptr;
    return &values_[object.offset + static_cast<std::size_t>(index)];
}

std::string_view Document::DecimalText(const Value& decimal) const {
    if (decimal.kind != Value::Kind::Primitive || decimal.type != PrimitiveType::Decimal) return {};
    if (decimal.node >= nodes_.size() || nodes_[decimal.node].kind != NodeKind::String) return {};
    return Text(nodes_[decimal.node]);
}

std::int32_t Document::AddLibrary(std::string name) {
    libraries_.push_back(std::move(name));
    return static_cast<std::int32_t>(libraries_.size() - 1);
}

std::uint32_t Document::AddClass(ClassInfo info) {
    classes_.push_back(std::move(info));
    return static_cast<std::uint32_t>(classes_.size() - 1);
}

std::uint32_t Document::AddArrayInfo(ArrayInfo info) {
    arrayInfos_.push_back(std::move(info));
    return static_cast<std::uint32_t>(arrayInfos_.size() - 1);
}

std::uint32_t Document::AddString(std::string_view text) {
    Node node;
    node.kind = NodeKind::String;
    node.offset = text_.size();
    AppendValidUtf8(text_, text);
    node.count = static_cast<std::uint32_t>(text_.size() - node.offset);
    nodes_.push_back(node);
    return static_cast<std::uint32_t>(nodes_.size() - 1);
}

std::uint32_t Document::AddObject(std::uint32_t class_index, std::span<const Value> members, bool value_type) {
    Node node;
    node.kind = NodeKind::Object;
    node.value_type = value_type;
    node.info = class_index;
    node.offset = values_.size();
    node.count = static_cast<std::uint32_t>(members.size());
    values_.insert(values_.end(), members.begin(), members.end());
    nodes_.push_back(node);
    return static_cast<std::uint32_t>(nodes_.size() - 1);
}

std::uint32_t Document::AddPrimitiveArray(PrimitiveType type, std::span<const std::uint8_t> raw, std::uint32_t count) {
    Node node;
    node.kind = NodeKind::PrimitiveArray;
    node.primitive = type;
    node.offset = raw_.size();
    node.count = count;
    raw_.insert(raw_.end(), raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(count * FixedSize(type)));
    nodes_.push_back(node);
    return static_cast<std::uint32_t>(nodes_.size() - 1);
}

std::uint32_t Document::AddArray(std::uint32_t info, std::span<const Value> elements) {
    Node node;
    node.kind = NodeKind::Array;
    node.info = info;
    node.offset = values_.size();
    node.count = static_cast<std::uint32_t>(elements.size());
    values_.insert(values_.end(), elements.begin(), elements.end());
    nodes_.push_back(node);
    return static_cast<std::uint32_t>(nodes_.size() - 1);
}

std::uint32_t Document::AddDecimal(std::string_view text, Value& value) {
    value = Value::Of(PrimitiveType::Decimal, 0);
    value.node = AddString(text);
    return value.node;
}

}  // namespace nrbf
