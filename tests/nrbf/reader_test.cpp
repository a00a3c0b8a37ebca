// The reader against streams Mono wrote, hand-spelt streams of every record, and hostile input.
#include "nrbf/reader.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>

#include "describe.hpp"
#include "stream_bytes.hpp"

namespace nrbf {
namespace {

using testing::Bytes;
using testing::Describe;
using testing::Fixture;

const std::string kPlayerLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The 32-bit pattern is widened with zeros, which is how a Value holds a Single: 1.5f becomes
// 0x3FC00000.
std::uint64_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Follows one path from the dictionary down to a float array: pairs, player, list, items, record.
// Each ASSERT on a pointer guards the dereferences after it, so a broken link ends the test
// instead of crashing it.
TEST(ReaderMono, StoreGraphWithInlineStructsSharedRecordAndPaddedList) {
    const auto bytes = Fixture("mono_store.bin");
    // An empty fixture is caught here, before it could be taken for a reader error.
    ASSERT_FALSE(bytes.empty());
    ReadError error;
    const auto doc = Reader::Read(bytes, &error);
    ASSERT_TRUE(doc) << error.ToString();

    const Node& root = doc->NodeAt(doc->Root());
    EXPECT_TRUE(doc->Class(root).name.starts_with("System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib"));
    EXPECT_EQ(doc->Member(root, "HashSize")->AsInt32(), 3);
    const Node* pairs = doc->Target(*doc->Member(root, "KeyValuePairs"));
    ASSERT_TRUE(pairs);
    ASSERT_EQ(pairs->kind, NodeKind::Array);
    ASSERT_EQ(pairs->count, 2u);
    const Node* first = doc->Target(doc->Values(*pairs)[0]);
    ASSERT_TRUE(first);
    // The pairs are structs stored inside the array, and the reader still gives them nodes of
    // their own, marked as value types.
    EXPECT_TRUE(first->value_type);
    EXPECT_EQ(doc->Member(*first, "key")->AsInt32(), 3);
    const Node* player = doc->Target(*doc->Member(*first, "value"));
    ASSERT_TRUE(player);
    EXPECT_EQ(doc->Class(*player).name, "PlayerData");
    EXPECT_EQ(doc->Library(doc->Class(*player).library), kPlayerLibrary);
    EXPECT_EQ(doc->Text(*doc->Target(*doc->Member(*player, "name"))), "bob");

    const Node* list = doc->Target(*doc->Member(*player, "list_records"));
    ASSERT_TRUE(list);
    // The list counts two entries while its backing array has room for four, so code that walks
    // _items must stop at _size.
    EXPECT_EQ(doc->Member(*list, "_size")->AsInt32(), 2);
    const Node* items = doc->Target(*doc->Member(*list, "_items"));
    ASSERT_TRUE(items);
    ASSERT_EQ(items->count, 4u);  // capacity 4, the last two a null run
    const auto elements = doc->Values(*items);
    // Equal node indices show that both slots refer to one object. Comparing contents would also
    // pass for two equal copies.
    EXPECT_EQ(elements[0].node, elements[1].node);  // the same record added twice
    EXPECT_TRUE(elements[2].IsNull());
    EXPECT_TRUE(elements[3].IsNull());

    const Node* record = doc->Target(elements[0]);
    const Node* spent = doc->Target(*doc->Member(*record, "timeSpent"));
    ASSERT_TRUE(spent);
    ASSERT_EQ(spent->kind, NodeKind::PrimitiveArray);
    EXPECT_EQ(spent->primitive, PrimitiveType::Single);
    const auto raw = doc->Raw(*spent);
    ASSERT_EQ(raw.size(), 8u);
    float f[2];
    // Two Singles make 8 bytes. memcpy avoids any alignment demand on the raw bytes, but it reads
    // them in the host's byte order, which has to be little-endian like the stream.
    std::memcpy(f, raw.data(), 8);
    EXPECT_EQ(f[0], 1.5f);
    EXPECT_EQ(f[1], 2.0f);

    // The second profile has a null avatar and an empty list whose array has length 0.
    const Node* second = doc->Target(*doc->Member(*doc->Target(doc->Values(*pairs)[1]), "value"));
    EXPECT_TRUE(doc->Member(*second, "avatarName")->IsNull());
    const Node* empty_items = doc->Target(*doc->Member(*doc->Target(*doc->Member(*second, "list_records")), "_items"));
    EXPECT_EQ(empty_items->count, 0u);
}

TEST(ReaderMono, EveryKindOfValueMonoWrites) {
    const auto doc = Reader::Read(Fixture("mono_zoo.bin"));
    ASSERT_TRUE(doc);
    const Node& zoo = doc->NodeAt(doc->Root());
    ASSERT_EQ(doc->Class(zoo).name, "Zoo");

    const auto objs = doc->Values(*doc->Target(*doc->Member(zoo, "objs")));
    ASSERT_EQ(objs.size(), 19u);
    EXPECT_EQ(objs[0].AsInt32(), 1);
    EXPECT_EQ(doc->Text(*doc->Target(objs[1])), "s");
    EXPECT_TRUE(objs[2].IsNull() && objs[3].IsNull() && objs[4].IsNull());
    // Floating-point values are compared by their bit patterns, so the test asks for the exact
    // number and the right type together.
    EXPECT_EQ(objs[5], Value::Of(PrimitiveType::Double, std::bit_cast<std::uint64_t>(2.5)));
    EXPECT_EQ(objs[6], Value::Of(PrimitiveType::Char, 'c'));
    EXPECT_EQ(doc->DecimalText(objs[7]), "1.5");
    EXPECT_EQ(objs[8].type, PrimitiveType::DateTime);
    // A TimeSpan counts ticks of 100 nanoseconds, so 900000000 is 90 seconds.
    EXPECT_EQ(objs[9], Value::Of(PrimitiveType::TimeSpan, 900000000));
    // 0xF9 is -7 in one signed byte. The bits are not sign-extended, so code that wants the number
    // must narrow them to a signed byte first.
    EXPECT_EQ(objs[11], Value::Of(PrimitiveType::SByte, 0xF9));
    EXPECT_EQ(objs[17], Value::Of(PrimitiveType::Single, Bits(1.25f)));
    EXPECT_EQ(objs[18], Value::Boolean(true));

    const Node* grid = doc->Target(*doc->Member(zoo, "grid"));
    ASSERT_EQ(grid->kind, NodeKind::Array);
    EXPECT_EQ(doc->Array(*grid).shape, BinaryArrayType::Rectangular);
    EXPECT_EQ(doc->Array(*grid).lengths, (std::vector<std::int32_t>{2, 3}));
    // Elements of a 2 by 3 array lie in one row-major sequence: the last one, [1,2], is at 1 * 3 +
    // 2 = 5.
    EXPECT_EQ(doc->Values(*grid)[5].AsInt32(), 6);

    // In the expected text 1 is the array shape, 2x the single length, and 7:Int32 the element
    // type, an array of Int32. The description is printed on failure because the condition alone
    // would show just false.
    EXPECT_EQ(Describe(*doc).find("jagged=Binary<1,2x,7:Int32>[Int32[1],Int32[2,3]]") != std::string::npos, true)
        << Describe(*doc);
    const auto chars = doc->Values(*doc->Target(*doc->Member(zoo, "chars")));
    ASSERT_EQ(chars.size(), 3u);
    // Each of these characters takes three bytes in UTF-8, yet arrives as one value holding its
    // code. Chars differ in width in the stream, so the array is read through Values, not as raw
    // bytes.
    EXPECT_EQ(chars[1].bits, 0x0E01u);
    EXPECT_EQ(chars[2].bits, 0x20ACu);
    EXPECT_EQ(doc->DecimalText(doc->Values(*doc->Target(*doc->Member(zoo, "decs")))[0]), "1.1");
    const auto strs = doc->Values(*doc->Target(*doc->Member(zoo, "strs")));
    EXPECT_TRUE(strs[1].IsNull());
    EXPECT_EQ(strs[0].node, strs[3].node);  // "x" twice is one string object
    EXPECT_EQ(*doc->Member(zoo, "c"), Value::Of(PrimitiveType::Char, 0xFC));
    // This is 2^96 - 1, the largest Decimal. It does not fit in 64 bits, so a Decimal has to be
    // compared through its text.
    EXPECT_EQ(doc->DecimalText(*doc->Member(zoo, "m")), "79228162514264337593543950335");

    const Node* pt = doc->Target(*doc->Member(zoo, "pt"));
    EXPECT_TRUE(pt->value_type);
    EXPECT_EQ(doc->Member(*pt, "y")->bits, 0xFFFCu);
    const Node* ring = doc->Target(*doc->Member(zoo, "ring"));
    const Node* next = doc->Target(*doc->Member(*ring, "next"));
    // Both pointers must be the same node: following next twice leads back to the start, not to a
    // copy.
    EXPECT_EQ(doc->Target(*doc->Member(*next, "next")), ring);  // a cycle survives
    EXPECT_EQ(doc->Text(*doc->Target(*doc->Member(zoo, "empty"))), "");
}

// Holder refers to object 7 before that object is defined, so the reader must leave the reference
// open and settle it later. The string array at the end hangs on nothing and does not show in the
// description, but its records still have to parse.
TEST(ReaderForms, ClassesWithoutTypesForwardReferencesAndOffsetArrays) {
    Bytes b;
    b.header(1)
        .u8(12)
        .i32(2)
        .str("Lib")
        // ClassWithMembers: untyped members, each a record
        .u8(3)
        .i32(1)
        .str("Holder")
        .i32(3)
        .str("a")
        .str("b")
        .str("c")
        .i32(2)
        .u8(8)
        .u8(8)
        .i32(-5)  // a = MemberPrimitiveTyped Int32 -5
        .u8(9)
        .i32(7)  // b = reference to an object defined later
        .u8(10)  // c = null
        // SystemClassWithMembers, top level, referenced above
        .u8(2)
        .i32(7)
        .str("System.Thing")
        .i32(1)
        .str("s")
        .u8(6)
        .i32(8)
        .str("hi")
        // an unreferenced single-offset BinaryArray of strings, lower bound 5
        .u8(7)
        .i32(9)
        .u8(3)
        .i32(1)
        .i32(2)
        .i32(5)
        .u8(1)
        .u8(9)
        .i32(8)
        .u8(10)
        .end();
    ReadError error;
    const auto doc = Reader::Read(b.v, &error);
    ASSERT_TRUE(doc) << error.ToString();
    // The untyped member a takes its type from its own record. Its -5 prints as 2^32 - 5 =
    // 4294967291, as Describe shows raw bits.
    EXPECT_EQ(Describe(*doc), "Holder@Lib{a=Int32:4294967291,b=System.Thing{s=\"hi\"},c=null}");
    const Node* thing = doc->Target(*doc->Member(doc->NodeAt(doc->Root()), "b"));
    // An object reached through a reference is not a value type, unlike the structs stored inline
    // in the store fixture.
    EXPECT_FALSE(thing->value_type);
    EXPECT_FALSE(doc->ClassAt(0).has_types);
}

// The runs and single records must fill the array exactly: 2 nulls, 1 string, 296 nulls and 1
// boxed Single make 300. The last null is therefore at index 298 and the Single at 299.
TEST(ReaderForms, NullRunsInObjectAndStringArrays) {
    Bytes b;
    b.header(1)
        .u8(16)
        .i32(1)
        .i32(300)
        .u8(13)
        .u8(2)  // two nulls
        .u8(6)
        .i32(2)
        .str("x")
        .u8(14)
        .i32(296)  // 296 nulls
        .u8(8)
        .u8(11)
        .raw({0, 0, 0xC0, 0x3F})  // boxed Single 1.5
        .end();
    const auto doc = Reader::Read(b.v);
    ASSERT_TRUE(doc);
    const auto values = doc->Values(doc->NodeAt(doc->Root()));
    ASSERT_EQ(values.size(), 300u);
    EXPECT_TRUE(values[0].IsNull() && values[1].IsNull() && values[298].IsNull());
    EXPECT_EQ(values[299], Value::Of(PrimitiveType::Single, Bits(1.5f)));
}

// The lone FF becomes one replacement character and E0 80 becomes two, since 80 cannot follow E0.
// The Boolean byte 2 is stored as 1. The literals are split before "b" because a hex escape would
// otherwise take that letter as another digit.
TEST(ReaderForms, InvalidUtf8IsRepairedAndBooleansNormalized) {
    Bytes b;
    b.header(1)
        .u8(16)
        .i32(1)
        .i32(2)
        .u8(6)
        .i32(2)
        .str(
            "a\xff"
            "b\xe0\x80")
        .u8(15)
        .i32(3)
        .i32(2)
        .u8(1)
        .raw({0, 2})
        .end();
    const auto doc = Reader::Read(b.v);
    ASSERT_TRUE(doc);
    EXPECT_EQ(Describe(*doc),
              "Object[\"a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\xEF\xBF\xBD\",Boolean[0,1]]");
}

// The name identifies the case when a check fails. The message is matched as a part of the error,
// so the wording around it may change freely.
struct BadStream {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* message;  // part of the error
};

std::vector<BadStream> BadStreams() {
    // The return type is deduced as a value, so each case gets its own copy of the builder with
    // the header already written.
    auto h = [] { return Bytes{}.header(1); };
    // Each level is an object array of length 1 whose element is the next array, with a null
    // innermost. The ids i + 1 stay distinct, so depth is the one thing wrong with the stream.
    auto nest = [](int depth) {
        Bytes b;
        b.header(1);
        for (int i = 0; i < depth; ++i) b.u8(16).i32(i + 1).i32(1);
        b.u8(10);
        return b.end().v;
    };
    // A stream should break at the point it is named for, so most are closed with end() to keep a
    // missing MessageEnd from being reported instead. For "too many elements" each length is valid
    // by itself, but 0x10000 * 0x10000 is 2^32.
    return {
        {"empty input", {}, "does not begin with a stream header"},
        {"foreign bytes", {'P', 'K', 3, 4}, "does not begin with a stream header"},
        {"header cut short", Bytes{}.u8(0).i32(1).v, "truncated"},
        {"version 2.0", Bytes{}.u8(0).i32(1).i32(-1).i32(2).i32(0).end().v, "unsupported format version 2.0"},
        {"no message end", h().u8(6).i32(1).str("x").v, "ends before its MessageEnd"},
        {"unknown record", h().u8(0x20).v, "unknown record type 32"},
        {"method call", h().u8(21).v, "unexpected MethodCall record"},
        {"null at top level", h().u8(10).v, "unexpected ObjectNull record at the top level"},
        {"dangling reference", h().u8(16).i32(1).i32(1).u8(9).i32(42).end().v, "reference to object 42"},
        {"root never defined", Bytes{}.header(5).u8(6).i32(1).str("x").end().v, "root object 5"},
        {"duplicate id", h().u8(6).i32(1).str("x").u8(6).i32(1).str("y").end().v, "defined twice"},
        {"object id 0", h().u8(6).i32(0).str("x").end().v, "object id 0"},
        {"unknown metadata", h().u8(1).i32(1).i32(9).end().v, "class metadata 9"},
        {"library used before defined", h().u8(3).i32(1).str("C").i32(0).i32(4).end().v, "library id 4"},
        {"member typed with undefined library", h().u8(4).i32(1).str("C").i32(1).str("m").u8(4).str("T").i32(3).end().v,
         "library id 3"},
        {"null run in members", h().u8(2).i32(1).str("C").i32(1).str("m").u8(13).u8(2).end().v, "outside an array"},
        {"null run past the array", h().u8(16).i32(1).i32(2).u8(13).u8(3).end().v, "does not fit"},
        {"null run of zero", h().u8(16).i32(1).i32(2).u8(14).i32(0).end().v, "does not fit"},
        {"negative length", h().u8(16).i32(1).i32(-1).end().v, "negative"},
        {"primitive array beyond input", h().u8(15).i32(1).i32(0x7FFFFFFF).u8(8).end().v, "truncated"},
        // Byte lengths past 2^32: where size_t has 32 bits, a product in size_t wraps to the
        // few bytes that follow, and the array would be read over them.
        {"Int64 array of 2^29 + 1 over 8 bytes", h().u8(15).i32(1).i32(0x20000001).u8(9).raw({1, 2, 3, 4, 5, 6, 7, 8}).end().v,
         "needs 4294967304 bytes"},
        {"Single array of 2^30 over no bytes", h().u8(15).i32(1).i32(0x40000000).u8(11).end().v, "needs 4294967296 bytes"},
        {"Int64 binary array of 2^29 + 1 over 8 bytes",
         h().u8(7).i32(1).u8(0).i32(1).i32(0x20000001).u8(0).u8(9).raw({1, 2, 3, 4, 5, 6, 7, 8}).end().v,
         "needs 4294967304 bytes"},
        {"member count beyond input", h().u8(2).i32(1).str("C").i32(1000000).end().v, "exceeds the input"},
        {"string length beyond input", h().u8(6).i32(1).raw({0xFF, 0xFF, 0x03}).end().v, "truncated"},
        {"string length prefix too long", h().u8(6).i32(1).raw({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}).v, "beyond 2^31"},
        {"invalid primitive type", h().u8(15).i32(1).i32(1).u8(4).u8(0).end().v, "invalid primitive type code 4"},
        {"string as a primitive member", h().u8(4).i32(1).str("C").i32(1).str("m").u8(0).u8(18).end().v,
         "invalid primitive type code 18"},
        {"invalid binary type", h().u8(4).i32(1).str("C").i32(1).str("m").u8(8).end().v, "invalid binary type code 8"},
        {"rank 0", h().u8(7).i32(1).u8(0).i32(0).end().v, "rank 0"},
        {"invalid array shape", h().u8(7).i32(1).u8(6).end().v, "binary array type 6"},
        {"too many elements", h().u8(7).i32(1).u8(2).i32(2).i32(0x10000).i32(0x10000).u8(2).end().v, "more than 2^31 - 1"},
        {"nesting too deep", nest(80), "nested deeper than 64"},
        {"null runs beyond the budget",
         [] {
             Bytes b;
             b.header(1).u8(16).i32(1).i32(0x7FFFFFFF);
             // Eight runs of 268435455 come to 2147483640, 7 fewer than the array's length. No run
             // overshoots the array, so it is the element budget that must stop a stream of a few
             // dozen bytes from claiming billions of elements.
             for (int i = 0; i < 8; ++i) b.u8(14).i32(0x0FFFFFFF);
             return b.end().v;
         }(),
         "more elements than this input may hold"},
    };
}

TEST(ReaderErrors, EachMalformedStreamIsRejectedWithAClearReason) {
    for (const auto& bad : BadStreams()) {
        // Made anew for each stream, so a message left over from the case before cannot satisfy
        // the check.
        ReadError error;
        EXPECT_FALSE(Reader::Read(bad.bytes, &error)) << bad.name;
        EXPECT_NE(error.message.find(bad.message), std::string::npos) << bad.name << ": " << error.message;
    }
}

TEST(ReaderErrors, NestingWithinTheLimitReads) {
    Bytes b;
    b.header(1);
    // 63 nested arrays stay just under the limit of 64 named in the error for the deeper stream.
    // Together the two tests catch a limit that turns too strict or disappears.
    for (int i = 0; i < 63; ++i) b.u8(16).i32(i + 1).i32(1);
    b.u8(10).end();
    EXPECT_TRUE(Reader::Read(b.v));
}

TEST(ReaderErrors, TheLargestNullRunAllowanceStaysLarge) {
    // The allowance plus the input's share must not wrap around to a few elements.
    ReadLimits limits;
    // With the maximum as the allowance, adding any share of n elements would wrap to n - 1. The
    // run of 1000 nulls over a short input would then be refused.
    limits.null_run_allowance = std::numeric_limits<std::size_t>::max();
    const auto bytes = Bytes{}.header(1).u8(16).i32(1).i32(1000).u8(14).i32(1000).end().v;
    ReadError error;
    EXPECT_TRUE(Reader::Read(bytes, &error, limits)) << error.message;
}

TEST(ReaderErrors, EveryTruncationOfARealFileFailsCleanly) {
    for (const char* name : {"mono_store.bin", "mono_zoo.bin"}) {
        const auto bytes = Fixture(name);
        // n stops short of the full size, since the whole file is valid, and starts at 0 to
        // include empty input. The span shortens the view without copying the bytes.
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            ReadError error;
            ASSERT_FALSE(Reader::Read(std::span(bytes).first(n), &error)) << name << " cut at " << n;
            // The reported offset may equal the cut but not pass it, which would mean the reader
            // had counted bytes it was not given.
            EXPECT_LE(error.offset, n);
        }
    }
}

TEST(ReaderErrors, SingleByteChangesNeverCrash) {
    // A cheap, deterministic cousin of the fuzz target: the sanitizer builds catch what this finds.
    auto bytes = Fixture("mono_zoo.bin");
    std::size_t read = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t keep = bytes[i];
        // The values aim at different failures: zero, the largest byte without the high bit, all
        // bits set, and a neighbour of the original that often turns one code or id into another.
        for (const std::uint8_t v : {std::uint8_t{0x00}, std::uint8_t{0x7F}, std::uint8_t{0xFF}, std::uint8_t(keep ^ 1)}) {
            bytes[i] = v;
            // The result of a single read does not matter, as many changes fall in plain data and
            // leave a valid stream. What is tested is that the call returns.
            read += Reader::Read(bytes).has_value();
        }
        // Putting the byte back keeps the streams one change away from the fixture. Without it the
        // changes would pile up and most reads would stop near the start.
        bytes[i] = keep;
    }
    // Guards against an empty run: a missing fixture would skip the loop, and a reader that
    // refused everything would leave the count at 0. Some reads must succeed, for instance where
    // the new value equals the old one.
    EXPECT_GT(read, 0u);
}

}  // namespace
}  // namespace nrbf
