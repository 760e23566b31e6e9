/*
 * Compiles a folder of JSON descriptions into the binary bundles the shell loads. Each description
 * is read and its assets are turned into payloads and checked; then the dependencies are put in
 * load order, the bundles and their dependency manifests are built in memory, and the files are
 * written last. Because of this order, an error in a description or a dependency throws BuildError
 * before the output folder is touched. Bundle and asset names are lower-cased on the way in, so
 * names that differ just in case are the same name.
 */
#include "hallpack/BundleBuilder.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "engine/assets/AssetDecoder.h"
#include "engine/assets/AssetNames.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/BundleJson.h"

namespace hall::pack {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kDescriptionSuffix = ".bundle.json";
// A description holds inline data a few levels down; its own limit lies well above the
// shell's, so that data past the shell's limit is refused by the decoder's check below, which
// names the asset.
constexpr int kMaxDescriptionNesting = 4 * engine::BundleJson::kMaxNesting;

// One parsed description. `file` is kept for error messages; `name` and `dependencies` are already
// lower-cased and checked, and `entries` hold the finished payloads.
struct Description {
    fs::path file;
    std::string name;
    std::vector<std::string> dependencies;
    std::vector<engine::BundleSourceEntry> entries;
};

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BuildError("cannot read " + path.string());
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw BuildError("cannot read " + path.string());
    return bytes;
}

// The view points into the vector, which must outlive it and stay unchanged.
std::string_view AsText(const std::vector<uint8_t>& bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Reads `size` bytes, at most 4, as a little-endian number: 10 27 (hex) gives 0x2710, or 10000. It
// does no range check, so callers make sure the bytes are there.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int size) {
    uint32_t v = 0;
    for (int i = 0; i < size; ++i)
        v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
    return v;
}

// 16-bit PCM WAV files become sample data; anything else is kept encoded.
engine::AudioClip::Data ReadWav(const std::vector<uint8_t>& bytes, const std::string& where) {
    // A WAV file opens with "RIFF", a 4-byte size and "WAVE". The size is not used; the chunks are
    // walked to the end of the data instead.
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE")
        throw BuildError(where + ": not a WAV file");
    engine::AudioClip::Data data;
    bool haveFormat = false;
    // Each chunk has an 8-byte header. The condition guarantees that it fits, so body <=
    // bytes.size() and the subtraction below cannot wrap around.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        std::string id(bytes.begin() + at, bytes.begin() + at + 4);
        size_t size = Le(bytes, at + 4, 4);
        size_t body = at + 8;
        if (size > bytes.size() - body) throw BuildError(where + ": truncated WAV chunk " + id);
        if (id == "fmt ") {
            // In the format chunk, offset 0 holds the coding (1 is PCM), 2 the channels, 4 the
            // sample rate and 14 the bits per sample.
            if (size < 16 || Le(bytes, body, 2) != 1 || Le(bytes, body + 14, 2) != 16)
                throw BuildError(where + ": only 16-bit PCM WAV files are read");
            data.channels = static_cast<int>(Le(bytes, body + 2, 2));
            data.frequency = static_cast<int>(Le(bytes, body + 4, 4));
            // Zero channels count as no format, which keeps the division for the frame count from
            // dividing by zero.
            haveFormat = data.channels > 0;
        } else if (id == "data") {
            if (!haveFormat) throw BuildError(where + ": WAV data before its format");
            // A frame holds one 2-byte sample for each channel; an incomplete last frame is
            // dropped. Stereo data of 10 bytes gives 10 / 4 = 2 frames and 4 samples.
            size_t frames = size / (2 * static_cast<size_t>(data.channels));
            data.samples = frames;
            data.pcm.resize(frames * data.channels);
            for (size_t i = 0; i < data.pcm.size(); ++i)
                data.pcm[i] = static_cast<int16_t>(Le(bytes, body + 2 * i, 2));
            return data;
        }
        // Chunks start at even offsets, so an odd size is followed by a padding byte: after a size
        // of 5 the next chunk begins at body + 6.
        at = body + size + (size & 1);
    }
    throw BuildError(where + ": WAV file without data");
}

