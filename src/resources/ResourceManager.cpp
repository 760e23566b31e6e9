/*
 * Loads asset bundles asynchronously, each after its dependencies, and hands the results to a
 * callback. LoadAsset files a request under the lower-case bundle name and starts OnLoadAsset,
 * which has OnLoadAssetBundle settle the dependencies and FetchBundle read and open the bytes. The
 * tasks report no result: success is read from m_LoadedAssetBundles, and a request missing from
 * m_LoadRequests means the load was dropped. Since other work can change these maps during each
 * co_await, entries are looked up again afterwards. InitBaseUrl has to run before the first load
 * by URL, which is built from m_BaseDownloadingURL.
 */
#include "resources/ResourceManager.h"

#include <any>
#include <filesystem>

#include "core/GameDebug.h"
#include "core/Util.h"
#include "engine/Engine.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetNames.h"

namespace hall {

using engine::AssetType;

namespace {
// OnLoadAssetBundle cuts this ending off by its length, written there as 4; change both together.
constexpr const char* kDepExt = ".dep";  // Const::DepExtName

// The error_code overload makes a missing or unreadable path come back as false instead of
// throwing.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}
}  // namespace

// initOK runs before this returns, once the base URL is set, so it may start loads itself.
void ResourceManager::Initialize(bool /*isLogin*/, const std::function<void()>& initOK) {
    InitBaseUrl();
    if (initOK) initOK();
}

void ResourceManager::InitBaseUrl() {
    std::string data = Util::DataPath();
    std::error_code ec;
    isUnpack = std::filesystem::is_directory(data, ec) && std::filesystem::is_directory(data + "lua/", ec) &&
               std::filesystem::exists(data + "files.txt", ec);
    m_BaseDownloadingURL = isUnpack ? "file://" + data + "res/" : Util::AppContentPath() + "res/";
}

// nullopt means that no dependency list is known yet, an empty vector that the bundle is known to
// have none. The list is returned as a copy, which a task can keep over a co_await while the map
// changes.
std::optional<std::vector<std::string>> ResourceManager::GetAllDependencies(const std::string& abName) const {
    auto it = m_DependenciesInfo.find(abName);
    if (it == m_DependenciesInfo.end()) return std::nullopt;
    return it->second;
}

void ResourceManager::LoadTemplate(const std::string& abName, lua::ScriptFunctionPtr func) {
    LoadAsset(AssetType::GameObject, abName, nullptr, std::move(func));
}

void ResourceManager::LoadTemplate(const std::string& abName, AssetsCallback func) {
    LoadAsset(AssetType::GameObject, abName, std::move(func), nullptr);
}

void ResourceManager::LoadAssetBundle(const std::string& abName, AssetsCallback func) {
    LoadAsset(AssetType::AssetBundle, abName, std::move(func), nullptr);
}

// Takes over both callbacks. A refused name, or one that already has a pending request, calls
// neither; the Lua function is released at once. Names are compared in lower case, so "Lobby" and
// "lobby" are the same request.
void ResourceManager::LoadAsset(AssetType type, const std::string& abName, AssetsCallback action,
                                lua::ScriptFunctionPtr func) {
    std::string name = engine::ToLower(abName);
    // The name becomes part of a path or URL: one that could leave the bundle folder is refused.
    if (!engine::IsSafeAssetName(name)) {
        GameDebug::LogError("LoadAsset: refused bundle name " + abName, "Normal");
        if (func) func->Release();
        return;
    }
    if (m_LoadRequests.count(name)) {
        if (func) func->Release();
        return;
    }
    LoadAssetRequest request;
    request.assetType = type;
    request.assetName = name;
    request.sharpFunc = std::move(action);
    request.luaFunc = std::move(func);
    // The request must be in the map before the task starts: OnLoadAsset looks it up first and
    // ends when it is missing.
    m_LoadRequests[name] = std::move(request);
    StartCoroutine(OnLoadAsset(name));
}

// Gives the entry only if the bundle and each dependency recorded for it are alive; one missing
// dependency makes the whole bundle count as not loaded. The pointer leads into the map and is
// good only until that entry is erased, so don't hold it over a co_await.
AssetBundleInfo* ResourceManager::GetLoadedAssetBundle(const std::string& name) {
    auto it = m_LoadedAssetBundles.find(name);
    if (it == m_LoadedAssetBundles.end() || !it->second.m_AssetBundle) return nullptr;
    auto deps = m_Dependencies.find(name);
    if (deps != m_Dependencies.end())
        for (const std::string& d : deps->second) {
            auto dep = m_LoadedAssetBundles.find(d);
            if (dep == m_LoadedAssetBundles.end() || !dep->second.m_AssetBundle) return nullptr;
        }
    return &it->second;
}

// The name is taken by value because the task outlives the caller's string. A bundle that is
// already loaded skips the fetch, but its assets are still collected, its callback called and its
// count raised.
engine::Task ResourceManager::OnLoadAsset(std::string name) {
    auto pending = m_LoadRequests.find(name);
    if (pending == m_LoadRequests.end()) co_return;
    const AssetType type = pending->second.assetType;
    if (!GetLoadedAssetBundle(name)) {
        co_await OnLoadAssetBundle(name, type);
        if (!GetLoadedAssetBundle(name)) {
            // Nobody is called back, but the Lua function is still let go of.
            if (auto failed = m_LoadRequests.find(name); failed != m_LoadRequests.end()) {
                if (failed->second.luaFunc) failed->second.luaFunc->Release();
                m_LoadRequests.erase(failed);
            }
            GameDebug::LogError("OnLoadAsset--->>>" + name, "Normal");
            co_return;
        }
    }
    // The bundle can be there without the request, when ClearAll ran during the fetch and the
    // bundle was registered afterwards.
    if (!m_LoadRequests.count(name)) co_return;

    // Held weakly, as the bundle may be unloaded while one of its assets is loading.
    engine::WeakRef<engine::AssetBundle> bundle = GetLoadedAssetBundle(name)->m_AssetBundle;
    std::vector<engine::WeakRef<engine::Object>> results;
    // For this type the bundle itself is the single result; its assets are not loaded.
    if (type == AssetType::AssetBundle) {
        results.emplace_back(bundle.Get());
    } else {
        // The names are copied, so the loop can go on after the bundle is gone. Each remaining
        // name then adds an empty entry, which keeps results in step with names.
        const std::vector<std::string> names = bundle->GetAllAssetNames();
        for (const std::string& assetName : names) {
            engine::AssetBundle* live = bundle.Get();
            if (!live) {
                results.emplace_back();
                continue;
            }
            auto load = live->LoadAssetAsync(assetName, type);
            co_await load->Wait();
            results.emplace_back(load->asset());
        }
    }

    // A ClearAll meanwhile took the request, and with it the callbacks.
    auto it = m_LoadRequests.find(name);
    if (it == m_LoadRequests.end()) co_return;
    // Taken out of the map before any callback runs, so that a callback may load the same name
    // again or unload it thoroughly; a pending request would block both.
    LoadAssetRequest request = std::move(it->second);
    m_LoadRequests.erase(it);
    std::vector<engine::Object*> list;
    list.reserve(results.size());
    for (const auto& r : results)
        list.push_back(r.Get());
    if (request.sharpFunc) {
        AssetsCallback action = std::move(request.sharpFunc);
        action(list);
    }
    if (request.luaFunc) {
        lua::ScriptFunctionPtr func = std::move(request.luaFunc);
        // Each asset becomes an argument of its own; one destroyed since it was loaded is passed
        // as a null pointer.
        func->Call(std::vector<std::any>(list.begin(), list.end()));
        func->Release();
    }
    // Looked up again because a callback may have unloaded the bundle. The count grows by one for
    // this load and by one for each bundle that asked for it as a dependency meanwhile: with
    // refCount 2 it grows by 3.
    auto loaded = m_LoadedAssetBundles.find(name);
    if (loaded != m_LoadedAssetBundles.end()) loaded->second.m_ReferencedCount += request.refCount + 1;
}

// Runs in two modes. For a manifest it first checks that the ".dep" exists, since a bundle without
// one is normal and not an error. For other types it makes sure the dependency list is known,
// loads what is listed, and then fetches the bundle itself.
engine::Task ResourceManager::OnLoadAssetBundle(std::string name, AssetType type) {
    std::string url = m_BaseDownloadingURL + name;
    if (type == AssetType::AssetBundleManifest) {
        // "lobby.dep" describes "lobby": 9 characters less 4 leaves 5.
        std::string owner = name.ends_with(kDepExt) ? name.substr(0, name.size() - 4) : name;
        bool android =
            engine::Engine::Current().application().platform == engine::Application::Platform::Android;
        bool present;
        if (s_bundleSource) {
            present = s_bundleSource->Has(name);
        } else if (!android || isUnpack) {
            std::string path = url.starts_with("file://") ? url.substr(7) : url;
            present = FileExists(path);
        } else {
            // Content inside an Android package is not reachable as ordinary files, so a request
            // has to find out whether it exists.
            auto probe = engine::WebRequest::Get(url, requestLimits);
            co_await probe->Wait();
            present = probe->succeeded();
        }
        if (!present) {
            // The empty list records that there is nothing to load, so later loads of this bundle
            // don't look for the manifest again.
            m_DependenciesInfo.emplace(owner, std::vector<std::string>{});
            co_return;
        }
    } else {
        if (!GetAllDependencies(name))
            co_await OnLoadAssetBundle(name + kDepExt, AssetType::AssetBundleManifest);
        // If the manifest could not be read the list is still unknown; this load goes on without
        // dependencies and the next one tries again.
        const std::vector<std::string> deps = GetAllDependencies(name).value_or(std::vector<std::string>{});
        if (!deps.empty()) {
            // Recorded before the dependencies load, because GetLoadedAssetBundle checks them
            // through this entry and UnloadDependencies gives their counts back through it.
            m_Dependencies.emplace(name, deps);
            for (const std::string& d : deps) {
                if (auto loaded = m_LoadedAssetBundles.find(d); loaded != m_LoadedAssetBundles.end()) {
                    ++loaded->second.m_ReferencedCount;
                } else if (auto pending = m_LoadRequests.find(d); pending != m_LoadRequests.end()) {
                    ++pending->second.refCount;  // loading for someone else: not waited for
                } else {
                    // This request has no callbacks. It marks the dependency as loading, so that
                    // others who need it raise refCount instead of fetching it a second time.
                    LoadAssetRequest request;
                    request.assetType = type;
                    request.assetName = d;
                    m_LoadRequests[d] = std::move(request);
                    co_await OnLoadAssetBundle(d, type);
                    auto done = m_LoadedAssetBundles.find(d);
                    auto left = m_LoadRequests.find(d);
                    if (done != m_LoadedAssetBundles.end() && left != m_LoadRequests.end()) {
                        // One reference for this bundle, plus those of the bundles that asked
                        // while it was loading.
                        done->second.m_ReferencedCount += left->second.refCount + 1;
                        m_LoadRequests.erase(left);
                    }
                }
            }
        }
    }
    co_await FetchBundle(name, url, type == AssetType::AssetBundleManifest);
}

// Reads and opens one bundle. A normal bundle is registered; a manifest only feeds
// m_DependenciesInfo and is unloaded again. Failures are logged and leave no entry, which is how
// the callers notice them.
engine::Task ResourceManager::FetchBundle(std::string name, std::string url, bool isManifest) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (s_bundleSource) {
        std::optional<std::vector<uint8_t>> read = s_bundleSource->Read(name, error);
        if (!read) {
            GameDebug::LogError("bundle " + name + ": " + error, "Normal");
            co_return;
        }
        bytes = std::move(*read);
    } else {
        auto fetch = engine::WebRequest::Get(url, requestLimits);
        co_await fetch->Wait();
        if (!fetch->succeeded()) {
            GameDebug::LogError("bundle " + name + ": " + url + ": " + fetch->error(), "Normal");
            co_return;
        }
        bytes = fetch->TakeData();
    }
    if (!isManifest) {
        // Another task may have registered the bundle during the fetch. The live one is kept:
        // replacing it would lose its reference count.
        auto kept = m_LoadedAssetBundles.find(name);
        if (kept != m_LoadedAssetBundles.end() && kept->second.m_AssetBundle) co_return;
    }
    engine::AssetBundle* opened = engine::AssetBundle::LoadFromMemory(std::move(bytes), name, error);
    // Every payload is checked before the bundle is registered or handed to anyone: a damaged
    // one fails this load as a bad table would, with nothing kept.
    if (opened && !opened->CheckPayloads(error)) {
        opened->Unload(true);
        opened = nullptr;
    }
    if (!opened) {
        GameDebug::LogError(error, "Normal");
        co_return;
    }
    if (!isManifest) {
        // Starts at 0; the task that asked for the bundle adds the references once this returns.
        m_LoadedAssetBundles[name] = AssetBundleInfo{opened, 0};
        co_return;
    }
    engine::WeakRef<engine::AssetBundle> manifestBundle = opened;
    auto load = opened->LoadAllAssetsAsync(AssetType::AssetBundleManifest);
    co_await load->Wait();
    // One manifest may describe several bundles, and a list already known for a name is kept. The
    // lists are copied out before Unload(true) destroys the manifest objects.
    for (engine::Object* object : load->allAssets())
        if (auto* manifest = dynamic_cast<engine::AssetBundleManifest*>(object))
            for (const auto& [bundleName, deps] : manifest->entries())
                m_DependenciesInfo.emplace(bundleName, deps);
    if (engine::AssetBundle* live = manifestBundle.Get()) live->Unload(true);
}

}  // namespace hall
