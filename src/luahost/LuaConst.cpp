#include "luahost/LuaConst.h"

#include <optional>

#include "engine/Engine.h"

namespace hall {

namespace {
std::optional<std::string>& ResDir() {
    static std::optional<std::string> dir;
    return dir;
}
}  // namespace

const std::string& LuaConst::luaResDir() {
    if (!ResDir()) {
        engine::Engine* engine = engine::Engine::TryCurrent();
        std::string persistent = engine ? engine->application().persistentDataPath : std::string();
        ResDir() = persistent + "/" + osDir + "/Lua";
    }
    return *ResDir();
}

void LuaConst::ResetForTests() {
    ResDir().reset();
}

}  // namespace hall
