/*
 * Drives the loading scene's configuration step: a coroutine raises the progress and signals it at
 * fixed intervals until Complete stops it and passes control to the resource check.
 */
#include "update/ConfigLoader.h"

#include "core/Const.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "update/UpdateFlow.h"

namespace hall {

void ConfigLoader::Start() {
    gameObject()->SetName("ConfigLoader");
}

void ConfigLoader::StartLoadConfig() {
    pregressValue = 0;
    ischeck = true;
    StartCoroutine(LoadConfig());
    std::string version = engine::Engine::Current().settings().GetString("Version", "");
    if (!version.empty()) Const::version = version;
}

bool ConfigLoader::GetClientState() {
    // A missing setting reads as "nil", so the result is then true.
    return engine::Engine::Current().settings().GetString("ClientState", "nil") != "true";
}

void ConfigLoader::Complete() {
    stop = true;
    update::UpdateFlow::CheckResources();
}

engine::Task ConfigLoader::LoadConfig() {
    Const::isCheck = GetClientState();
    // Only `stop` ends the loop, not the value: ten steps of 0.1 reach about 1 after 0.5 seconds,
    // and signals go on beyond that until Complete is called.
    while (!stop) {
        co_await engine::WaitForSeconds{kStepSeconds};
        // A source tree in development has nothing to configure: its restarts are not held up.
        pregressValue = Const::DevTree.empty() ? pregressValue + kStepProgress : 1.0f;
        loadConfig(pregressValue);
    }
}

}  // namespace hall
