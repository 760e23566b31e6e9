#pragma once

#include <string>
#include <vector>

#include "lua/LuaCallback.h"
#include "lua/Value.h"

namespace hall {

// One Lua callback waiting for a URL: called as func(url, result, error, args...). Owns its
// function reference (released by Dispose).
class LuaHttpRequestFunc {
  public:
    LuaHttpRequestFunc(lua::LuaCallback func, std::vector<lua::Value> args, std::string url)
        : func(std::move(func)), args(std::move(args)), url(std::move(url)) {}

    void Call(const lua::Value& result, const std::optional<std::string>& error) const;
    void Dispose();

    lua::LuaCallback func;
    std::vector<lua::Value> args;
    std::string url;
    bool isResponsed = false;
};

}  // namespace hall
