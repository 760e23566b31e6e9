#pragma once

#include <string>

#include "lua/LuaCallback.h"
#include "lua/Value.h"

namespace hall {

class GameManager;
class PanelManager;
class SceneManager;

// Lua-visible static helpers: small callback relays (and, as their managers arrive, the
// accessors of the managers).
class LuaHelper {
  public:
    // Calls `func` with the bytes when given, then logs their count.
    static void OnCallLuaFunc(const lua::Bytes& data, const lua::LuaCallback& func);
    // Logs the text and its character count, then calls `func` with it when given.
    static void OnJsonCallFunc(const std::string& data, const lua::LuaCallback& func);

    // The manager accessors (GetGameManager, GetSceneManager, GetPanelManager, GetResManager,
    // GetSoundManager, GetLocalizationManager) join here with their managers.

    // The script components' managers (defined with them, in hallshell_luacomponents): the
    // registered manager, or nullptr when there is none (no facade is made to look).
    static GameManager* GetGameManager();
    static SceneManager* GetSceneManager();
    static PanelManager* GetPanelManager();
};

}  // namespace hall
