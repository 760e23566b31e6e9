#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace hall::testing {

struct CommandResult {
    int code;            // the exit code; -1 when the command did not exit by itself
    std::string output;  // standard output and error together
};

// Runs a shell command line to its end.
inline CommandResult RunCommand(const std::string& command) {
    std::string cmd = command + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return {-1, {}};
    std::string out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
        out.append(buf.data(), n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace hall::testing
