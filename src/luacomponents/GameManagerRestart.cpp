// The restart: everything but the tween engine's own object goes, and the first scene starts
// the shell anew.
#include "core/AppFacade.h"
#include "core/ManagerKeys.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "luacomponents/GameManager.h"
#include "luahost/CSFrameMessager.h"
#include "luahost/FindManager.h"
#include "resources/ResourceManager.h"

namespace hall {

// Only queues the coroutine, so the calling script still returns into a live VM and scene.
void GameManager::OnResetStart() {
    StartCoroutine(ResetStart());
}

engine::Task GameManager::ResetStart() {
    co_await engine::WaitForEndOfFrame{};
    CloseConnections();

    engine::Engine& engine = engine::Engine::Current();
    // The tween engine's object and everything below it are left out of the sweep; with no such
    // object the pointer stays null and nothing is spared.
    engine::Transform* tweens = nullptr;
    if (engine::GameObject* own = engine::TweenManager::EngineObject()) tweens = own->transform();
    for (engine::GameObject* go : engine.AllObjects()) {
        if (!go->activeInHierarchy() || go->IsDestroying()) continue;
        engine::Transform* t = go->transform();
        if (tweens && (t == tweens || t->IsChildOf(tweens))) continue;
        engine::Destroy(go);
    }

    CSFrameMessager::Clear();
    // Looked up before the facade is cleared, because the lookup finds only managers that are
    // still registered.
    if (auto* rm = ResManager()) rm->ClearAll();
    if (AppFacade::HasInstance()) AppFacade::Instance().Clear();
    engine.LoadSceneAsync(0);
}

}  // namespace hall
