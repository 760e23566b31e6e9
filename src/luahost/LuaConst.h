#pragma once

#include <string>

namespace hall {

// Static locations of the Lua side, set when first used. Only luaResDir takes part in
// loading (through LuaResLoader).
class LuaConst {
  public:
    static constexpr const char* osDir = "android";
    // The persistent data path and osDir joined as "{0}/{1}/Lua".
    static const std::string& luaResDir();
    // Forgets the value so that the next use computes it again (tests).
    static void ResetForTests();
};

}  // namespace hall
