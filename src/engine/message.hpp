// The one argument a named message may carry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The name of a named message. Each receiver declares the names it takes once, as constants
// (`static constexpr engine::MessageName kStartGame{"StartGame"};`), and senders use those
// constants: a misspelt name does not compile, and a plain text is not taken.
class MessageName {
public:
    explicit constexpr MessageName(std::string_view name) : name_(name) {}
    constexpr std::string_view View() const { return name_; }
    constexpr bool operator==(const MessageName&) const = default;

private:
    std::string_view name_;
};

using MessageArg = std::variant<std::monostate, int32_t, float, bool, std::string>;

// The argument's type for log lines ("none", "int", "float", "bool", "string").
const char* MessageArgTypeName(const MessageArg& arg);

}  // namespace engine
