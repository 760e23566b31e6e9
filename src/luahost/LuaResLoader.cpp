/*
 * Looks for a script in a chain of places, going on to the next when one returns nothing, and
 * describes the places tried for the error message. Text from the first two steps is returned just
 * as it was read; the last step is the base loader's.
 */
#include "luahost/LuaResLoader.h"

#include "luahost/LuaConst.h"

namespace hall {

using namespace loader_detail;

namespace {
LuaResLoader::TextResourceReader& Reader() {
    // Built on first use, so it is ready whenever the setter is called, and shared by the loaders
    // of this class.
    static LuaResLoader::TextResourceReader reader;
    return reader;
}
}  // namespace

void LuaResLoader::SetTextResourceReader(TextResourceReader reader) {
    Reader() = std::move(reader);
}

std::optional<std::string> LuaResLoader::ReadFile(const std::string& name) {
    std::string file = EndsWith(name, ".lua") ? name : name + ".lua";
    std::string downloaded = IsAbsolute(file) ? file : LuaConst::luaResDir() + "/" + file;
    if (std::optional<std::string> bytes = ReadWhole(downloaded)) return bytes;
    if (Reader())
        if (std::optional<std::string> bytes = Reader()("Lua/" + file)) return bytes;
    return LuaLoader::ReadFile(name);
}

std::string LuaResLoader::FindFileError(const std::string& name) const {
    if (IsAbsolute(name)) return name;
    std::string bare = StripLua(name);
    std::string text;
    for (const std::string& pattern : m_searchPaths)
        text += "\n\tno file '" + pattern + "'";
    text += "\n\tno file './Resources/" + bare + ".lua'";
    text += "\n\tno file '" + LuaConst::luaResDir() + "/" + bare + ".lua'";
    // Filling in "?" at the end serves all the patterns at once: "/x/?.lua" with the name "a/b"
    // gives "/x/a/b.lua".
    return ReplaceAll(text, "?", bare);
}

}  // namespace hall
