// The sound manager as the scripts see it, and its place in the start-up.
#include "audio/SoundTestSupport.h"
#include "core/StartUpCommand.h"
#include "lua/Binding.h"
#include "luacomponents/LuaComponents.h"

namespace hall {
namespace {

// The base SetUp has to run first, as it creates the managers that the scripts ask for. The Lua
// state is still open when TearDown clears the registry, so script variables can outlive the
// manager they refer to.
class SoundLuaTest : public testing::SoundFixture {
  protected:
    void SetUp() override {
        SoundFixture::SetUp();
        RegisterAudio();
        lua.OpenBindings();
        RegisterLuaHelperLua(lua);
    }
    lua::State lua;
};

TEST_F(SoundLuaTest, ScriptsPlayAndSubscribeToTheNotifications) {
    lua.DoString(R"(
        mgr = LuaHelper.GetSoundManager()
        mgr:PlayMusic("sound/music/a", 0.5, true)
        mgr:PlaySFX("sound/sfx/click", 1, false, 10)
    )");
    // The player exists once its bundle has loaded, so the frames must run before it is looked up.
    Settle();
    ASSERT_TRUE(Music("sound/music/a"));
    auto results = lua.DoString(R"(
        seen = {}
        local function onVolume(v) seen[#seen + 1] = v end
        local function onStop() seen[#seen + 1] = "stop" end
        mgr.OnMusicVolumeChange:Add(onVolume)
        mgr.OnStopMusic:Add(onStop)
        mgr:ChangeMusicVolume(0.25)
        mgr:Stop()
        local removed = mgr.OnStopMusic:Remove(onStop)
        local again = mgr.OnStopMusic:Remove(onStop)
        mgr:Stop()
        mgr.isOffMusic = true
        return table.concat(seen, ","), removed, again, mgr.OnStopMusic.Count, mgr.isOffSFX
    )");
    ASSERT_EQ(results.size(), 5u);
    // The volume change adds 0.25 and the first Stop adds "stop". The second Stop comes after the
    // removal and adds nothing.
    EXPECT_EQ(results[0].AsString(), "0.25,stop");
    EXPECT_TRUE(results[1].AsBool());
    EXPECT_FALSE(results[2].AsBool()) << "a function is removed once";
    EXPECT_EQ(results[3].AsInteger(), 1) << "the music player's own subscription stays";
    EXPECT_FALSE(results[4].AsBool());
    EXPECT_TRUE(sound->isOffMusic);
    EXPECT_EQ(Music("sound/music/a")->Source()->volume(), 0.25f) << "writing the flag touches no player";

    // Asking twice must give values that compare equal in Lua, so that scripts can test for
    // identity.
    EXPECT_TRUE(lua.DoString("return LuaHelper.GetSoundManager() == mgr").at(0).AsBool());
}

TEST_F(SoundLuaTest, ANotificationOfADestroyedManagerIsAnErrorNotACrash) {
    lua.DoString("volume = LuaHelper.GetSoundManager().OnSoundVolumeChange");
    // The script still holds the notification when its manager goes. Using it must raise a Lua
    // error that the host can catch, and asking for the manager again must give nil.
    engine::DestroyImmediate(sound);
    EXPECT_THROW(lua.DoString("volume:Add(function() end)"), lua::LuaError);
    EXPECT_TRUE(lua.DoString("return LuaHelper.GetSoundManager()").at(0).IsNil());
}

TEST_F(SoundLuaTest, TheStartUpAddsTheSoundManagerAtItsPlace) {
    EXPECT_TRUE(StartUpCommand::HasManagerStep(ManagerKeys::Sound));
    // The manager added by SetUp is cleared first; otherwise the lookup below could find that one
    // and not the one the start-up adds.
    AppFacade::Instance().Clear();
    engine.RunFrame();
    AppFacade::Instance().StartUp();
    auto* added = AppFacade::Instance().GetManager<SoundManager>(ManagerKeys::Sound);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->gameObject(), main);
}

}  // namespace
}  // namespace hall
