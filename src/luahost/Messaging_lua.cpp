// What Lua sees of the message hub.
#include "lua/Binding.h"
#include "luahost/CSFrameMessager.h"
#include "luahost/LuaHost.h"

namespace hall {

void RegisterMessagingLua(lua::State& lua) {
    lua::StackGuard guard(lua.L(), "RegisterMessagingLua");
    using Name = std::optional<std::string>;
    lua.Class<MessageNotifier>("MessageNotifier")
        .Constructor<>()
        .Method("Add", [](MessageNotifier& n, Name name, lua::LuaCallback f,
                          lua::VarArgs args) { n.Add(name, f, args.values); })
        .Method("Remove", [](MessageNotifier& n, Name name, lua::LuaCallback f) { n.Remove(name, f); })
        .Method("ClearAll", &MessageNotifier::ClearAll)
        .Method("Call", [](MessageNotifier& n, lua::VarArgs args) { n.Call(args.values); });

    using Hub = CSFrameMessager;
    lua.Class<Hub, engine::Component>("CSFrameMessager")
        .StaticConstant("CONTAINERNAME", std::string(Hub::CONTAINERNAME))
        .StaticProperty("Obj", &Hub::Obj)
        .StaticProperty("Instance", &Hub::Instance)
        .StaticProperty("obj", &Hub::obj)
        .StaticProperty("instance", &Hub::instance)
        .StaticProperty("messageDic", [] { return Hub::messageDic(); })
        .Static(
            "RegisterLuaMessageListener",
            [](const std::string& message, const std::string& name, lua::VarArgs args) {
                Hub::RegisterLuaMessageListener(message, name, args.values);
            },
            [](const std::string& message, lua::LuaCallback f, lua::VarArgs args) {
                Hub::RegisterLuaMessageListener(message, f, args.values);
            })
        .Static(
            "RemoveLuaMessageListener",
            [](const std::string& message, const std::string& name) {
                Hub::RemoveLuaMessageListener(message, name);
            },
            [](const std::string& message, lua::LuaCallback f) { Hub::RemoveLuaMessageListener(message, f); })
        .Static("Notify",
                [](const std::string& message, lua::VarArgs args) { Hub::Notify(message, args.values); })
        .Static("Clear", &Hub::Clear);
}

}  // namespace hall
