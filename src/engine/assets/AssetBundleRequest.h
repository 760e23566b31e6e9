#pragma once

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Task.h"
#include "engine/assets/AssetType.h"

namespace hall::engine {

class AssetBundle;

// An asynchronous load of one asset (or all assets of a type) from a bundle. The engine works
// through queued loads in the frame hook before tasks resume, a few milliseconds a frame, so
// a task waiting for one resumes in the frame it completes. A load from a bundle that was
// unloaded meanwhile completes empty.
class AssetBundleRequest : public std::enable_shared_from_this<AssetBundleRequest> {
  public:
    bool isDone() const { return m_done; }
    float progress() const { return m_done ? 1.0f : 0.0f; }
    // The loaded asset (the first one for a load of all), or nullptr.
    Object* asset() const { return m_assets.empty() ? nullptr : m_assets.front().Get(); }
    std::vector<Object*> allAssets() const;
    WaitUntil Wait() const;

  private:
    friend class AssetBundle;
    friend class AssetStore;
    WeakRef<AssetBundle> m_bundle;
    std::string m_name;
    AssetType m_type = AssetType::Any;
    bool m_all = false;
    bool m_done = false;
    size_t m_next = 0;  // a load of all: the next entry to look at
    std::vector<WeakRef<Object>> m_assets;
};

}  // namespace hall::engine
