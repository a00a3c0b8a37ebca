// Test helper: spells out MS-NRBF bytes field by field, and reads the fixtures.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace nrbf::testing {

// Builds an MS-NRBF stream in memory through chained calls that each append to v and return the
// same object, so a test reads as the stream's fields in order. A separate loader returns a whole
// fixture file as bytes.
struct Bytes {
    std::vector<std::uint8_t> v;

    Bytes& u8(std::uint8_t b) {
        v.push_back(b);
        return *this;
    }
    Bytes& i32(std::int32_t x) {
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(x) >> (8 * i)));
        return *this;
    }
    // The length goes first, seven bits per byte, low group first, with the high bit set while
    // more follow: 200 gives C8 01. An empty string still writes one 0 byte, because the loop body
    // runs before its test.
    Bytes& str(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            v.push_back(n ? (b | 0x80) : b);
        } while (n);
        v.insert(v.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& raw(std::initializer_list<std::uint8_t> bytes) {
        v.insert(v.end(), bytes);
        return *this;
    }
    Bytes& header(std::int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    Bytes& end() { return u8(11); }
};

inline std::vector<std::uint8_t> Fixture(const std::string& name) {
    std::ifstream in(std::string(FACEMATCH_SOURCE_DIR) + "/tests/nrbf/data/" + name, std::ios::binary);
    // A file that cannot be opened yields an empty vector here, not an error.
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace nrbf::testing
