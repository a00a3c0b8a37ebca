// Reading the host's frame log in tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace sdltest {

// The frame log's drawn column, frame by frame: '0' nothing, '1' whole, '2' changes only.
inline std::string DrawnColumn(const std::filesystem::path& frameLog) {
    std::ifstream in(frameLog);
    std::string line, drawn;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') drawn += line.back();
    return drawn;
}

}  // namespace sdltest
