#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace hall::engine {

// The kinds of asset a bundle holds, and the types a load can ask for. The numbers are the
// type bytes of the bundle format (docs/bundles.md): never renumber them.
enum class AssetType : uint8_t {
    Any = 0,  // a load of whatever the entry holds
    TextAsset = 1,
    GameObject = 2,  // an object template
    Scene = 3,
    Texture2D = 4,
    Sprite = 5,
    AudioClip = 6,
    Material = 7,
    Shader = 8,
    ShaderVariantCollection = 9,
    AssetBundleManifest = 10,
    AssetBundle = 100,  // not an entry type: a load that asks for the bundle itself
};

// The name used in bundle descriptions and listings ("text", "template", ...).
std::string_view AssetTypeName(AssetType type);
std::optional<AssetType> AssetTypeFromName(std::string_view name);
// A type byte of the format that names an entry type.
bool IsEntryType(uint8_t value);

}  // namespace hall::engine
