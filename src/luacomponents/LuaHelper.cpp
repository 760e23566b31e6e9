/*
 * Gives scripts two relays that log and pass data to a Lua function, and lookups of the shell's
 * managers. Each lookup asks for the manager by its key at the time of the call and keeps nothing,
 * so a result should not be held across a restart.
 */
#include "luacomponents/LuaHelper.h"

#include "audio/SoundManager.h"
#include "core/GameDebug.h"
#include "core/ManagerKeys.h"
#include "luacomponents/GameManager.h"
#include "luacomponents/PanelManager.h"
#include "luacomponents/SceneManager.h"
#include "luahost/FindManager.h"
#include "resources/ResourceManager.h"
#include "ui/LocalizationManager.h"

namespace hall {

namespace {
// Characters of UTF-8 text (continuation bytes are not counted).
size_t CharacterCount(const std::string& text) {
    // Continuation bytes have the top bits 10. "é" is C3 A9: C3 masks to C0 and counts, A9 masks
    // to 80 and does not, giving 1.
    size_t n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

void LuaHelper::OnCallLuaFunc(const lua::Bytes& data, const lua::LuaCallback& func) {
    // Without a valid function the call is skipped, but the length is still logged.
    if (func.IsValid()) func.Call({lua::Value::FromBytes(data)});
    GameDebug::LogWarning("OnCallLuaFunc length:>>" + std::to_string(data.size()), "Normal");
}

void LuaHelper::OnJsonCallFunc(const std::string& data, const lua::LuaCallback& func) {
    // Logged before the call, so the text is on record even if the function fails.
    GameDebug::LogWarning(
        "OnJsonCallback data:>>" + data + " lenght:>>" + std::to_string(CharacterCount(data)), "Normal");
    if (func.IsValid()) func.Call({lua::Value(data)});
}

GameManager* LuaHelper::GetGameManager() {
    return FindManager<GameManager>(ManagerKeys::Game);
}

SceneManager* LuaHelper::GetSceneManager() {
    return FindManager<SceneManager>(ManagerKeys::Scene);
}

PanelManager* LuaHelper::GetPanelManager() {
    return FindManager<PanelManager>(ManagerKeys::Panel);
}

ResourceManager* LuaHelper::GetResManager() {
    return FindManager<ResourceManager>(ManagerKeys::Resource);
}

SoundManager* LuaHelper::GetSoundManager() {
    return FindManager<SoundManager>(ManagerKeys::Sound);
}

LocalizationManager* LuaHelper::GetLocalizationManager() {
    return FindManager<LocalizationManager>(ManagerKeys::Localization);
}

}  // namespace hall
