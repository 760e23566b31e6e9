#pragma once

#include <string>
#include <vector>

namespace hall::pack {

// hallpack scramble SRC_DIR OUT_DIR: writes every .lua file of SRC_DIR (recursively) into
// OUT_DIR at the same relative path, in the scrambled form the shell's loader reads.
int ScrambleCommand(const std::vector<std::string>& args);
extern const char* kScrambleUsage;

}  // namespace hall::pack
