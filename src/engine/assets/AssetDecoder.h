#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/Texture2D.h"

namespace hall::engine {

// A PNG image as RGBA; nullptr with a reason when it does not decode or exceeds
// Texture2D::kMaxSide a side (checked from the header, before decoding).
std::unique_ptr<Texture2D> DecodePng(std::span<const uint8_t> payload, std::string& error);

// Turns one entry's payload into assets: the main asset first, then any it owns (a sprite's
// texture). Empty with a reason on failure. The packer runs the same code on what it writes.
std::vector<std::unique_ptr<Asset>> DecodeAsset(const BundleTocEntry& entry, std::span<const uint8_t> payload,
                                                std::string& error, bool checkComponents = true);

}  // namespace hall::engine
