#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hall {

// Where bundle bytes come from when they are not files of the data directory or the package
// (a source tree whose bundles are built on request). Main thread only.
class IBundleSource {
  public:
    virtual ~IBundleSource() = default;
    // Whether the source has a bundle (or ".dep" manifest) of that name.
    virtual bool Has(const std::string& name) = 0;
    // The bundle's bytes, or nothing with `error` naming what failed.
    virtual std::optional<std::vector<uint8_t>> Read(const std::string& name, std::string& error) = 0;
};

}  // namespace hall
