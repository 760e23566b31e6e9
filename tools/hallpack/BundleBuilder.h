#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace hall::pack {

// A description that cannot be built; the message names the description and the asset.
class BuildError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct BuiltBundle {
    std::string name;
    std::filesystem::path file;
    std::filesystem::path manifestFile;  // empty for a bundle without dependencies
    size_t assetCount = 0;
};

// Builds every bundle described by a "*.bundle.json" file under `sourceRoot` (docs/bundles.md)
// into `outRoot`, each at its bundle name, with a ".dep" manifest beside every bundle that has
// dependencies. Nothing is written unless every description builds.
std::vector<BuiltBundle> BuildBundles(const std::filesystem::path& sourceRoot,
                                      const std::filesystem::path& outRoot);
// The same bundles and manifests in memory, by the name the shell loads them by ("a/b",
// "a/b.dep"); nothing is written.
std::map<std::string, std::vector<uint8_t>> BuildBundlesInMemory(const std::filesystem::path& sourceRoot);

}  // namespace hall::pack
