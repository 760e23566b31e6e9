#pragma once

#include <optional>
#include <string>

namespace hall::app {

// Why `dir` cannot serve as the package content folder the shell reads its first run from
// (`dir`/android/files.txt, as hallpack package writes it), with a hint when a neighbouring
// folder would; nothing when it can. An empty `dir` is "none given".
std::optional<std::string> ContentProblem(const std::string& dir);

}  // namespace hall::app
