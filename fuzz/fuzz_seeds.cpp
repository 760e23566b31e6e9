// Writes the fuzz targets' start corpora into OUT/<target>/: valid inputs made the way the
// tests make their fixtures. Usage: fuzz_seeds OUT
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/ContentConfig.h"
#include "engine/Settings.h"
#include "engine/assets/BundleFormat.h"
#include "engine_assets/TestPng.h"
#include "hallpack/ArchiveWriter.h"
#include "wire/ByteBuffer.h"
#include "wire/PacketCodec.h"

namespace fs = std::filesystem;
using namespace hall;

namespace {

// Set by main before the first seed is made. Seed and the temporary files of SettingsFile and
// Archive all build their paths from it.
fs::path out;

// Creates the target's folder on demand, so callers need no set-up, and truncates, so a second run
// over the same OUT replaces a seed instead of appending to it.
void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
    fs::create_directories(out / target);
    std::ofstream file(out / target / name, std::ios::binary | std::ios::trunc);
    file << bytes;
}

// Takes the file byte for byte: stream buffer iterators skip no white space, as >> would. A file
// that can't be opened reads as an empty string.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// One bundle with an asset of each type used here. In the template, object 1 refers to objects 3
// and 2, which come after it in the list, so a reader has to resolve references once all objects
// are known.
void Bundles() {
    using engine::AssetType;
    const std::string png = testing::MakePng(4, 2, 200, 10, 10);
    auto bundle = engine::WriteBundle(
        "ui/sample",
        {{"ui/a.txt", AssetType::TextAsset, Bytes("alpha")},
         {"ui/chip.png", AssetType::Sprite, Bytes(png)},
         {"ui/bg.png", AssetType::Texture2D, Bytes(png)},
         {"ui/chip.tpl", AssetType::GameObject,
          Bytes(
              R"({"objects": [{"id": 1, "name": "Card", "tag": "Card", "layer": 5, "position": [1, 2, 3],)"
              R"( "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [10, 20]},)"
              R"( "components": [{"type": "Probe", "fields": {"count": 7, "speed": 1.5, "flag": true,)"
              R"( "label": "ace", "offset": [1, 1, 0], "tint": [1, 0, 0], "target": {"ref": 3},)"
              R"( "peer": {"ref": 2, "component": "Probe"}, "numbers": [4, 5]}}]},)"
              R"( {"id": 2, "name": "Face", "parent": 1, "components": [{"type": "Probe", "fields": {"count": 2}}]},)"
              R"( {"id": 3, "name": "Back", "parent": 1, "active": false}]})")},
         {"ui/grey.mat", AssetType::Material, Bytes(R"({"shader": "Hall/Grey"})")},
         {"scenes/login.scene", AssetType::Scene, Bytes(R"({"objects": [{"id": 1, "name": "root"}]})")}});
    Seed("fuzz_bundle", "sample", std::string(bundle.begin(), bundle.end()));
    // A bundle with a name but no assets.
    auto empty = engine::WriteBundle("empty", {});
    Seed("fuzz_bundle", "empty", std::string(empty.begin(), empty.end()));
}

void Frames() {
    std::string stream;
    // The commands are three different bytes, a small value and the largest 24-bit one; the
    // payloads differ in length too ("payload 10" has 10 bytes, "payload 16777215" has 16).
    for (uint32_t command : {0x010203u, 0x00000Au, 0xFFFFFFu}) {
        ByteBuffer buffer;
        std::string payload = "payload " + std::to_string(command);
        PacketCodec::BuildFrame(
            buffer, command,
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(payload.data()), payload.size()));
        auto frame = buffer.ValidBytes();
        stream.append(frame.begin(), frame.end());
    }
    // The target reads pieces of 1 + (first byte % 64) bytes.
    std::string pieces;
    // A prefix of 63 asks for 1 + 63 % 64 = 64 bytes. A stream of 100 bytes becomes 63, 64 bytes,
    // 63, 36 bytes; the target cuts the last piece down to the 36 that are left.
    for (size_t i = 0; i < stream.size(); i += 64) {
        pieces += static_cast<char>(63);
        pieces += stream.substr(i, 64);
    }
    Seed("fuzz_frames", "three", pieces);
}

void SettingsFile() {
    fs::path path = out / "settings.tmp";
    // A store left by an interrupted run would otherwise be opened and its old keys would end up
    // in the seed.
    fs::remove(path);
    {
        // The inner scope destroys the store before Read opens the file, so the seed is taken from
        // a store that is no longer in use.
        engine::Settings settings(path.string());
        settings.SetString("ResourceType", "Test");
        settings.SetInt("count", 3);
        settings.SetFloat("volume", 0.5f);
    }
    Seed("fuzz_settings", "store", Read(path));
    fs::remove(path);
}

void Archive() {
    fs::path path = out / "archive.tmp";
    // A short entry, a run of 300 equal bytes in a nested folder, and an empty entry.
    pack::WriteArchive(path.string(),
                       {{"lua/Main.lua", "print('main')\n"},
                        {"lua/UpdateHelp/a.lua", std::string(300, 'a')},
                        {"res/empty.txt", ""}},
                       content::kArchivePassword);
    Seed("fuzz_archive", "scripts", Read(path));
    fs::remove(path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUT\n");
        return 2;
    }
    // Has to come before the calls below, which all write under it.
    out = argv[1];
    fs::create_directories(out);
    Bundles();
    Frames();
    SettingsFile();
    Archive();
    Seed(
        "fuzz_service_reply", "list",
        R"({"isSuccess": true, "data": {"hall": {"ver": 3, "url": "http://127.0.0.1:8080/hall/flist.txt"}}})");
    Seed("fuzz_service_reply", "refused", R"({"isSuccess": false, "msg": "unknown app"})");
    // Line shapes side by side: a bare name, a name with one field ending in CRLF, a blank line,
    // and a name with two fields.
    Seed("fuzz_package_index", "index", "files.txt\nlua.rs|3f2a\r\n\nres/ui.bundle|12|x\n");
    // The size "120" reaches the loader as a string, while "#2048.5" is handed over as the number
    // 2048.5.
    Seed("fuzz_version_list", "list",
         "http://127.0.0.1:8080/res/\nlua/Main.lua|0123456789abcdef0123456789abcdef|120\n"
         "res/ui.bundle|fedcba9876543210fedcba9876543210|#2048.5\n");
    return 0;
}
