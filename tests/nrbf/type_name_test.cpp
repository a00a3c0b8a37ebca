// Parsing the generic, assembly-qualified type names that .NET records for system classes.
#include "nrbf/type_name.hpp"

#include <gtest/gtest.h>

namespace nrbf {
namespace {

// Checks how TypeName::Parse splits a type name into name, array suffix, assembly and nested
// arguments, and that malformed text gives an empty result instead of a partial one.
const char* kCorlib = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

TEST(TypeName, GenericArgumentsWithAssembliesAndArrayMarks) {
    const auto t = TypeName::Parse(
        "System.Collections.Generic.KeyValuePair`2[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089],[PlayerData, Assembly-CSharp, Version=0.0.0.0, Culture=neutral, "
        "PublicKeyToken=null]][]");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name, "System.Collections.Generic.KeyValuePair`2");
    EXPECT_EQ(t->suffix, "[]");
    ASSERT_EQ(t->arguments.size(), 2u);
    EXPECT_EQ(t->arguments[0].name, "System.Int32");
    EXPECT_EQ(t->arguments[0].assembly, kCorlib);
    EXPECT_EQ(t->arguments[1].name, "PlayerData");
}

TEST(TypeName, NestedGenericsBareArgumentsAndPlainNames) {
    // B`1 is itself an argument: it holds C from x, then carries its own [,] mark, and only the y
    // after that mark is its assembly.
    const auto nested = TypeName::Parse("A`1[[B`1[[C, x]][,], y]]");
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->arguments[0].name, "B`1");
    EXPECT_EQ(nested->arguments[0].suffix, "[,]");
    EXPECT_EQ(nested->arguments[0].assembly, "y");
    EXPECT_EQ(nested->arguments[0].arguments[0].name, "C");

    // Single brackets hold an argument without an assembly, so that field stays empty.
    const auto bare = TypeName::Parse("List`1[System.Int32]");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->arguments[0].name, "System.Int32");
    EXPECT_TRUE(bare->arguments[0].assembly.empty());

    EXPECT_EQ(TypeName::Parse("PlayerRecords[]")->suffix, "[]");
    EXPECT_EQ(TypeName::Parse("PlayerData")->name, "PlayerData");
}

TEST(TypeName, MalformedNamesAreRejected) {
    std::string deep;
    // Forty openings and no closing bracket: deep nesting that is incomplete at every level must
    // still come back as a plain rejection.
    for (int i = 0; i < 40; ++i) deep += "A`1[[";
    // c_str() keeps every element a const char*, which the loop needs to deduce the type of the
    // braced list.
    for (const std::string bad : {"", "A`1[[B, x]", "A`1[[B, ]]", "A`1[[B]]x", "[]", "A`1[[,]]", deep.c_str()}) {
        EXPECT_FALSE(TypeName::Parse(bad)) << bad;
    }
}

}  // namespace
}  // namespace nrbf
