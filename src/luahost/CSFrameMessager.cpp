#include "luahost/CSFrameMessager.h"

namespace hall {

namespace {
engine::WeakRef<engine::GameObject> g_obj;
engine::WeakRef<CSFrameMessager> g_instance;
}  // namespace

engine::GameObject* CSFrameMessager::Obj() {
    if (engine::GameObject* cached = g_obj.Get()) return cached;
    engine::GameObject* found = engine::GameObject::Find(CONTAINERNAME);
    if (!found) found = engine::GameObject::Create(CONTAINERNAME);
    g_obj = found;
    return found;
}

CSFrameMessager* CSFrameMessager::Instance() {
    engine::GameObject* go = Obj();
    CSFrameMessager* hub = go->GetComponent<CSFrameMessager>();
    if (!hub) hub = go->AddComponent<CSFrameMessager>();
    g_instance = hub;
    return hub;
}

engine::GameObject* CSFrameMessager::obj() {
    return g_obj.Get();
}

CSFrameMessager* CSFrameMessager::instance() {
    return g_instance.Get();
}

std::map<std::string, std::shared_ptr<MessageNotifier>>& CSFrameMessager::messageDic() {
    // Process-wide, and never destroyed: it may hold references when the process ends.
    static auto* dic = new std::map<std::string, std::shared_ptr<MessageNotifier>>();
    return *dic;
}

MessageNotifier& CSFrameMessager::NotifierOf(const std::string& messageName) {
    auto& slot = messageDic()[messageName];
    if (!slot) slot = std::make_shared<MessageNotifier>();
    return *slot;
}

void CSFrameMessager::RegisterLuaMessageListener(const std::string& messageName,
                                                 const std::string& luaFuncName, const Args& args) {
    NotifierOf(messageName).Add(luaFuncName, {}, args);
}

void CSFrameMessager::RegisterLuaMessageListener(const std::string& messageName,
                                                 const lua::LuaCallback& luaFunc, const Args& args) {
    NotifierOf(messageName).Add(std::nullopt, luaFunc, args);
}

void CSFrameMessager::RemoveLuaMessageListener(const std::string& messageName,
                                               const std::string& luaFuncName) {
    NotifierOf(messageName).Remove(luaFuncName, {});
}

void CSFrameMessager::RemoveLuaMessageListener(const std::string& messageName,
                                               const lua::LuaCallback& luaFunc) {
    NotifierOf(messageName).Remove(std::nullopt, luaFunc);
}

void CSFrameMessager::Notify(const std::string& messageName, const Args& args) {
    auto it = messageDic().find(messageName);
    if (it == messageDic().end() || !it->second) return;
    // Held for the call: a listener may clear the hub meanwhile.
    std::shared_ptr<MessageNotifier> notifier = it->second;
    notifier->Call(args);
}

void CSFrameMessager::Clear() {
    for (auto& [name, notifier] : messageDic())
        if (notifier) notifier->ClearAll();
    messageDic().clear();
}

}  // namespace hall
