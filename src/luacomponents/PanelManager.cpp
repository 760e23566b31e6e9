/*
 * Shows UI panels on the scene's canvases and pools them by name. CreatePanel picks the canvas,
 * then either shows a pooled panel at once or asks the resource manager for its template, in which
 * case MakePanel builds the panel when the load reports back. Both paths end in Finish, which
 * calls the script's function. Canvases and pooled panels are held by weak references, since a
 * scene change can destroy them at any time.
 */
#include "luacomponents/PanelManager.h"

#include "core/GameDebug.h"
#include "core/ManagerKeys.h"
#include "engine/AsciiCase.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/RectTransform.h"
#include "luacomponents/LuaBehaviour.h"
#include "luahost/FindManager.h"
#include "resources/ResourceManager.h"

namespace hall {

namespace {

// Goes through the whole subtree, because setting an object's layer is done object by object.
void SetLayerRecursively(engine::GameObject* go, int layer) {
    go->SetLayer(layer);
    for (int i = 0; i < go->ChildCount(); ++i)
        SetLayerRecursively(go->ChildObject(i), layer);
}

}  // namespace

// The canvas found by tag is remembered and searched for again only once the remembered one is
// gone, for example after a scene change. The result can be null.
engine::GameObject* PanelManager::Parent(bool isGlobal) {
    if (isGlobal) {
        if (!m_globalParent) m_globalParent = engine::GameObject::FindWithTag(kGlobalCanvasTag);
        return m_globalParent.Get();
    }
    if (!m_parent) {
        m_parent = engine::GameObject::FindWithTag(kCanvasTag);
        if (!m_parent)
            engine::PlatformLog::Error("未在场景中找到Canvas的tag， 请在场景的主Canvas上设置tag为Canvas");
    }
    return m_parent.Get();
}

void PanelManager::CreatePanel(const std::string& name, bool isGlobal) {
    CreatePanel(name, isGlobal, {}, {});
}

void PanelManager::CreatePanel(const std::string& name, bool isGlobal, const lua::LuaCallback& func,
                               const Args& args) {
    // A copy, because the owner is set on it and the load callback keeps it after this call has
    // returned.
    lua::LuaCallback callback = func;
    callback.SetOwner(this);
    // The lower-case name serves for the bundle, the created object and the logs, while the pool
    // is keyed by the name as given: "LoginPanel" is loaded from "loginpanel".
    std::string abName = engine::ToLower(name);
    engine::GameObject* parent = Parent(isGlobal);
    if (!parent) return;
    if (parent->transform()->Find(name)) return;

    if (auto pooled = panelPool.find(name); pooled != panelPool.end()) {
        if (engine::GameObject* panel = pooled->second.Get()) {
            panel->SetActive(true);
            panel->transform()->SetAsLastSibling();
            if (callback) Finish(panel, abName, callback, args);
            return;
        }
        // Destroyed with its scene: made again below.
        panelPool.erase(pooled);
    }

    auto* rm = ResManager();
    if (!rm) {
        GameDebug::LogError("CreatePanel " + abName + ": there is no resource manager", "Normal");
        return;
    }
    // The load may finish after the manager or the canvas is destroyed. The weak references let
    // the callback notice that, where plain pointers would dangle.
    engine::WeakRef<PanelManager> self = this;
    engine::WeakRef<engine::GameObject> parentRef = parent;
    rm->LoadTemplate(abName, [self, name, abName, isGlobal, parentRef, callback,
                              args](const std::vector<engine::Object*>& assets) {
        if (PanelManager* manager = self.Get())
            manager->MakePanel(assets, name, abName, isGlobal, parentRef, callback, args);
    });
}

void PanelManager::MakePanel(const std::vector<engine::Object*>& assets, const std::string& name,
                             const std::string& abName, bool isGlobal,
                             engine::WeakRef<engine::GameObject> parent, lua::LuaCallback func,
                             const Args& args) {
    // Only the first asset counts; an empty list or an asset of another type ends with the error
    // below and no callback.
    auto* tpl = assets.empty() ? nullptr : dynamic_cast<engine::ObjectTemplate*>(assets.front());
    if (!tpl) {
        GameDebug::LogError("CreatePanel " + abName + ": the bundle's first asset is no object template",
                            "Normal");
        return;
    }
    engine::GameObject* canvas = parent.Get();
    if (!canvas) {
        GameDebug::LogError("CreatePanel " + abName + ": its canvas is gone", "Normal");
        return;
    }
    engine::GameObject* panel = engine::Instantiate(*tpl, canvas->transform());
    panel->SetName(abName);
    SetLayerRecursively(panel, isGlobal ? kGlobalLayer : kUILayer);
    panel->transform()->localScale = {1, 1, 1};
    // Zero offsets put the panel's edges on its anchors, so one with stretched anchors fills the
    // canvas.
    if (auto* rect = panel->GetComponent<engine::RectTransform>()) {
        rect->SetAnchoredPosition({0, 0});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
    panelPool.try_emplace(name, panel);
    if (func) Finish(panel, abName, std::move(func), args);
}

void PanelManager::Finish(engine::GameObject* panel, const std::string& abName, lua::LuaCallback func,
                          Args args) {
    // args is this function's own copy, so appending leaves the caller's list alone. Script values
    // {5} become {5, panel, instance}; without an instance table the list ends at the panel.
    args.emplace_back(panel);
    if (auto* behaviour = panel->GetComponent<LuaBehaviour>()) {
        if (behaviour->luaObj) args.emplace_back(behaviour->luaObj);
    } else {
        engine::PlatformLog::Warning(abName + " 未绑定LuaBehaviour");
    }
    func.Call(args);
    // The callback serves for one call and is let go right after it.
    func.Release();
}

void PanelManager::ClosePanel(engine::GameObject* obj) {
    if (obj) obj->SetActive(false);
}

void PanelManager::ClearPanel() {
    for (auto& [name, ref] : panelPool)
        if (engine::GameObject* panel = ref.Get()) engine::Destroy(panel);
    // Entries whose panel was already destroyed are skipped above, and all of them are dropped
    // here.
    panelPool.clear();
}

}  // namespace hall
