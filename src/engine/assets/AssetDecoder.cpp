/*
 * Turns the payload of one bundle entry into asset objects, choosing the decoder by the entry's
 * type. Images pass a chunk check, a header probe and then stb_image; the JSON kinds are parsed to
 * an object and checked field by field before anything is built from them. Failures come back as a
 * null or empty result with the reason in `error`. The JSON branches test `error` itself after
 * parsing, so a caller must pass it in empty.
 */
#include "engine/assets/AssetDecoder.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetNames.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/BundleJson.h"
#include "engine/assets/Material.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/PngChunks.h"
#include "engine/assets/Shader.h"
#include "engine/assets/ShaderVariantCollection.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"

namespace hall::engine {

using nlohmann::json;

// The tests run from cheap to costly: chunk structure, then the size in the header, then the
// pixels. An image that declares a huge size is thus refused before memory for its pixels is asked
// for.
std::unique_ptr<Texture2D> DecodePng(std::span<const uint8_t> payload, std::string& error) {
    if (std::string why; !CheckPngChunks(payload, why)) {
        error = "not a PNG image (" + why + ")";
        return nullptr;
    }
    int width = 0, height = 0, channels = 0;
    // stb_image takes the length as an int. Clipping to 0x7fffffff keeps the cast from turning
    // negative; a larger payload is read only up to that point.
    int size = static_cast<int>(std::min<size_t>(payload.size(), 0x7fffffff));
    if (!stbi_info_from_memory(payload.data(), size, &width, &height, &channels)) {
        error = std::string("not a PNG image (") + stbi_failure_reason() + ")";
        return nullptr;
    }
    if (width > Texture2D::kMaxSide || height > Texture2D::kMaxSide) {
        error = "image of " + std::to_string(width) + "x" + std::to_string(height) + " exceeds " +
                std::to_string(Texture2D::kMaxSide) + " pixels a side";
        return nullptr;
    }
    // The last argument asks for four channels whatever the file holds, while `channels` still
    // receives the file's own count. The buffer size below must therefore use 4: a 2x3 grey image
    // gives 24 bytes, not 6.
    unsigned char* pixels = stbi_load_from_memory(payload.data(), size, &width, &height, &channels, 4);
    if (!pixels) {
        error = std::string("PNG image does not decode (") + stbi_failure_reason() + ")";
        return nullptr;
    }
    // The cast comes first so that the product is computed in size_t and not in int. The pixels
    // are copied because stb_image's buffer has to go back through stbi_image_free and cannot be
    // handed to a vector.
    std::vector<uint8_t> rgba(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return std::make_unique<Texture2D>(width, height, std::move(rgba));
}

namespace {

// Gives back a null value on failure, so callers look at `error` and not at the result.
json ParseJson(std::span<const uint8_t> payload, std::string& error) {
    json doc = BundleJson::Parse(
        std::string_view(reinterpret_cast<const char*>(payload.data()), payload.size()), error);
    if (doc.is_discarded()) return json();
    // Callers index the document by key, which nlohmann::json answers with an exception on an
    // array or a number.
    if (!doc.is_object()) {
        error = "not a JSON object";
        return json();
    }
    return doc;
}

bool ReadColor(const json& doc, Color& color, std::string& error) {
    // A missing colour is a success and leaves `color` as the caller made it. The test also has to
    // precede the indexing: looking up an absent key through a const reference is undefined in
    // nlohmann::json.
    if (!doc.contains("color")) return true;
    const json& c = doc["color"];
    if (!c.is_array() || c.size() < 3 || c.size() > 4) {
        error = "'color' must be 3 or 4 numbers";
        return false;
    }
    // Checked before any conversion, because get<float>() throws on a string or a null.
    for (const auto& v : c)
        if (!v.is_number()) {
            error = "'color' must be 3 or 4 numbers";
            return false;
        }
    // With three numbers the fourth component becomes 1: [1, 0.5, 0] is read as {1, 0.5, 0, 1}.
    color = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
             c.size() > 3 ? c[3].get<float>() : 1.0f};
    return true;
}

// Guards the conversions to a vector of strings further down, which would throw on an element of
// another kind. An empty array passes.
bool StringList(const json& v) {
    if (!v.is_array()) return false;
    for (const auto& s : v)
        if (!s.is_string()) return false;
    return true;
}

}  // namespace

// Most branches set `main` and break to the shared tail, which names it and puts it in `out`.
// Sprite and Shader fill `out` and return themselves.
std::vector<std::unique_ptr<Asset>> DecodeAsset(const BundleTocEntry& entry, std::span<const uint8_t> payload,
                                                std::string& error, bool checkComponents) {
    std::vector<std::unique_ptr<Asset>> out;
    std::unique_ptr<Asset> main;
    switch (entry.type) {
        case AssetType::TextAsset:
            main = std::make_unique<TextAsset>(std::vector<uint8_t>(payload.begin(), payload.end()));
            break;
        case AssetType::GameObject:
        case AssetType::Scene: {
            auto shape = entry.type == AssetType::Scene ? ObjectTreeData::Shape::Scene
                                                        : ObjectTreeData::Shape::Template;
            std::string_view text(reinterpret_cast<const char*>(payload.data()), payload.size());
            auto data = ObjectTreeData::Parse(text, shape, error, checkComponents);
            // A scene yields an empty vector whether or not it parses, so the result alone does
            // not tell a good scene from a bad one.
            if (!data) return {};
            // Scenes are not assets: they load by path. Checking them here serves the packer.
            if (entry.type == AssetType::Scene) return {};
            main = std::make_unique<ObjectTemplate>(std::move(data));
            break;
        }
        case AssetType::Texture2D:
            main = DecodePng(payload, error);
            if (!main) return {};
            break;
        case AssetType::Sprite: {
            auto texture = DecodePng(payload, error);
            if (!texture) return {};
            // Texture and sprite get the same name: an entry "ui/Chip.png" gives two assets called
            // "Chip".
            texture->SetName(AssetStem(entry.name));
            Rect rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
            // The sprite covers the whole texture and is given a plain pointer to it. Moving the
            // unique_ptr into `out` leaves the texture at the same address, so the pointer holds
            // for as long as the caller keeps the texture.
            main = std::make_unique<Sprite>(texture.get(), rect, Vector2{0.5f, 0.5f});
            main->SetName(AssetStem(entry.name));
            out.push_back(std::move(main));
            out.push_back(std::move(texture));
            return out;
        }
        case AssetType::AudioClip: {
            auto data = AudioClip::DecodePayload(payload, error);
            if (!data) return {};
            main = std::make_unique<AudioClip>(std::move(*data));
            break;
        }
        case AssetType::Material: {
            json doc = ParseJson(payload, error);
            // Tests the message and not the document, so text left in `error` by an earlier call
            // would make a good material fail here.
            if (!error.empty()) return {};
            if (!doc.contains("shader") || !doc["shader"].is_string()) {
                error = "a material needs a 'shader' name";
                return {};
            }
            Color color;
            if (!ReadColor(doc, color, error)) return {};
            // Only the shader's name is passed on. Material::shader() looks it up when asked, so
            // the shader may be loaded after the material.
            main = std::make_unique<Material>(doc["shader"].get<std::string>(), color);
            break;
        }
        case AssetType::Shader: {
            json doc = ParseJson(payload, error);
            if (!error.empty()) return {};
            if (!doc.contains("name") || !doc["name"].is_string() || doc["name"].get<std::string>().empty()) {
                error = "a shader needs a 'name'";
                return {};
            }
            // The shader is built with the name from its JSON, not with the entry's stem, because
            // materials and variants refer to it by that name. The shared tail is not needed, as
            // an empty name was refused above.
            out.push_back(std::make_unique<Shader>(doc["name"].get<std::string>()));
            return out;
        }
        case AssetType::ShaderVariantCollection: {
            json doc = ParseJson(payload, error);
            if (!error.empty()) return {};
            std::vector<ShaderVariantCollection::Variant> variants;
            if (!doc.contains("variants") || !doc["variants"].is_array()) {
                error = "a shader-variant collection needs 'variants'";
                return {};
            }
            // One malformed variant fails the whole collection; the variants gathered so far are
            // dropped with the local vector.
            for (const auto& v : doc["variants"]) {
                if (!v.is_object() || !v.contains("shader") || !v["shader"].is_string() ||
                    (v.contains("keywords") && !StringList(v["keywords"]))) {
                    error = "every variant needs a 'shader' name and optional 'keywords'";
                    return {};
                }
                variants.push_back({v["shader"].get<std::string>(),
                                    v.contains("keywords") ? v["keywords"].get<std::vector<std::string>>()
                                                           : std::vector<std::string>{}});
            }
            main = std::make_unique<ShaderVariantCollection>(std::move(variants));
            break;
        }
        case AssetType::AssetBundleManifest: {
            json doc = ParseJson(payload, error);
            if (!error.empty()) return {};
            if (!doc.contains("bundles") || !doc["bundles"].is_array()) {
                error = "a manifest needs 'bundles'";
                return {};
            }
            std::vector<AssetBundleManifest::Entry> entries;
            for (const auto& b : doc["bundles"]) {
                if (!b.is_object() || !b.contains("name") || !b["name"].is_string() ||
                    !b.contains("dependencies") || !StringList(b["dependencies"])) {
                    error = "every manifest entry needs a 'name' and 'dependencies'";
                    return {};
                }
                auto name = b["name"].get<std::string>();
                auto dependencies = b["dependencies"].get<std::vector<std::string>>();
                // The bundle's own name and its dependencies pass the same test, and a single
                // refusal rejects the whole manifest.
                bool safe = IsSafeAssetName(name);
                for (const auto& d : dependencies)
                    safe = safe && IsSafeAssetName(d);
                if (!safe) {
                    error = "the manifest names a refused bundle name";
                    return {};
                }
                entries.emplace_back(std::move(name), std::move(dependencies));
            }
            main = std::make_unique<AssetBundleManifest>(std::move(entries));
            break;
        }
        // Any and AssetBundle end up here, as do numbers outside the enum.
        default:
            error = "an entry of this type holds no asset";
            return {};
    }
    // The entry's name is only a fallback: "data/levels.txt" gives "levels" when the asset brings
    // no name of its own.
    if (main->GetName().empty()) main->SetName(AssetStem(entry.name));
    out.push_back(std::move(main));
    return out;
}

}  // namespace hall::engine
