// Writing documents: Mono's own files come out byte for byte, other graphs survive a round trip.
#include "nrbf/document_writer.hpp"

#include <gtest/gtest.h>

#include "describe.hpp"
#include "nrbf/reader.hpp"
#include "nrbf/writer.hpp"
#include "stream_bytes.hpp"

namespace nrbf {
namespace {

using testing::Describe;
using testing::Fixture;

// Equal bytes demand more than an equal graph: record kinds, object ids and record order must
// match as well. The writer's error is printed if it refuses a document.
TEST(DocumentWriter, MonoStoreFilesComeOutByteForByte) {
    for (const char* name : {"mono_store.bin", "mono_empty_store.bin"}) {
        const auto bytes = Fixture(name);
        const auto doc = Reader::Read(bytes);
        ASSERT_TRUE(doc) << name;
        std::string error;
        const auto out = DocumentWriter::Write(*doc, &error);
        ASSERT_TRUE(out) << error;
        EXPECT_EQ(*out, bytes) << name;
    }
}

// The comparison is between descriptions, not bytes, so the writer may choose other ids or records
// as long as the graph stays the same.
TEST(DocumentWriter, EveryKindOfValueSurvivesARoundTrip) {
    const auto doc = Reader::Read(Fixture("mono_zoo.bin"));
    ASSERT_TRUE(doc);
    const auto out = DocumentWriter::Write(*doc);
    ASSERT_TRUE(out);
    const auto again = Reader::Read(*out);
    ASSERT_TRUE(again);
    EXPECT_EQ(Describe(*again), Describe(*doc));
}

TEST(DocumentWriter, BuiltDocumentUsesClassIdsNullRunsAndOneLibraryRecord) {
    Document doc;
    const std::int32_t lib = doc.AddLibrary("App");
    ClassInfo item{
        "Item", lib, {"n", "tag"}, {TypeInfo::Primitive(PrimitiveType::Int32), TypeInfo::Of(BinaryType::String)}, true};
    const std::uint32_t cls = doc.AddClass(item);
    const std::uint32_t tag = doc.AddString("t");
    const std::uint32_t a = doc.AddObject(cls, std::vector{Value::Int32(1), Value::Object(tag)});
    const std::uint32_t b = doc.AddObject(cls, std::vector{Value::Int32(2), Value::Object(tag)});
    ArrayInfo objects;
    std::vector<Value> elements{Value::Object(a)};
    // resize fills up with default values, which are null. Item a sits at index 0, nulls at 1 to
    // 300, b at 301 and three more nulls at 302 to 304.
    elements.resize(301);
    elements.push_back(Value::Object(b));
    elements.resize(305);
    doc.SetRoot(doc.AddArray(doc.AddArrayInfo(objects), elements));

    const auto out = DocumentWriter::Write(doc);
    ASSERT_TRUE(out);
    // Counts matches at every byte offset, not just at record starts, so a pattern must be
    // distinctive enough not to turn up inside other data. Adding the pattern size on the left
    // avoids an unsigned subtraction that could wrap.
    const auto count = [&](std::initializer_list<std::uint8_t> pattern) {
        std::size_t n = 0;
        for (std::size_t i = 0; i + pattern.size() <= out->size(); ++i) {
            n += std::equal(pattern.begin(), pattern.end(), out->begin() + static_cast<std::ptrdiff_t>(i));
        }
        return n;
    };
    // The pattern is the record type, the id as four little-endian bytes, then the name with its
    // length in front. It therefore pins the library's id to 4 as well.
    EXPECT_EQ(count({12, 4, 0, 0, 0, 3, 'A', 'p', 'p'}), 1u);  // the library, once, before its first class
    // 44 + 1 * 256 = 300, too many for the one-byte count of the shorter record.
    EXPECT_EQ(count({14, 44, 1, 0, 0}), 1u);                   // 300 nulls in one ObjectNullMultiple
    EXPECT_EQ(count({13, 3}), 1u);                             // 3 in an ObjectNullMultiple256
    const auto again = Reader::Read(*out);
    ASSERT_TRUE(again);
    EXPECT_EQ(Describe(*again), Describe(doc));
    EXPECT_EQ(again->ClassCount(), 1u);  // the second Item was a ClassWithId
}

TEST(DocumentWriter, RejectsValuesThatDoNotFitTheirDeclaredTypes) {
    Document doc;
    const std::uint32_t cls = doc.AddClass({"C", -1, {"n"}, {TypeInfo::Primitive(PrimitiveType::Int32)}, true});
    // Adding the object succeeds even though a Boolean does not fit an Int32 member. The mismatch
    // comes to light in Write, whose message names class, member and declared type.
    doc.SetRoot(doc.AddObject(cls, std::vector{Value::Boolean(true)}));
    std::string error;
    EXPECT_FALSE(DocumentWriter::Write(doc, &error));
    EXPECT_NE(error.find("C.n is declared Int32"), std::string::npos) << error;

    Document empty;
    EXPECT_FALSE(DocumentWriter::Write(empty, &error));
    EXPECT_NE(error.find("no root"), std::string::npos);
}

}  // namespace
}  // namespace nrbf
