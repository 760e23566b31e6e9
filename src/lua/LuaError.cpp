/*
 * Reports each LuaError to one process-wide observer as it is constructed.
 */
#include "lua/LuaError.h"

namespace hall::lua {

namespace {
LuaError::Observer& TheObserver() {
    static LuaError::Observer observer;
    return observer;
}
}  // namespace

LuaError::LuaError(const std::string& message, std::string traceback)
    : engine::ScriptError(message, std::move(traceback)) {
    // Runs before the throw completes, so the observer sees errors that are later caught.
    if (const Observer& observer = TheObserver()) observer(*this);
}

void LuaError::SetObserver(Observer observer) {
    TheObserver() = std::move(observer);
}

}  // namespace hall::lua
