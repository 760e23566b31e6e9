#pragma once

#include <string>
#include <vector>

namespace hall::pack {

// hallpack bundle SRC_DIR OUT_DIR: builds every bundle described under SRC_DIR.
int BundleCommand(const std::vector<std::string>& args);
// hallpack toc FILE...: prints the table of contents of bundles (and a manifest's entries).
int TocCommand(const std::vector<std::string>& args);

}  // namespace hall::pack
