// What scripts see of the application and its persistent settings.
#include "lua/LuaTestSupport.h"

namespace hall::lua::test {
namespace {

using ApplicationTest = LuaTest;

TEST_F(ApplicationTest, PlayerPrefsReadAndWriteTheEngineSettings) {
    engine.settings().SetString("HallServer", "127.0.0.1:9000");
    Run("assert(PlayerPrefs.GetString('HallServer') == '127.0.0.1:9000')\n"
        "assert(PlayerPrefs.GetString('Missing', 'fallback') == 'fallback')\n"
        "assert(PlayerPrefs.GetString('Missing') == '')\n"
        "assert(PlayerPrefs.GetInt('Missing', 7) == 7)\n"
        "PlayerPrefs.SetInt('Language', 1)\n"
        "PlayerPrefs.SetString('ClientState', 'true')\n"
        "assert(PlayerPrefs.HasKey('Language'))\n"
        "PlayerPrefs.DeleteKey('HallServer')\n"
        "assert(not PlayerPrefs.HasKey('HallServer'))");
    EXPECT_EQ(engine.settings().GetInt("Language", -1), 1);
    EXPECT_EQ(engine.settings().GetString("ClientState"), "true");
    EXPECT_NE(ErrorOf("PlayerPrefs.SetInt('Language', 'one')"), "");
}

TEST_F(ApplicationTest, QuitEndsTheRunWithTheExitCodeAScriptGives) {
    engine.application().persistentDataPath = "/data";
    Run("assert(Application.persistentDataPath == '/data')");
    EXPECT_FALSE(engine.QuitRequested());
    Run("Application.Quit(3)");
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_EQ(engine.application().exitCode, 3);
    EXPECT_NE(ErrorOf("Application.Quit('soon')"), "");
}

}  // namespace
}  // namespace hall::lua::test
