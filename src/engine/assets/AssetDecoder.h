#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/BundleFormat.h"

namespace hall::engine {

// Turns one entry's payload into assets: the main asset first, then any it owns (a sprite's
// texture). Empty with a reason on failure. The packer runs the same code on what it writes.
std::vector<std::unique_ptr<Asset>> DecodeAsset(const BundleTocEntry& entry, std::span<const uint8_t> payload,
                                                std::string& error, bool checkComponents = true);

}  // namespace hall::engine