// A .wav file describes itself. For another format nothing here reads the encoded data, so
// channels, frequency and length come from the description, and the length is required.
std::vector<uint8_t> AudioPayload(const json& asset, const fs::path& source, const std::string& where) {
    std::vector<uint8_t> bytes = ReadFile(source);
    std::string ext = engine::ToLower(source.extension().string());
    if (ext == ".wav") return engine::AudioClip::EncodePayload(ReadWav(bytes, where));
    engine::AudioClip::Data data;
    // The extension without its dot names the encoding: "Theme.OGG" gives "ogg", a file without an
    // extension "bin".
    data.encoding = ext.empty() ? "bin" : ext.substr(1);
    data.encoded = std::move(bytes);
    data.channels = asset.value("channels", 2);
    data.frequency = asset.value("frequency", 44100);
    double length = asset.value("length", 0.0);
    if (length <= 0) throw BuildError(where + ": an encoded clip needs its 'length' in seconds");
    // Adding 0.5 rounds to the nearest sample: 0.3333 s at 44100 Hz is 14698.53, which becomes
    // 14699.
    data.samples = static_cast<uint64_t>(length * data.frequency + 0.5);
    return engine::AudioClip::EncodePayload(data);
}

// These types may be given inline as "data", and their source files are parsed and stored compact.
bool IsJsonType(engine::AssetType type) {
    using engine::AssetType;
    return type == AssetType::GameObject || type == AssetType::Scene || type == AssetType::Material ||
           type == AssetType::Shader || type == AssetType::ShaderVariantCollection ||
           type == AssetType::AssetBundleManifest;
}

// Every name and path taken from a description comes through here before it is used. `what` only
// words the error message.
std::string SafeName(const json& value, const std::string& where, const char* what) {
    if (!value.is_string()) throw BuildError(where + ": " + what + " must be a string");
    std::string name = value.get<std::string>();
    if (!engine::IsSafeAssetName(name)) throw BuildError(where + ": refused " + what + " '" + name + "'");
    return name;
}

