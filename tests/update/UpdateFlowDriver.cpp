// The start-up's update flow as its own process, for the crash-consistency test: the
// first-run unpack, the Lua VM, the version check and the download, with the game manager's
// hand-overs played by this program. Exit 0 once the scripts would start, 3 on a failure the
// loading scene would show, 2 on bad arguments.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "core/AppFacade.h"
#include "core/Const.h"
#include "core/MainThreadDispatcher.h"
#include "core/ManagerKeys.h"
#include "core/Singletons.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "luahost/LuaHost.h"
#include "luahost/LuaManager.h"
#include "support/RunUntil.h"
#include "support/StartUpStepsStub.h"
#include "update/ResourceUnpacker.h"
#include "update/ResourceUpdater.h"
#include "update/UpdateFlow.h"
#include "update/VersionChecker.h"

using namespace hall;

int main(int argc, char** argv) {
    std::string content, data, prefs, webUrl, master;
    // Arguments are read in pairs. An unknown name is skipped with its value, and a last name
    // without a value is not read; the check below then catches a required one.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i], v = argv[i + 1];
        if (a == "--content")
            content = v;
        else if (a == "--data")
            data = v;
        else if (a == "--prefs")
            prefs = v;
        else if (a == "--web-url")
            webUrl = v;
        else if (a == "--master-address")
            master = v;
    }
    if (content.empty() || data.empty() || prefs.empty() || webUrl.empty() || master.empty()) {
        std::cerr << "usage: update_flow_driver --content DIR --data DIR --prefs FILE --web-url URL "
                     "--master-address HOST:PORT\n";
        return 2;
    }
    engine::PlatformLog::SetEchoToStderr(false);
    engine::Engine::Options options;
    // The settings path has to be set before the engine is built from these options.
    options.settingsPath = prefs;
    engine::Engine engine(options);
    engine.application().persistentDataPath = data;
    engine.application().streamingAssetsPath = content;
    Const::WebUrl = webUrl;
    Const::masterAddress = master;
    Const::isCheck = false;

    RegisterLuaHost();
    engine::GameObject::Create("Main");
    engine::GameObject::Create("GameComponent")->AddComponent<MainThreadDispatcher>();
    int result = -1;
    hall::testing::StartUpStepsStub steps;
    update::UpdateFlow::SetStartUpSteps(&steps);
    // Plays the game manager once the unpack is done: the version lists are read first, then the
    // Lua manager is started, and the version check comes last.
    steps.onResourcesReady = [] {
        Const::InitFlistFile();
        Const::GetChildFlists();
        AppFacade::Instance().AddManager<LuaManager>(ManagerKeys::Lua);
        AppFacade::Instance().GetManager<LuaManager>(ManagerKeys::Lua)->InitStart();
        ComponentSingleton<VersionChecker>::Instance()->Check();
    };
    steps.reloadAndInitialize = [&] { result = 0; };
    // The updater records the versions right after this, in the same call.
    steps.onUpdateFinished = [&] { result = 0; };
    auto* unpacker = ComponentSingleton<ResourceUnpacker>::Instance();
    // The three failure handlers are added before the unpack starts, since CheckExtractResource
    // can report, and even hand over, inside the call.
    unpacker->unpackResouce.Add([&](std::string, int, int index) {
        if (index == -1) result = 3;
    });
    ComponentSingleton<VersionChecker>::Instance()->check.Add([&](std::string, float, bool error) {
        if (error) result = 3;
    });
    ComponentSingleton<ResourceUpdater>::Instance()->updateResourceDelegate.Add(
        [&](int, float, int index, float) {
            if (index == -1) result = 3;
        });
    unpacker->CheckExtractResource();
    hall::testing::RunUntil([&] { return result >= 0; }, [&] { engine.RunFrame(); }, std::chrono::seconds(60),
                            std::chrono::microseconds(0));
    // The handlers are still attached during these two frames, so a failure reported now turns a
    // result of 0 into 3.
    engine.RunFrames(2);
    // Managers and objects are taken down while the locals that the handlers refer to still exist.
    if (AppFacade::HasInstance()) AppFacade::Instance().Clear();
    engine.DestroyAllObjects(true);
    // Still -1 means that neither a hand-over nor a failure came within the 60 seconds; that exits
    // with 4.
    return result < 0 ? 4 : result;
}
