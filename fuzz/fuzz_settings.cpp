// Whatever is found at the settings file's place: opened (or moved aside and replaced), read
// and written.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Settings.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // On a memory file system where there is one: every write of the store is synced.
    static const fs::path folder =
        (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
        ("hall-fuzz-settings-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    const std::string path = (folder / "settings.db").string();
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        hall::engine::Settings settings(path);
        for (const char* key : {"ContentPublicKey", "ResourceType", "ArchivePassword", ""}) {
            settings.HasKey(key);
            settings.GetString(key);
            settings.GetInt(key);
            settings.GetFloat(key);
        }
        settings.SetString("ResourceType", "Test");
        settings.SetInt("count", 3);
        settings.GetString("ResourceType");
        settings.DeleteKey("count");
    }
    fs::remove_all(folder, ec);
    return 0;
}
