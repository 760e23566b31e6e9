#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/Base.h"
#include "engine/GameObject.h"
#include "lua/LuaCallback.h"
#include "lua/Value.h"

namespace hall {

// Creates UI panels from asset bundles under the scene's canvas (the object tagged "Canvas",
// or "GlobalCanvas" for global panels) and keeps them by name for reuse. Lives on "Main"
// under the key "PanelManager".
class PanelManager : public Manager {
  public:
    static constexpr const char* kCanvasTag = "Canvas";
    static constexpr const char* kGlobalCanvasTag = "GlobalCanvas";
    // The layers of ordinary and global panels ("UI" and "Global").
    static constexpr int kUILayer = 5;
    static constexpr int kGlobalLayer = 8;

    using Args = std::vector<lua::Value>;

    const char* TypeName() const override { return "PanelManager"; }

    void CreatePanel(const std::string& name, bool isGlobal);
    // Shows the pooled panel `name` again, or loads the bundle of that name (lower-cased) and
    // makes the panel from its first object template; then calls `func` with `args`, the
    // panel and its instance table, and releases it. A pooled panel that was destroyed with
    // its scene is made anew.
    void CreatePanel(const std::string& name, bool isGlobal, const lua::LuaCallback& func, const Args& args);
    // Hides the panel; it stays in the pool.
    void ClosePanel(engine::GameObject* obj);
    // Destroys every pooled panel and empties the pool.
    void ClearPanel();

    std::map<std::string, engine::WeakRef<engine::GameObject>> panelPool;

  private:
    engine::GameObject* Parent(bool isGlobal);
    void MakePanel(const std::vector<engine::Object*>& assets, const std::string& name,
                   const std::string& abName, bool isGlobal, engine::WeakRef<engine::GameObject> parent,
                   lua::LuaCallback func, const Args& args);
    static void Finish(engine::GameObject* panel, const std::string& abName, lua::LuaCallback func,
                       Args args);

    engine::WeakRef<engine::GameObject> m_parent;
    engine::WeakRef<engine::GameObject> m_globalParent;
};

}  // namespace hall
