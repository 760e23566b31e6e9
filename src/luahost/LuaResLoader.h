#pragma once

#include <functional>
#include <optional>
#include <string>

#include "luahost/LuaLoader.h"

namespace hall {

// A second loader with the same interface, which the Lua manager does not install: it reads a
// downloaded script from LuaConst.luaResDir first, then a script built into the package, then
// through the search patterns.
class LuaResLoader : public LuaLoader {
  public:
    // Reads a text resource built into the package ("Lua/<name>.lua"), or nothing. Installed by
    // the layer that owns package resources; without one, that step finds nothing.
    using TextResourceReader = std::function<std::optional<std::string>(const std::string& path)>;
    static void SetTextResourceReader(TextResourceReader reader);

    std::optional<std::string> ReadFile(const std::string& name) override;
    std::string FindFileError(const std::string& name) const override;
};

}  // namespace hall
