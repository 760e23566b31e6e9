// What Lua sees of the message hub.
#include "lua/Binding.h"
#include "luahost/CSFrameMessager.h"
#include "luahost/LuaHost.h"

namespace hall {

// Each Doc call describes the entry chained just before it, so a new entry goes after the previous
// entry's Doc. Lambdas are used where the C++ method takes a plain argument vector: they hand on
// args.values from the VarArgs.
void RegisterMessagingLua(lua::State& lua) {
    // Declared first so that its scope covers both class registrations below.
    lua::StackGuard guard(lua.L(), "RegisterMessagingLua");
    using Name = std::optional<std::string>;
    // Add and Remove pass on both the name and the function; the notifier tests each one itself,
    // the name for a value and the function with IsValid. For example, a listener added with the
    // extra argument 1 and then reached by Call(2) receives 1, 2.
    lua.Class<MessageNotifier>("MessageNotifier")
        .Doc(
            "The listeners of one message name: by function name and by function, each with its registration "
            "arguments.")
        .Constructor<>()
        .Doc("MessageNotifier(): an empty list.")
        .Method("Add", [](MessageNotifier& n, Name name, lua::LuaCallback f,
                          lua::VarArgs args) { n.Add(name, f, args.values); })
        .Doc(
            "Add(funcName, func, ...): adds a listener by dotted function name or by function, with "
            "arguments put before the call's.")
        .Method("Remove", [](MessageNotifier& n, Name name, lua::LuaCallback f) { n.Remove(name, f); })
        .Doc("Remove(funcName, func): removes the listener of that name and of that function.")
        .Method("ClearAll", &MessageNotifier::ClearAll)
        .Doc("Removes every listener.")
        .Method("Call", [](MessageNotifier& n, lua::VarArgs args) { n.Call(args.values); })
        .Doc(
            "Call(...): calls the name listeners, then the function listeners, each with its arguments then "
            "these.");

    using Hub = CSFrameMessager;
    // Obj and Instance differ from obj and instance only in case, but reading the first pair can
    // create the hub, so a script that merely checks for it needs the second. The messageDic
    // lambda has a deduced return type, so it hands over a value and not a reference.
    lua.Class<Hub, engine::Component>("CSFrameMessager")
        .Doc("The message hub: scripts and the shell publish named messages to every listener.")
        .StaticConstant("CONTAINERNAME", std::string(Hub::CONTAINERNAME))
        .Doc("Name of the hub's scene object.")
        .StaticProperty("Obj", &Hub::Obj)
        .Doc("The hub's scene object, made when none exists.")
        .StaticProperty("Instance", &Hub::Instance)
        .Doc("The hub component, added when missing.")
        .StaticProperty("obj", &Hub::obj)
        .Doc("The cached hub object, or nil before first use.")
        .StaticProperty("instance", &Hub::instance)
        .Doc("The cached hub component, or nil before first use.")
        .StaticProperty("messageDic", [] { return Hub::messageDic(); })
        .Doc("The notifiers by message name.")
        .Static(
            "RegisterLuaMessageListener",
            [](const std::string& message, const std::string& name, lua::VarArgs args) {
                // The two overloads differ in their second argument, a string or a function, and
                // that decides between listening by name and by function.
                Hub::RegisterLuaMessageListener(message, name, args.values);
            },
            [](const std::string& message, lua::LuaCallback f, lua::VarArgs args) {
                Hub::RegisterLuaMessageListener(message, f, args.values);
            })
        .Doc(
            "RegisterLuaMessageListener(message, funcNameOrFunc, ...): listens to a message; the extra "
            "arguments come first in each call.")
        .Static(
            "RemoveLuaMessageListener",
            [](const std::string& message, const std::string& name) {
                // Split by the second argument like the registration, but with no extra arguments
                // to pass.
                Hub::RemoveLuaMessageListener(message, name);
            },
            [](const std::string& message, lua::LuaCallback f) { Hub::RemoveLuaMessageListener(message, f); })
        .Doc("RemoveLuaMessageListener(message, funcNameOrFunc): stops listening (from the next Notify).")
        .Static("Notify",
                [](const std::string& message, lua::VarArgs args) { Hub::Notify(message, args.values); })
        .Doc("Notify(message, ...): calls the message's listeners with their arguments, then these.")
        .Static("Clear", &Hub::Clear)
        .Doc("Forgets every message and listener.");
}

}  // namespace hall
