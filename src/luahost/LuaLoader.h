#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hall {

// A script bundle opened in memory (bundle mode only): text assets by name.
class ILuaScriptBundle {
  public:
    virtual ~ILuaScriptBundle() = default;
    virtual std::optional<std::string> LoadTextAsset(const std::string& assetName) = 0;
};

// The Lua source loader: the only way the VM obtains script text. Module names become files
// through an ordered list of search patterns; files are restored from their scrambled form.
// One per process: the newest constructed loader is the installed one. Main thread only.
class LuaLoader {
  public:
    // Opens a bundle's bytes; nullptr when they are not a bundle. Installed by the layer that
    // knows the bundle format; without one, bundle files are skipped.
    using BundleOpener = std::function<std::unique_ptr<ILuaScriptBundle>(std::string bytes)>;

    LuaLoader();
    virtual ~LuaLoader();
    LuaLoader(const LuaLoader&) = delete;
    LuaLoader& operator=(const LuaLoader&) = delete;

    static LuaLoader* Instance();
    static void SetBundleOpener(BundleOpener opener);

    // Adds "<directory>/?.lua" (backslashes turned into slashes) unless present. Raises
    // std::invalid_argument(directory + " is not a full path") for a relative directory.
    void AddSearchPath(const std::string& directory);
    const std::vector<std::string>& searchPaths() const { return m_searchPaths; }

    bool BundleMode() const { return m_bundleMode; }
    // Bundle mode; this build never switches it on (tests do).
    void SetBundleMode(bool on) { m_bundleMode = on; }

    // Scripts read as they are, not restored (a source tree's).
    void SetPlainText(bool on) { m_plainText = on; }

    // The full path of a script, or "" when there is none (an absolute name is returned as it
    // is, with ".lua", without looking at the disk).
    std::string FindFile(const std::string& name) const;
    // The restored bytes of a script, or nothing.
    virtual std::optional<std::string> ReadFile(const std::string& name);
    // What was tried for a missing script ("\n\tno file '...'" per search pattern).
    virtual std::string FindFileError(const std::string& name) const;
    // Opens a script bundle of the data directory (bundle mode only).
    void AddBundle(const std::string& bundleName);
    bool HasBundle(const std::string& key) const { return m_bundles.count(key) > 0; }

  protected:
    std::vector<std::string> m_searchPaths;
    bool m_bundleMode = false;
    bool m_plainText = false;
    std::map<std::string, std::unique_ptr<ILuaScriptBundle>> m_bundles;

  private:
    std::optional<std::string> ReadFromBundle(const std::string& name);
};

namespace loader_detail {
bool IsAbsolute(const std::string& name);
bool EndsWith(const std::string& text, const std::string& suffix);
std::string StripLua(const std::string& name);
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);
// The whole file, or nothing when it is missing or unreadable.
std::optional<std::string> ReadWhole(const std::string& path);
}  // namespace loader_detail

}  // namespace hall