// Reads one description and builds the payloads of its assets. Any problem throws BuildError with
// the file's name, and for most asset errors the asset's name too, so a returned Description is
// complete.
Description ReadDescription(const fs::path& root, const fs::path& file) {
    std::string where = file.string();
    std::vector<uint8_t> bytes = ReadFile(file);
    std::string parseError;
    json doc = engine::BundleJson::Parse(AsText(bytes), parseError, kMaxDescriptionNesting);
    if (doc.is_discarded()) throw BuildError(where + ": " + parseError);
    if (!doc.is_object()) throw BuildError(where + ": not a JSON object");
    Description d;
    d.file = file;
    std::string relative = fs::relative(file, root).generic_string();
    // The search accepts only files with the suffix, so the length cannot go below zero. Without a
    // "name", ui/Main.bundle.json first becomes "ui/Main" and then "ui/main".
    relative.resize(relative.size() - std::string(kDescriptionSuffix).size());
    d.name = engine::ToLower(doc.contains("name") ? SafeName(doc["name"], where, "bundle name") : relative);
    // Repeats the check for names that come from the file's path, which have not been through
    // SafeName().
    if (!engine::IsSafeAssetName(d.name)) throw BuildError(where + ": refused bundle name '" + d.name + "'");
    if (doc.contains("dependencies")) {
        if (!doc["dependencies"].is_array()) throw BuildError(where + ": 'dependencies' must be an array");
        for (const json& dep : doc["dependencies"])
            d.dependencies.push_back(engine::ToLower(SafeName(dep, where, "dependency")));
    }
    if (!doc.contains("assets") || !doc["assets"].is_array())
        throw BuildError(where + ": needs an array 'assets'");
    for (const json& asset : doc["assets"]) {
        if (!asset.is_object() || !asset.contains("type") || !asset["type"].is_string())
            throw BuildError(where + ": every asset needs a 'type'");
        auto type = engine::AssetTypeFromName(asset["type"].get<std::string>());
        // A type can be known by name and still not be allowed as a bundle entry, so both are
        // tested.
        if (!type || !engine::IsEntryType(static_cast<uint8_t>(*type)))
            throw BuildError(where + ": unknown asset type '" + asset["type"].get<std::string>() + "'");
        engine::BundleSourceEntry entry;
        entry.type = *type;
        fs::path source;
        // Source paths are relative to the description's own folder, not to the source root, and
        // keep their case for file systems that distinguish it.
        if (asset.contains("source"))
            source = file.parent_path() / SafeName(asset["source"], where, "source path");
        // SafeName() above has already refused a "source" that is not a string, so get() cannot
        // throw here.
        std::string defaultName = asset.contains("source") ? asset["source"].get<std::string>() : "";
        if (!asset.contains("name") && defaultName.empty())
            throw BuildError(where + ": an asset without 'source' needs a 'name'");
        entry.name = engine::ToLower(asset.contains("name") ? SafeName(asset["name"], where, "asset name")
                                                            : defaultName);
        std::string assetWhere = where + ": asset " + entry.name;
        // Inline "data" wins over "text", and both win over "source". A source given beside them
        // is not read and only supplies the default name.
        if (asset.contains("data")) {
            if (!IsJsonType(entry.type))
                throw BuildError(assetWhere + ": only JSON assets may be given inline");
            std::string text = asset["data"].dump();
            entry.payload.assign(text.begin(), text.end());
        } else if (asset.contains("text")) {
            if (entry.type != engine::AssetType::TextAsset || !asset["text"].is_string())
                throw BuildError(assetWhere + ": 'text' is for text assets");
            std::string text = asset["text"].get<std::string>();
            entry.payload.assign(text.begin(), text.end());
        } else if (source.empty()) {
            throw BuildError(assetWhere + ": needs a 'source', 'data' or 'text'");
        } else if (entry.type == engine::AssetType::AudioClip) {
            entry.payload = AudioPayload(asset, source, assetWhere);
        } else {
            entry.payload = ReadFile(source);
            if (IsJsonType(entry.type)) {
                // Stored compact: the shell parses it again on every load.
                std::string parseError;
                // Uses the parser's own nesting limit, not the wider one for descriptions, so a
                // file nested too deeply fails here.
                json parsed = engine::BundleJson::Parse(AsText(entry.payload), parseError);
                if (parsed.is_discarded()) throw BuildError(assetWhere + ": " + parseError);
                std::string text = parsed.dump();
                entry.payload.assign(text.begin(), text.end());
            }
        }
        // The shell's own decoder checks what is written (component types are the shell's to know).
        engine::BundleTocEntry check{entry.name, entry.type, 0, entry.payload.size(), 0};
        std::string error;
        // The decoded asset is thrown away; only the error matters. A payload that cannot be
        // decoded stops the build instead of failing later in the shell.
        auto decoded = engine::DecodeAsset(check, entry.payload, error, false);
        if (!error.empty()) throw BuildError(assetWhere + ": " + error);
        d.entries.push_back(std::move(entry));
    }
    return d;
}

// Writes to a temporary name in the same folder and then renames it, so a failed write leaves an
// earlier file at `path` as it was.
void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) throw BuildError("cannot create " + path.parent_path().string() + ": " + ec.message());
    fs::path temp = path;
    // += extends the file name ("main" to "main.part"), where / would have made a path below it.
    temp += ".part";
    {
        // The stream lives in its own block so that it is closed before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw BuildError("cannot write " + temp.string());
    }
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw BuildError("cannot write " + path.string());
    }
}

}  // namespace

