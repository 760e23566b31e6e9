#pragma once

#include <memory>
#include <string>
#include <vector>

#include "net/LuaHttpRequestFunc.h"

namespace hall {

// Every Lua callback waiting for one URL, so that simultaneous requests share one download.
class LuaHttpRequestBox {
  public:
    LuaHttpRequestBox(std::string url, double requestTime) : url(std::move(url)), RequestTime(requestTime) {}

    // A function already in the box only takes the new arguments (one call per function).
    void Add(const lua::LuaCallback& func, std::vector<lua::Value> args);
    // Calls every callback in order, marking each and then the box answered. A Lua error
    // stops the calls and propagates.
    void Respond(const lua::Value& result, const std::optional<std::string>& error);
    // Answered, or being answered: a new request for the URL needs a box of its own.
    bool TakesCallbacks() const { return !isResponsed && !m_responding; }
    bool Responding() const { return m_responding; }
    // Releases every callback's function, from the last to the first.
    void Dispose();

    std::string url;
    double RequestTime = 0;  // seconds since application start
    std::vector<std::shared_ptr<LuaHttpRequestFunc>> list;
    bool isResponsed = false;

  private:
    bool m_responding = false;
};

}  // namespace hall
