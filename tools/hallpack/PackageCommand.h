#pragma once

#include <string>
#include <vector>

namespace hall::pack {

// hallpack package SRC OUT: the installation package's content folder.
int PackageCommand(const std::vector<std::string>& args);
// hallpack publish SRC OUT: what the content host serves for a new version.
int PublishCommand(const std::vector<std::string>& args);

}  // namespace hall::pack
