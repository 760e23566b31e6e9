/*
 * Keeps shell steps and Lua functions in one ordered list; an entry with an empty step is a Lua
 * function.
 */
#include "luacomponents/FrameCallback.h"

namespace hall {

void FrameCallback::Add(Step step) {
    if (step) m_entries.push_back(Entry{std::move(step), {}});
}

void FrameCallback::Add(const lua::LuaCallback& function) {
    if (function) m_entries.push_back(Entry{{}, function});
}

void FrameCallback::Remove(const lua::LuaCallback& function) {
    // Searches from the back: removing A from A, B, A leaves A, B.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (!it->step && it->function.SameFunction(function)) {
            // erase needs a forward iterator; a reverse iterator's base lies one past its element.
            m_entries.erase(std::next(it).base());
            return;
        }
    }
}

void FrameCallback::Invoke() const {
    // An entry may change the list (or drop this callback) while it runs.
    std::vector<Entry> entries = m_entries;
    for (const Entry& entry : entries) {
        if (entry.step)
            entry.step();
        else
            entry.function.Call({});
    }
}

}  // namespace hall
