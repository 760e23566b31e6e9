#pragma once

#include <string>
#include <vector>

namespace hall::pack {

// hallpack verify HOST_ROOT: every file of every announced version list present and intact.
int VerifyCommand(const std::vector<std::string>& args);

}  // namespace hall::pack
