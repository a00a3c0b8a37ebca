// Reads an MS-NRBF stream from untrusted bytes into a Document, or says why it cannot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "nrbf/document.hpp"

namespace nrbf {

// Bounds that keep a hostile stream from exhausting the stack or the memory.
struct ReadLimits {
    std::size_t max_depth = 64;                    // records nested in one another's members
    std::size_t max_input = std::size_t{1} << 30;  // bytes
    // Null runs stand for many elements in a few bytes: they may stand for at most this many
    // elements per input byte (plus a fixed allowance), all runs of the stream together.
    std::size_t null_run_elements_per_byte = 16;
    std::size_t null_run_allowance = std::size_t{1} << 16;
};

struct ReadError {
    std::size_t offset = 0;  // where in the input the problem was found
    std::string message;
    std::string ToString() const;
};

class Reader {
public:
    // The document of the stream: every length checked against the input, every reference
    // resolved after the whole stream was read. Nothing is thrown.
    static std::optional<Document> Read(std::span<const std::uint8_t> bytes, ReadError* error = nullptr,
                                        const ReadLimits& limits = {});
};

}  // namespace nrbf
