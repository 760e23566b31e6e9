#pragma once

#include <string>
#include <vector>

#include "core/Base.h"
#include "lua/LuaCallback.h"
#include "lua/Value.h"

namespace hall {

// Switches to scenes packed in asset bundles, loaded through the resource manager. Lives on
// "Main" under the key "SceneManager".
class SceneManager : public Manager {
  public:
    const char* TypeName() const override { return "SceneManager"; }

    // Loads the bundle `name` (lower-cased) and its first scene: mode 0 replaces the open
    // scenes, 1 adds to them. `func`, when given, is then called with `args` and the scene
    // path, and released. A bundle that does not load, or holds no scene, calls nothing.
    void CreateScene(const std::string& name, int mode);
    void CreateScene(const std::string& name, int mode, const lua::LuaCallback& func,
                     const std::vector<lua::Value>& args);
    std::string CurSceneName() const { return curSceneABName; }

    std::string curSceneABName;
};

}  // namespace hall
