// The one argument a named message may carry.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace engine {

using MessageArg = std::variant<std::monostate, int32_t, float, bool, std::string>;

// The argument's type for log lines ("none", "int", "float", "bool", "string").
const char* MessageArgTypeName(const MessageArg& arg);

}  // namespace engine
