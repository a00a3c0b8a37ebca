// Writes a Document as an MS-NRBF stream, laid out the way .NET's formatter lays out its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "nrbf/document.hpp"

namespace nrbf {

class DocumentWriter {
public:
    // The stream of the objects reachable from the root: breadth first, value-type objects and
    // the first use of each string inline, everything else by reference; a class's metadata
    // once, then ClassWithId. Fails (with a reason) when a value does not fit its member's
    // declared type or the document has no root.
    static std::optional<std::vector<std::uint8_t>> Write(const Document& doc, std::string* error = nullptr);
};

}  // namespace nrbf
