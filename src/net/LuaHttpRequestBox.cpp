/*
 * Gathers the Lua functions waiting for one URL, answers them with one shared result and releases
 * them together.
 */
#include "net/LuaHttpRequestBox.h"

namespace hall {

void LuaHttpRequestBox::Add(const lua::LuaCallback& func, std::vector<lua::Value> args) {
    for (const auto& waiting : list) {
        // Asking twice with the same function keeps its place in the order and only the last
        // arguments.
        if (waiting->func.SameFunction(func)) {
            waiting->args = std::move(args);
            return;
        }
    }
    list.push_back(std::make_shared<LuaHttpRequestFunc>(func, std::move(args), url));
}

void LuaHttpRequestBox::Respond(const lua::Value& result, const std::optional<std::string>& error) {
    // The destructor clears the flag on every way out, including a Lua error, so the box can be
    // disposed of afterwards.
    struct Flag {
        bool& flag;
        ~Flag() { flag = false; }
    } responding{m_responding = true};
    // Iterating over a copy keeps the loop valid if a callback changes the list.
    auto callbacks = list;
    for (const auto& callback : callbacks) {
        callback->Call(result, error);
        callback->isResponsed = true;
    }
    isResponsed = true;
}

void LuaHttpRequestBox::Dispose() {
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)->Dispose();
    list.clear();
}

}  // namespace hall
