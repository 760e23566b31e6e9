#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "luahost/MessageNotifier.h"

namespace hall {

// The message hub: any script (or the shell) publishes a named message to every listener.
// The listener tables are process-wide; the hub component lives on the scene object
// "GamePageStackManager", created on first use. Main thread only.
class CSFrameMessager : public engine::Component {
  public:
    static constexpr const char* CONTAINERNAME = "GamePageStackManager";
    using Args = MessageNotifier::Args;

    const char* TypeName() const override { return "CSFrameMessager"; }

    // The hub's scene object: found by name when not cached, created when none exists.
    static engine::GameObject* Obj();
    // The hub component on Obj, added when missing.
    static CSFrameMessager* Instance();
    // The cached object and component (nullptr until first use or once destroyed).
    static engine::GameObject* obj();
    static CSFrameMessager* instance();
    static std::map<std::string, std::shared_ptr<MessageNotifier>>& messageDic();

    static void RegisterLuaMessageListener(const std::string& messageName, const std::string& luaFuncName,
                                           const Args& args);
    static void RegisterLuaMessageListener(const std::string& messageName, const lua::LuaCallback& luaFunc,
                                           const Args& args);
    static void RemoveLuaMessageListener(const std::string& messageName, const std::string& luaFuncName);
    static void RemoveLuaMessageListener(const std::string& messageName, const lua::LuaCallback& luaFunc);
    // Runs the message's notifier, when it has one.
    static void Notify(const std::string& messageName, const Args& args);
    static void Clear();

  private:
    static MessageNotifier& NotifierOf(const std::string& messageName);
};

}  // namespace hall
