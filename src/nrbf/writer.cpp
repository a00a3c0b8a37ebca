// The record encodings of MS-NRBF, written into a byte buffer.
#include "nrbf/writer.hpp"

#include "nrbf/utf8.hpp"

namespace nrbf {

namespace {

// Appends MS-NRBF records to one byte buffer, out_, each method adding a record or a piece of one
// at its end. The order of calls is therefore the order of the stream: the header first, class
// records and array headers directly before their values, MessageEnd last. Ids and counts are
// written as given, so the caller keeps them consistent. Type and class descriptions hold an index
// into library_ids, which LibraryId turns into the id to write, or 0 when the index is out of
// range.
std::int32_t LibraryId(std::span<const std::int32_t> library_ids, std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < library_ids.size() ? library_ids[static_cast<std::size_t>(index)]
                                                                              : 0;
}

}  // namespace

// The length counts bytes and goes out seven bits at a time, lowest first, with the high bit set
// while more follow: 300 becomes AC 02. The loop tests at its end so that an empty text still
// writes its 0 byte.
void Writer::LengthPrefixed(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    do {
        std::uint8_t b = length & 0x7F;
        length >>= 7;
        if (length) b |= 0x80;
        Byte(b);
    } while (length);
    out_.insert(out_.end(), text.begin(), text.end());
}

void Writer::Header(std::int32_t root_id, std::int32_t header_id) {
    Byte(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
    Int32(root_id);
    Int32(header_id);
    // The format version, major 1 and minor 0.
    Int32(1);
    Int32(0);
}

void Writer::Library(std::int32_t id, std::string_view name) {
    Byte(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
    Int32(id);
    LengthPrefixed(name);
}

// Writes what must follow a binary type byte. String, Object, ObjectArray and StringArray need
// nothing more, so they add no bytes.
void Writer::TypeAdditional(const TypeInfo& type, std::span<const std::int32_t> library_ids) {
    switch (type.binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: Byte(static_cast<std::uint8_t>(type.primitive)); break;
        case BinaryType::SystemClass: LengthPrefixed(type.class_name); break;
        case BinaryType::Class:
            LengthPrefixed(type.class_name);
            Int32(LibraryId(library_ids, type.library));
            break;
        default: break;
    }
}

void Writer::Class(std::int32_t id, const ClassInfo& info, std::span<const std::int32_t> library_ids) {
    // A negative index means the class belongs to no recorded library; the system record types
    // then leave out the library id.
    const bool system = info.library < 0;
    RecordType type;
    if (info.has_types) {
        type = system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes;
    } else {
        type = system ? RecordType::SystemClassWithMembers : RecordType::ClassWithMembers;
    }
    Byte(static_cast<std::uint8_t>(type));
    Int32(id);
    LengthPrefixed(info.name);
    // This one count covers names and types alike, so with has_types set, member_types needs one
    // entry per name.
    Int32(static_cast<std::int32_t>(info.member_names.size()));
    for (const auto& name : info.member_names) LengthPrefixed(name);
    if (info.has_types) {
        // All type bytes come before all additional data, hence two loops: an Int32 member and a
        // String member give 00 01, then 08.
        for (const auto& t : info.member_types) Byte(static_cast<std::uint8_t>(t.binary));
        for (const auto& t : info.member_types) TypeAdditional(t, library_ids);
    }
    if (!system) Int32(LibraryId(library_ids, info.library));
}

// Reuses the names and types of an earlier class record, found by its object id, so that record
// must already be in the stream.
void Writer::ClassWithId(std::int32_t id, std::int32_t metadata_id) {
    Byte(static_cast<std::uint8_t>(RecordType::ClassWithId));
    Int32(id);
    Int32(metadata_id);
}

void Writer::String(std::int32_t id, std::string_view text) {
    Byte(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
    Int32(id);
    LengthPrefixed(text);
}

void Writer::Reference(std::int32_t id) {
    Byte(static_cast<std::uint8_t>(RecordType::MemberReference));
    Int32(id);
}

void Writer::Null() { Byte(static_cast<std::uint8_t>(RecordType::ObjectNull)); }

void Writer::Nulls(std::int32_t count) {
    // An empty run writes nothing, so callers need not test for it.
    if (count <= 0) return;
    if (count == 1) {
        Null();
    } else if (count < 256) {
        // The count has to fit in one byte: 255 nulls take two bytes here, while 256 need the form
        // with a 32-bit count.
        Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
        Byte(static_cast<std::uint8_t>(count));
    } else {
        Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
        Int32(count);
    }
}

void Writer::Primitive(PrimitiveType type, std::uint64_t bits) {
    // A Char is stored as UTF-8 and varies in size, so it cannot take the fixed-size path. Decimal
    // has no fixed size either and goes through DecimalTyped.
    if (type == PrimitiveType::Char) {
        Char(static_cast<char32_t>(bits));
    } else {
        Fixed(bits, FixedSize(type));
    }
}

void Writer::Char(char32_t code_point) {
    std::string utf8;
    AppendCodePoint(utf8, code_point);
    out_.insert(out_.end(), utf8.begin(), utf8.end());
}

// Carries its own type code, for places where the declared type does not tell the reader what
// value follows.
void Writer::PrimitiveTyped(PrimitiveType type, std::uint64_t bits) {
    Byte(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped));
    Byte(static_cast<std::uint8_t>(type));
    Primitive(type, bits);
}

void Writer::DecimalTyped(std::string_view text) {
    Byte(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped));
    Byte(static_cast<std::uint8_t>(PrimitiveType::Decimal));
    LengthPrefixed(text);
}

void Writer::PrimitiveArrayHeader(std::int32_t id, PrimitiveType type, std::int32_t count) {
    Byte(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
    Int32(id);
    Int32(count);
    Byte(static_cast<std::uint8_t>(type));
}

// The raw bytes must already be in stream order and hold at least count elements: three Int32
// values take 12 bytes. The count is widened before multiplying so that the product is not
// computed in 32 bits.
void Writer::PrimitiveArray(std::int32_t id, PrimitiveType type, std::span<const std::uint8_t> raw, std::int32_t count) {
    PrimitiveArrayHeader(id, type, count);
    out_.insert(out_.end(), raw.begin(),
                raw.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(count) * FixedSize(type)));
}

void Writer::Singles(std::int32_t id, std::span<const float> values) {
    PrimitiveArrayHeader(id, PrimitiveType::Single, static_cast<std::int32_t>(values.size()));
    // An offset stays valid when the resize moves the buffer; a pointer taken here would not.
    const std::size_t at = out_.size();
    out_.resize(at + values.size() * 4);
    if constexpr (std::endian::native == std::endian::little) {
        // Stream and memory layouts agree on a little-endian machine. The empty case is skipped
        // because memcpy must not be given a null pointer, even for zero bytes.
        if (!values.empty()) std::memcpy(out_.data() + at, values.data(), values.size() * 4);
    } else {
        for (std::size_t i = 0; i < values.size(); ++i) {
            const auto bits = std::bit_cast<std::uint32_t>(values[i]);
            // Lowest byte first: 1.0f has the bits 0x3F800000 and is written 00 00 80 3F.
            for (std::size_t b = 0; b < 4; ++b) out_[at + 4 * i + b] = static_cast<std::uint8_t>(bits >> (8 * b));
        }
    }
}

void Writer::Booleans(std::int32_t id, std::span<const bool> values) {
    PrimitiveArrayHeader(id, PrimitiveType::Boolean, static_cast<std::int32_t>(values.size()));
    for (const bool b : values) Byte(b ? 1 : 0);
}

// Writes the header only; records standing for count elements must follow, where a null run counts
// for as many elements as it covers.
void Writer::StringArray(std::int32_t id, std::int32_t count) {
    Byte(static_cast<std::uint8_t>(RecordType::ArraySingleString));
    Int32(id);
    Int32(count);
}

void Writer::ObjectArray(std::int32_t id, std::int32_t count) {
    Byte(static_cast<std::uint8_t>(RecordType::ArraySingleObject));
    Int32(id);
    Int32(count);
}

void Writer::BinaryArray(std::int32_t id, const ArrayInfo& info, std::span<const std::int32_t> library_ids) {
    Byte(static_cast<std::uint8_t>(RecordType::BinaryArray));
    Int32(id);
    Byte(static_cast<std::uint8_t>(info.shape));
    Int32(static_cast<std::int32_t>(info.lengths.size()));
    for (const auto length : info.lengths) Int32(length);
    // Only the offset shapes carry lower bounds, one per dimension. Missing ones are written as 0,
    // since a reader expects as many bounds as lengths.
    const bool offset = info.shape == BinaryArrayType::SingleOffset || info.shape == BinaryArrayType::JaggedOffset ||
                        info.shape == BinaryArrayType::RectangularOffset;
    if (offset) {
        for (std::size_t i = 0; i < info.lengths.size(); ++i) {
            Int32(i < info.lower_bounds.size() ? info.lower_bounds[i] : 0);
        }
    }
    Byte(static_cast<std::uint8_t>(info.element.binary));
    TypeAdditional(info.element, library_ids);
}

// A one-dimensional array of a named class. Unlike the index in a TypeInfo, library_id is already
// the id used in the stream. The name is written in either case, so binary should be Class or
// SystemClass.
void Writer::ClassArray(std::int32_t id, std::int32_t count, BinaryType binary, std::string_view class_name,
                        std::int32_t library_id) {
    Byte(static_cast<std::uint8_t>(RecordType::BinaryArray));
    Int32(id);
    Byte(static_cast<std::uint8_t>(BinaryArrayType::Single));
    Int32(1);
    Int32(count);
    Byte(static_cast<std::uint8_t>(binary));
    LengthPrefixed(class_name);
    if (binary == BinaryType::Class) Int32(library_id);
}

void Writer::MessageEnd() { Byte(static_cast<std::uint8_t>(RecordType::MessageEnd)); }

}  // namespace nrbf
