#pragma once

// The shell as hallshell wires it, over the packaged sample in a temporary folder, on the
// virtual clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/ui/Text.h"
#include "support/ShellFixture.h"
#include "update/LoadScene.h"

namespace hall::test {

namespace fs = std::filesystem;

class StartupTest : public testing::ShellFixture {
  protected:
    void SetUp() override {
        const char* source = std::getenv("HALL_SOURCE_DIR");
        ASSERT_NE(source, nullptr) << "run through ctest";
        sourceDir = source;
        ASSERT_NO_FATAL_FAILURE(Hallpack("package " + (sourceDir / "content/sample").string() + " " +
                                         (root / "package").string()));
    }
    // Before a peer of the test goes.
    void TearDown() override { Stop(); }
    // hallpack as the command line runs it.
    static void Hallpack(const std::string& args) {
        std::string command = std::string(HALLPACK_EXE) + " " + args + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // A shell as hallshell starts it: the package content, the data directory, the settings.
    void Start() {
        MakeEngine();
        engine->application().persistentDataPath = (root / "data").string() + "/";
        engine->application().streamingAssetsPath = (root / "package").string();
        engine->LoadScene(0);
    }

    bool LoginSceneOpen() const {
        SceneManager* scenes = Scenes();
        return scenes && scenes->CurSceneName() == GameManager::kLoginScene &&
               engine::GameObject::Find("Canvas/Background");
    }
    LoadScene* View() const {
        engine::GameObject* go = engine::GameObject::Find("Canvas/LoadScene");
        return go ? go->GetComponent<LoadScene>() : nullptr;
    }
    std::string Tip() const {
        LoadScene* view = View();
        return view && view->tip.Get() ? view->tip.Get()->text : "<no tip>";
    }

    fs::path sourceDir;
};

}  // namespace hall::test
