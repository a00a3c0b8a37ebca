// Test helper: a document as one line of text, the same for documents that hold the same graph.
#pragma once

#include <string>

#include "nrbf/document.hpp"

namespace nrbf::testing {

// Walks from the root; a node seen before prints as "#n", n counting first visits.
std::string Describe(const Document& doc);

}  // namespace nrbf::testing
