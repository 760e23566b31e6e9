// Scene loading of the engine.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"

namespace hall::engine {

// On a finished operation the callback runs before this returns; otherwise it waits for Complete.
void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (m_done) {
        callback(*this);
        return;
    }
    m_callbacks.push_back(std::move(callback));
}

// Only the first call counts. m_done is set before the callbacks run, so one that registers
// another has it called at once instead of changing the list being walked.
void AsyncOperation::Complete(bool succeeded, std::string error) {
    if (m_done) return;
    m_done = true;
    m_succeeded = succeeded;
    m_error = std::move(error);
    auto callbacks = std::move(m_callbacks);
    for (auto& cb : callbacks)
        cb(*this);
}

// Scans all live objects, so the cost grows with the whole engine and not with this scene. Without
// a current engine the result is empty.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    Engine* engine = Engine::TryCurrent();
    if (!engine) return out;
    for (GameObject* go : engine->AllObjects())
        if (go->scene() == this && !go->transform()->parent()) out.push_back(go);
    return out;
}

void Engine::RegisterBuildScene(int index, std::string name, std::function<void(Scene&)> build) {
    // Registering an index again replaces its scene; the name "Lobby" gives the path
    // "Scenes/Lobby".
    m_buildScenes[index] = SceneSource{name, "Scenes/" + name, index, std::move(build)};
}

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : m_scenes)
        out.push_back(s.get());
    return out;
}

bool Engine::LoadScene(int index, LoadSceneMode mode) {
    auto it = m_buildScenes.find(index);
    if (it == m_buildScenes.end()) {
        PlatformLog::Error("Scene with build index " + std::to_string(index) + " is not part of the build");
        return false;
    }
    // Holds a copy of the source, so registering the index again does not alter a queued load. The
    // true returned below means the load was accepted, not that its builder succeeded.
    PendingLoad load{it->second, mode, std::make_shared<AsyncOperation>()};
    if (m_inFrame) {
        m_pendingLoads.push_back(std::move(load));
    } else {
        PerformLoad(load);
    }
    return true;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int index, LoadSceneMode mode) {
    auto it = m_buildScenes.find(index);
    if (it == m_buildScenes.end()) {
        PlatformLog::Error("Scene with build index " + std::to_string(index) + " is not part of the build");
        // Already completed, so callers get no null pointer and a callback added later runs at
        // once.
        auto failed = std::make_shared<AsyncOperation>();
        failed->Complete(false, "unknown scene index");
        return failed;
    }
    return LoadSceneAsync(it->second, mode);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(SceneSource source, LoadSceneMode mode) {
    auto operation = std::make_shared<AsyncOperation>();
    // Queued even outside a frame, which lets the caller attach callbacks before the load runs at
    // the end of the next frame.
    m_pendingLoads.push_back(PendingLoad{std::move(source), mode, operation});
    return operation;
}

void Engine::PerformLoad(PendingLoad& load) {
    if (load.mode == LoadSceneMode::Single) {
        // Objects go before their scenes, because they hold pointers to them.
        DestroyAllObjects(false);
        m_scenes.clear();
        m_activeScene = nullptr;
    }
    auto scene = std::make_unique<Scene>(m_nextSceneHandle++, load.source.name, load.source.path,
                                         load.source.buildIndex);
    Scene* raw = scene.get();
    m_scenes.push_back(std::move(scene));
    // Null after a Single load, since the active scene was just cleared.
    Scene* previousActive = m_activeScene;
    m_activeScene = raw;  // new objects of the builder land in the new scene
    bool ok = true;
    std::string error;
    try {
        if (load.source.build) load.source.build(*raw);
    } catch (const std::exception& e) {
        ok = false;
        error = e.what();
        PlatformLog::Error("Loading scene " + load.source.name + " failed: " + error);
    }
    // An additive load hands the active role back, unless no scene was active before; then the new
    // one keeps it.
    if (load.mode == LoadSceneMode::Additive && previousActive) m_activeScene = previousActive;
    // Completed after the active scene is settled, so callbacks see the final state. A failed
    // build still completes, but the loaded hooks below are not run.
    load.operation->Complete(ok, error);
    if (!ok || m_sceneLoadedHooks.empty()) return;
    std::vector<int> ids;
    for (auto& [id, hook] : m_sceneLoadedHooks)
        ids.push_back(id);
    for (int id : ids) {
        auto it = m_sceneLoadedHooks.find(id);
        if (it == m_sceneLoadedHooks.end()) continue;
        std::function<void(Scene&)> hook = it->second;
        try {
            hook(*raw);
        } catch (...) {
            ReportCallbackError("SceneLoadedHook", std::current_exception());
        }
    }
}

}  // namespace hall::engine
