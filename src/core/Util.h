#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ContentConfig.h"
#include "engine/GameObject.h"
#include "lua/Value.h"

namespace hall::engine {
class Camera;
class Material;
}  // namespace hall::engine

namespace hall {

// Paths, hashes, conversions and scene helpers of the shell (shared with the scripts).
class Util {
  public:
    static inline std::array<int, 5> xorlist = content::kXorList;
    static inline std::array<int, 4> exchanges = content::kExchanges;

    // The writable data directory, ending in "/".
    static std::string DataPath();
    // The read-only package content, ending in "/".
    static std::string AppContentPath();
    // A file:// URL of the folder bundles are read from.
    static std::string GetRelativePath();
    static std::string GetPlatformName();
    // Raises std::runtime_error when the file cannot be read.
    static std::string GetFileText(const std::string& path);

    static std::string md5(const std::string& text);
    // Raises std::runtime_error("md5file() fail, error:" + cause) on any failure.
    static std::string md5file(const std::string& path);
    static std::string ByteConvert(double size);
    static int64_t GetTime();
    static std::string Uid(const std::string& text);
    static int Int(double value);
    static int Int(const std::string& text);
    static int64_t Long(double value);
    static int64_t Long(const std::string& text);
    static float Float(double value);
    static float Float(const std::string& text);
    static int Random(int min, int max);
    static float Random(float min, float max);
    static bool NetAvailable();
    static bool IsWifi();
    static int CheckRuntimeFile() { return 0; }

    static engine::GameObject* Child(engine::GameObject* go, const std::string& path);
    static engine::GameObject* Peer(engine::GameObject* go, const std::string& path);
    static void ClearChild(engine::Transform* transform);
    static void Vibrate();
    // The first camera (in creation order) whose object carries `tag`, or nullptr.
    static engine::Camera* GetCameraByTag(const std::string& tag);
    // Gives each material the run-time shader of its shader's name: one material, or the shared
    // materials of every renderer on the object and all its descendants (inactive ones too).
    // A material binds its shader by name whenever it draws, so the re-binding is that lookup:
    // materials whose shader name is unknown keep their name. Returns how many distinct
    // materials found a shader.
    static int ResetShader(engine::Material* material);
    static int ResetShader(engine::GameObject* go);

    template <class T>
    static T* Get(engine::GameObject* go, const std::string& path) {
        engine::GameObject* child = Child(go, path);
        return child ? child->GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* Add(engine::GameObject* go) {
        for (T* existing : go->GetComponents<T>())
            engine::DestroyImmediate(existing);
        return go->AddComponent<T>();
    }

    // module.func(args...) through the Lua manager; nothing when there is none.
    static std::optional<std::vector<lua::Value>> CallMethod(const std::string& module,
                                                             const std::string& func,
                                                             const std::vector<lua::Value>& args);
    // Unused engine assets, then the Lua heap (when a Lua manager exists).
    static void ClearMemory();

    static void Log(const std::string& text);
    static void LogWarning(const std::string& text);
    static void LogError(const std::string& text);

    static std::vector<std::string> Split(const std::string& text, char separator);
};

}  // namespace hall
