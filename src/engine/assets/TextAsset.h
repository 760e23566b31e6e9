/*
 * Holds an asset's content as bytes and hands it out either by reference or as a string.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace hall::engine {

// Text or raw bytes (protocol descriptions, configuration).
class TextAsset : public Asset {
  public:
    explicit TextAsset(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    const char* TypeName() const override { return "TextAsset"; }
    AssetType assetType() const override { return AssetType::TextAsset; }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    // Builds a new string on each call, byte for byte: zero bytes are kept and no encoding is
    // checked.
    std::string text() const { return std::string(m_bytes.begin(), m_bytes.end()); }

  private:
    std::vector<uint8_t> m_bytes;
};

}  // namespace hall::engine
