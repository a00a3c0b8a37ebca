// .NET type names as streams record them: "Ns.Name`2[[Arg, Assembly, ...],[...]][]".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nrbf {

struct TypeName {
    std::string name;                 // the full name before the type arguments, e.g. "System.Int32"
    std::string assembly;             // for an assembly-qualified type argument; empty otherwise
    std::vector<TypeName> arguments;  // generic type arguments, in order
    std::string suffix;               // array marks after the arguments: "[]", "[,]", ...

    // Parses a type name; nullopt when it is malformed or nested deeper than 16 levels.
    static std::optional<TypeName> Parse(std::string_view text);
};

}  // namespace nrbf
