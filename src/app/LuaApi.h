#pragma once

#include <string>

namespace hall::app {

// Writes the scripts' API reference ("markdown" or "luals") of every folder's bindings to
// `file` (standard output when empty); the process exit code.
int WriteLuaApi(const std::string& format, const std::string& file);

}  // namespace hall::app
