// Writes MS-NRBF records one after another; the caller decides the object graph and the ids.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "nrbf/document.hpp"

namespace nrbf {

class Writer {
public:
    // The stream so far; Take() hands it over and leaves the writer empty.
    const std::vector<std::uint8_t>& bytes() const { return out_; }
    std::vector<std::uint8_t> Take() { return std::move(out_); }
    // Forgets the stream so far but keeps the room it took, for a caller that passes the
    // stream on in pieces.
    void Clear() { out_.clear(); }
    void Reserve(std::size_t bytes) { out_.reserve(bytes); }

    void Header(std::int32_t root_id, std::int32_t header_id = -1);
    void Library(std::int32_t id, std::string_view name);
    // A class record with its metadata: the SystemClass forms when `info.library` is -1, the
    // forms without member types when `info.has_types` is false. `library_ids` maps the
    // document's library indices (of the class and of its members' types) to stream ids.
    // The member values follow: raw primitives for Primitive members, records for the rest.
    void Class(std::int32_t id, const ClassInfo& info, std::span<const std::int32_t> library_ids);
    // Another object of a class whose metadata the object `metadata_id` carried.
    void ClassWithId(std::int32_t id, std::int32_t metadata_id);
    void String(std::int32_t id, std::string_view text);
    void Reference(std::int32_t id);
    void Null();
    // `count` null elements of an array, in the shortest record.
    void Nulls(std::int32_t count);
    void PrimitiveTyped(PrimitiveType type, std::uint64_t bits);
    void DecimalTyped(std::string_view text);
    // A raw primitive, as members of type Primitive and primitive array elements stand.
    void Primitive(PrimitiveType type, std::uint64_t bits);
    void Int32(std::int32_t v) { Fixed(static_cast<std::uint32_t>(v), 4); }
    void Char(char32_t code_point);
    void Decimal(std::string_view text) { LengthPrefixed(text); }

    // ArraySinglePrimitive with fixed-size elements given little-endian.
    void PrimitiveArray(std::int32_t id, PrimitiveType type, std::span<const std::uint8_t> raw, std::int32_t count);
    void Singles(std::int32_t id, std::span<const float> values);
    void Booleans(std::int32_t id, std::span<const bool> values);
    // ArraySinglePrimitive of Char or Decimal: the elements follow as Char() or Decimal().
    void PrimitiveArrayHeader(std::int32_t id, PrimitiveType type, std::int32_t count);
    // The elements follow as records (Null, Nulls, String, Reference, ...).
    void StringArray(std::int32_t id, std::int32_t count);
    void ObjectArray(std::int32_t id, std::int32_t count);
    // A BinaryArray; the elements follow: raw for a Primitive element type, records otherwise.
    void BinaryArray(std::int32_t id, const ArrayInfo& info, std::span<const std::int32_t> library_ids);
    // A single-dimension BinaryArray of `element` class objects.
    void ClassArray(std::int32_t id, std::int32_t count, BinaryType binary, std::string_view class_name,
                    std::int32_t library_id);
    void MessageEnd();

    void LengthPrefixed(std::string_view text);

private:
    void Byte(std::uint8_t b) { out_.push_back(b); }
    void Fixed(std::uint64_t v, std::size_t n) {
        const std::size_t at = out_.size();
        out_.resize(at + n);
        for (std::size_t i = 0; i < n; ++i) out_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    void TypeAdditional(const TypeInfo& type, std::span<const std::int32_t> library_ids);

    std::vector<std::uint8_t> out_;
};

}  // namespace nrbf
