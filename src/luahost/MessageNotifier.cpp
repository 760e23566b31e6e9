/*
 * Keeps two independent listener lists, one of function names and one of function references, and
 * replays them on demand. Add and Remove handle the name and the function separately, so one call
 * may change both lists or neither. Call invokes names through the script host and functions
 * directly.
 */
#include "luahost/MessageNotifier.h"

#include <algorithm>

#include "core/IScriptHost.h"

namespace hall {

namespace {
// Order matters to listeners: [1] joined with [2, 3] gives [1, 2, 3].
MessageNotifier::Args Joined(const MessageNotifier::Args& first, const MessageNotifier::Args& second) {
    MessageNotifier::Args all = first;
    all.insert(all.end(), second.begin(), second.end());
    return all;
}
}  // namespace

void MessageNotifier::Add(const std::optional<std::string>& luaFuncName, const lua::LuaCallback& luaFunc,
                          const Args& args) {
    if (luaFuncName) {
        bool present = std::any_of(m_strCallBack.begin(), m_strCallBack.end(),
                                   [&](const auto& entry) { return entry.first == *luaFuncName; });
        if (!present) m_strCallBack.emplace_back(*luaFuncName, args);
    }
    if (luaFunc.IsValid()) {
        bool present = std::any_of(m_funcCallBack.begin(), m_funcCallBack.end(),
                                   [&](const auto& entry) { return entry.first.SameFunction(luaFunc); });
        if (!present) m_funcCallBack.emplace_back(luaFunc, args);
    }
}

void MessageNotifier::Remove(const std::optional<std::string>& luaFuncName, const lua::LuaCallback& luaFunc) {
    if (luaFuncName)
        std::erase_if(m_strCallBack, [&](const auto& entry) { return entry.first == *luaFuncName; });
    if (luaFunc.IsValid())
        std::erase_if(m_funcCallBack, [&](const auto& entry) { return entry.first.SameFunction(luaFunc); });
}

void MessageNotifier::ClearAll() {
    m_strCallBack.clear();
    m_funcCallBack.clear();
}

void MessageNotifier::Call(const Args& args) {
    if (!m_strCallBack.empty()) {
        // Looping over the member itself would break when a listener adds or removes names, as
        // that invalidates vector iterators.
        auto listeners = m_strCallBack;
        for (const auto& [name, regArgs] : listeners) {
            // Looked up again for each listener, so a host gone after one is not used for the
            // next; the break ends only this loop, and function listeners still run.
            IScriptHost* host = IScriptHost::Find();
            if (!host) break;
            host->CallFunction(name, Joined(regArgs, args));
        }
    }
    if (!m_funcCallBack.empty()) {
        // Copied only now, after the name listeners ran, so functions they added or removed
        // already count in this call.
        auto listeners = m_funcCallBack;
        for (const auto& [function, regArgs] : listeners)
            function.Call(Joined(regArgs, args));
    }
}

}  // namespace hall
