/*
 * Holds one waiting Lua function with its extra arguments and calls it with the answer.
 */
#include "net/LuaHttpRequestFunc.h"

namespace hall {

void LuaHttpRequestFunc::Call(const lua::Value& result, const std::optional<std::string>& error) const {
    // The error slot is filled even on success, so the extra arguments always start at the fourth
    // position.
    std::vector<lua::Value> callArgs{lua::Value(url), result, error ? lua::Value(*error) : lua::Value()};
    callArgs.insert(callArgs.end(), args.begin(), args.end());
    func.Call(callArgs);
}

void LuaHttpRequestFunc::Dispose() {
    func.Release();
    args.clear();
}

}  // namespace hall
