/*
 * Checks asset names, cuts the short name out of a path and maps asset types to and from their
 * text names. The check looks at the bytes alone and does not consult the file system. Both type
 * lookups scan one table, so a row added there works in both directions.
 */
#include "engine/assets/AssetNames.h"

#include <cstring>

#include <cctype>

#include "engine/assets/AssetType.h"

namespace hall::engine {

bool IsSafeAssetName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    // Only a letter before the colon counts as a drive: "c:x" is refused, "1:x" is not.
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    // One pass: a byte above '.' other than a backslash needs no more tests, and a word of eight
    // such bytes is passed over whole.
    const size_t n = name.size();
    constexpr uint64_t kOnes = 0x0101010101010101ULL, kTops = 0x8080808080808080ULL;
    for (size_t i = 0; i < n; ++i) {
        // The word test runs at multiples of eight with a full word left, so the copy stays inside
        // the name. A word that fails it is tested byte by byte.
        if ((i & 7) == 0 && i + 8 <= n) {
            uint64_t w;
            std::memcpy(&w, name.data() + i, 8);
            // The XOR turns a backslash into a zero byte, which the subtraction below detects. For
            // `low`, '.' (0x2E) minus 0x2F borrows and sets the top bit, while 'a' (0x61) gives
            // 0x32 and does not.
            const uint64_t slashes = w ^ (kOnes * '\\');
            const bool low = ((w - kOnes * '/') & ~w & kTops) != 0;  // a byte below '/'
            const bool backslash = ((slashes - kOnes) & ~slashes & kTops) != 0;
            if (!low && !backslash) {
                // Seven here and one from the loop make eight, which keeps `i` aligned.
                i += 7;
                continue;
            }
        }
        char c = name[i];
        // Where char is signed, UTF-8 bytes do not leave here but match none of the tests below.
        if (c > '.' && c != '\\') continue;
        if (c == '\0' || c == '\\') return false;
        // ".." as a whole part: at the start or after "/", and at the end or before "/".
        if (c == '.' && i + 1 < n && name[i + 1] == '.' && (i == 0 || name[i - 1] == '/') &&
            (i + 2 == n || name[i + 2] == '/'))
            return false;
    }
    return true;
}

std::string_view AssetStemView(std::string_view name) {
    size_t slash = name.rfind('/');
    std::string_view file = slash == std::string_view::npos ? name : name.substr(slash + 1);
    // Without a dot find() gives npos and the whole file part stays; ".hidden" gives an empty
    // stem.
    return file.substr(0, file.find('.'));
}

std::string AssetStem(std::string_view name) {
    return std::string(AssetStemView(name));
}

namespace {
struct TypeName {
    AssetType type;
    std::string_view name;
};
constexpr TypeName kTypeNames[] = {
    {AssetType::Any, "any"},
    {AssetType::TextAsset, "text"},
    {AssetType::GameObject, "template"},
    {AssetType::Scene, "scene"},
    {AssetType::Texture2D, "texture"},
    {AssetType::Sprite, "sprite"},
    {AssetType::AudioClip, "audio"},
    {AssetType::Material, "material"},
    {AssetType::Shader, "shader"},
    {AssetType::ShaderVariantCollection, "shadervariants"},
    {AssetType::AssetBundleManifest, "manifest"},
    {AssetType::AssetBundle, "bundle"},
};
}  // namespace

std::string_view AssetTypeName(AssetType type) {
    for (const auto& entry : kTypeNames)
        if (entry.type == type) return entry.name;
    return "unknown";
}

std::optional<AssetType> AssetTypeFromName(std::string_view name) {
    for (const auto& entry : kTypeNames)
        if (entry.name == name) return entry.type;
    return std::nullopt;
}

// Relies on the entry types being numbered without gaps from TextAsset to AssetBundleManifest.
bool IsEntryType(uint8_t value) {
    return value >= static_cast<uint8_t>(AssetType::TextAsset) &&
           value <= static_cast<uint8_t>(AssetType::AssetBundleManifest);
}

}  // namespace hall::engine
