#include "luahost/LuaLoader.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "core/ScriptScramble.h"
#include "core/Util.h"
#include "engine/AsciiCase.h"

namespace hall {

namespace {
LuaLoader* g_instance = nullptr;

LuaLoader::BundleOpener& Opener() {
    static LuaLoader::BundleOpener opener;
    return opener;
}
}  // namespace

namespace loader_detail {

bool IsAbsolute(const std::string& name) {
    return !name.empty() && std::filesystem::path(name).is_absolute();
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string StripLua(const std::string& name) {
    return EndsWith(name, ".lua") ? name.substr(0, name.size() - 4) : name;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::optional<std::string> ReadWhole(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace loader_detail

using namespace loader_detail;

LuaLoader::LuaLoader() {
    g_instance = this;
}

LuaLoader::~LuaLoader() {
    if (g_instance == this) g_instance = nullptr;
}

LuaLoader* LuaLoader::Instance() {
    return g_instance;
}

void LuaLoader::SetBundleOpener(BundleOpener opener) {
    Opener() = std::move(opener);
}

void LuaLoader::AddSearchPath(const std::string& directory) {
    if (!IsAbsolute(directory)) throw std::invalid_argument(directory + " is not a full path");
    std::string pattern = ReplaceAll(directory, "\\", "/");
    if (pattern.back() != '/') pattern += '/';
    pattern += "?.lua";
    for (const std::string& existing : m_searchPaths)
        if (existing == pattern) return;
    m_searchPaths.push_back(pattern);
}

std::string LuaLoader::FindFile(const std::string& name) const {
    if (name.empty()) return {};
    if (IsAbsolute(name)) return EndsWith(name, ".lua") ? name : name + ".lua";
    std::string bare = StripLua(name);
    std::error_code ec;
    for (const std::string& pattern : m_searchPaths) {
        std::string path = ReplaceAll(pattern, "?", bare);
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

std::optional<std::string> LuaLoader::ReadFile(const std::string& name) {
    if (m_bundleMode) return ReadFromBundle(name);
    std::string path = FindFile(name);
    if (path.empty()) return std::nullopt;
    std::optional<std::string> bytes = ReadWhole(path);
    if (!bytes || m_plainText) return bytes;
    // Restored in place: the buffer moves through, it is not copied.
    return ScriptScramble::Restore(std::move(*bytes), Util::xorlist, Util::exchanges);
}

std::optional<std::string> LuaLoader::ReadFromBundle(const std::string& name) {
    size_t slash = name.rfind('/');
    std::string key = "lua";
    std::string last = name;
    if (slash != std::string::npos && slash != 0) {
        key = "lua_" + ReplaceAll(engine::ToLower(name.substr(0, slash)), "/", "_");
        last = name.substr(slash + 1);
    } else if (slash == 0) {
        last = name.substr(1);
    }
    std::string asset = (EndsWith(last, ".lua") ? last : last + ".lua") + ".bytes";
    auto it = m_bundles.find(key);
    if (it == m_bundles.end()) return std::nullopt;
    // Bundled scripts are stored as they are, without the scramble.
    return it->second->LoadTextAsset(asset);
}

std::string LuaLoader::FindFileError(const std::string& name) const {
    if (IsAbsolute(name)) return name;
    std::string bare = StripLua(name);
    std::string text;
    for (const std::string& pattern : m_searchPaths)
        text += "\n\tno file '" + pattern + "'";
    text = ReplaceAll(text, "?", bare);
    if (m_bundleMode) {
        size_t slash = bare.rfind('/');
        std::string last = slash == std::string::npos ? bare : bare.substr(slash + 1);
        std::string file = slash == std::string::npos || slash == 0
                               ? "lua.abpack"
                               : "lua_" + ReplaceAll(bare.substr(0, slash), "/", "_") + ".abpack";
        text += "\n\tno file '" + last + ".lua' in " + file;
    }
    return text;
}

void LuaLoader::AddBundle(const std::string& bundleName) {
    std::string lowered = engine::ToLower(bundleName);
    std::optional<std::string> bytes = ReadWhole(Util::DataPath() + lowered);
    // A missing or unreadable bundle is skipped: its scripts then fail to load by name.
    if (!bytes || !Opener()) return;
    std::unique_ptr<ILuaScriptBundle> bundle = Opener()(std::move(*bytes));
    if (!bundle) return;
    std::string key = ReplaceAll(ReplaceAll(lowered, "lua/", ""), ".abpack", "");
    m_bundles[key] = std::move(bundle);
}

}  // namespace hall
