#pragma once

#include <string>

#include "lua/LuaCallback.h"
#include "lua/Value.h"

namespace hall {

class GameManager;
class LocalizationManager;
class PanelManager;
class ResourceManager;
class SceneManager;
class SoundManager;

// Lua-visible static helpers: small callback relays and the accessors of the managers.
class LuaHelper {
  public:
    // Calls `func` with the bytes when given, then logs their count.
    static void OnCallLuaFunc(const lua::Bytes& data, const lua::LuaCallback& func);
    // Logs the text and its character count, then calls `func` with it when given.
    static void OnJsonCallFunc(const std::string& data, const lua::LuaCallback& func);

    // The registered manager, or nullptr when there is none (no facade is made to look).
    static GameManager* GetGameManager();
    static SceneManager* GetSceneManager();
    static PanelManager* GetPanelManager();
    static ResourceManager* GetResManager();
    static SoundManager* GetSoundManager();
    static LocalizationManager* GetLocalizationManager();
};

}  // namespace hall