// Runs the build from search to writing and returns one record for each bundle, in name order.
// Names must be unique across the tree, and each dependency must be described in it.
std::vector<BuiltBundle> BuildBundles(const fs::path& sourceRoot, const fs::path& outRoot) {
    std::error_code ec;
    if (!fs::is_directory(sourceRoot, ec)) throw BuildError(sourceRoot.string() + " is not a folder");
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(sourceRoot, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        // The name must be longer than the suffix, so a file called just ".bundle.json" is passed
        // over; it would leave a bundle without a name of its own.
        if (it->is_regular_file() && name.size() > std::string(kDescriptionSuffix).size() &&
            name.ends_with(kDescriptionSuffix))
            files.push_back(it->path());
    }
    // Folder listings come in no fixed order. Sorting makes a duplicate name report the same pair
    // of files on each run.
    std::sort(files.begin(), files.end());
    std::map<std::string, Description> bundles;
    for (const fs::path& file : files) {
        Description d = ReadDescription(sourceRoot, file);
        // Names are compared after lower-casing, so Main.bundle.json and main.bundle.json in one
        // folder collide here.
        if (bundles.count(d.name))
            throw BuildError(file.string() + ": bundle " + d.name + " is also described by " +
                             bundles[d.name].file.string());
        bundles[d.name] = std::move(d);
    }
    // Every dependency of a bundle, its own dependencies first: the order the shell loads them in.
    std::map<std::string, std::vector<std::string>> closures;
    // Depth-first walk; `path` holds the bundles being worked on. If a needs b and c, and b needs
    // c, then b gives [c], and a takes c, then b, and skips the second c: [c, b].
    std::function<const std::vector<std::string>&(const std::string&, std::vector<std::string>&)> closure =
        [&](const std::string& name, std::vector<std::string>& path) -> const std::vector<std::string>& {
        // Finished bundles are answered from the map, so one that many others share is walked
        // once. References into a std::map stay valid while the recursion adds more.
        if (auto it = closures.find(name); it != closures.end()) return it->second;
        // A name still on the path has been reached again from itself. Without this test a cycle
        // would recurse without end.
        if (std::find(path.begin(), path.end(), name) != path.end())
            throw BuildError("bundle " + name + " depends on itself through " + path.front());
        path.push_back(name);
        std::vector<std::string> all;
        for (const std::string& dep : bundles[name].dependencies) {
            // Tested before going down, because bundles[name] would quietly create an empty entry
            // for an unknown name.
            if (!bundles.count(dep))
                throw BuildError("bundle " + name + " depends on " + dep + ", which is not described");
            for (const std::string& inner : closure(dep, path))
                if (std::find(all.begin(), all.end(), inner) == all.end()) all.push_back(inner);
            // Added after its own dependencies, and only if an earlier branch has not brought it
            // in already.
            if (std::find(all.begin(), all.end(), dep) == all.end()) all.push_back(dep);
        }
        path.pop_back();
        return closures[name] = all;
    };
    // Fills `closures` for every bundle, so the manifests below can look up any dependency's own
    // list.
    for (auto& [name, d] : bundles) {
        std::vector<std::string> path;
        closure(name, path);
    }
    // The finished bytes are held back until every bundle has been built, so a late error leaves
    // no partly updated output.
    std::vector<std::pair<fs::path, std::vector<uint8_t>>> outputs;
    std::vector<BuiltBundle> built;
    for (auto& [name, d] : bundles) {
        BuiltBundle b{name, outRoot / name, {}, d.entries.size()};
        try {
            outputs.emplace_back(b.file, engine::WriteBundle(name, d.entries));
        } catch (const std::invalid_argument& e) {
            // The writer's own refusal becomes a BuildError that names the description file, like
            // the other errors here.
            throw BuildError(d.file.string() + ": " + e.what());
        }
        const auto& deps = closures[name];
        // A bundle without dependencies gets no .dep file, and its manifestFile is not set.
        if (!deps.empty()) {
            json list = json::array();
            // The bundle comes first, then its dependencies in load order, each with its own full
            // list. In the example above the manifest of a holds a: [c, b], c: [] and b: [c].
            list.push_back({{"name", name}, {"dependencies", deps}});
            for (const std::string& dep : deps)
                list.push_back({{"name", dep}, {"dependencies", closures[dep]}});
            std::string text = json{{"bundles", list}}.dump();
            engine::BundleSourceEntry manifest{"assetbundlemanifest", engine::AssetType::AssetBundleManifest,
                                               std::vector<uint8_t>(text.begin(), text.end())};
            // The manifest is a bundle itself, with a single entry, and lies next to its owner:
            // "ui/main" gets "ui/main.dep".
            b.manifestFile = outRoot / (name + ".dep");
            outputs.emplace_back(b.manifestFile, engine::WriteBundle(name + ".dep", {manifest}));
        }
        built.push_back(std::move(b));
    }
    for (auto& [path, bytes] : outputs)
        WriteFile(path, bytes);
    return built;
}

}  // namespace hall::pack
