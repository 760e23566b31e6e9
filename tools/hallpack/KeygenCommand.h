#pragma once

#include <string>
#include <vector>

namespace hall::pack {

// hallpack keygen OUT: an Ed25519 key pair for signing published version lists.
int KeygenCommand(const std::vector<std::string>& args);

}  // namespace hall::pack
