// Test helper: runs another program and collects its exit status and output.
#pragma once

#include <string>
#include <vector>

namespace profiles_testing {

struct ProcessResult {
    int exit_code = -1;  // -1 when it could not start or did not exit normally
    std::string out;
    std::string err;
};

// Runs argv[0] (a path) with the arguments, standard input from `input`.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input = {});

}  // namespace profiles_testing
