// Releasing sound players by name prefix and after their clips were unloaded.
#include <set>

#include "audio/SoundTestSupport.h"

namespace hall {
namespace {

class SoundReleaseTest : public testing::SoundFixture {
  protected:
    // Makes five players under four names, as the second click gets its own player within the
    // limit of 5. They loop, so none of them ends by itself while a test runs frames.
    void PlayAll() {
        PlayMusic("sound/music/a", 1, true);
        PlayMusic("sound/music/b", 1, true);
        PlaySFX("sound/sfx/click", 1, true, 5);
        PlaySFX("sound/sfx/click", 1, true, 5);
        PlaySFX("sound/sfx/boom", 1, true, 5);
    }
    std::set<std::string> Names() {
        std::set<std::string> out;
        for (auto& [name, player] : sound->MusicPlayList())
            out.insert(name);
        for (auto& [name, list] : sound->SFXPlayList())
            out.insert(name);
        return out;
    }
    // SoundPlayer is a base of both kinds, so music and effect players are counted together.
    size_t Players() { return main->GetComponents<SoundPlayer>().size(); }
    size_t Sources() { return main->GetComponents<engine::AudioSource>().size(); }
};

TEST_F(SoundReleaseTest, RemoveWithPrefixReleasesTheNamesThatStartWithIt) {
    using NameSet = std::set<std::string>;
    struct Case {
        const char* prefix;
        NameSet kept;
        size_t players;
    };
    const NameSet all{"sound/music/a", "sound/music/b", "sound/sfx/boom", "sound/sfx/click"};
    // The player counts follow from the five: "sound/sfx/c" takes both click players and leaves 3,
    // and "sound/music" takes the two tracks and also leaves 3.
    const Case cases[] = {
        {"sound/none", all, 5},
        {"Sound/", all, 5},  // names compare with case
        {"sound/sfx/c", {"sound/music/a", "sound/music/b", "sound/sfx/boom"}, 3},
        {"sound/music", {"sound/sfx/boom", "sound/sfx/click"}, 3},
        {"", {}, 0},
    };
    for (const Case& c : cases) {
        PlayAll();
        ASSERT_EQ(Players(), 5u);
        sound->RemoveWithPrefix(c.prefix);
        // The names must be gone at once, whereas the components are counted after a frame, when
        // their destruction has been carried out.
        EXPECT_EQ(Names(), c.kept) << "'" << c.prefix << "'";
        engine.RunFrame();
        EXPECT_EQ(Players(), c.players) << "'" << c.prefix << "'";
        EXPECT_EQ(Sources(), c.players) << "'" << c.prefix << "': released players take their sources";
        // Whatever the prefix left over is released too, so the next case starts again from
        // exactly five players.
        sound->RemoveWithPrefix("");
        engine.RunFrame();
    }
}

TEST_F(SoundReleaseTest, AReleasedNameLoadsAgainAndGetsANewPlayer) {
    int loads = 0;
    SoundClipLoader::SetBundleLoader([&](const std::string& name, auto done) {
        ++loads;
        rm->LoadAssetBundle(name, std::move(done));
    });
    PlayMusic("sound/music/a", 1, false);
    // A weak reference turns false when its object is destroyed, which a plain pointer could not
    // show. It is how the test knows that the old player really went.
    engine::WeakRef<MusicPlayer> first = Music("sound/music/a");
    sound->RemoveWithPrefix("sound/music/a");
    engine.RunFrame();
    EXPECT_FALSE(first);
    PlayMusic("sound/music/a", 1, false);
    EXPECT_EQ(loads, 2);
    ASSERT_TRUE(Music("sound/music/a"));
    EXPECT_TRUE(Music("sound/music/a")->IsPlaying());
}

TEST_F(SoundReleaseTest, DisposingAMusicPlayerLeavesItsSourceWithoutClip) {
    PlayMusic("sound/music/a", 1, true);
    MusicPlayer* player = Music("sound/music/a");
    // The source is held by a weak reference because the test must tell whether it survives the
    // player. Unlike a release by prefix, disposing the player directly leaves the source alive
    // and merely takes its clip.
    engine::WeakRef<engine::AudioSource> source = player->Source();
    player->Dispose();
    engine.RunFrame();
    EXPECT_TRUE(Players() == 0 && source);
    EXPECT_EQ(source->clip(), nullptr);
    EXPECT_FALSE(source->isPlaying());
    sound->ChangeMusicVolume(0.5f);  // it left the notifications
    // The source still has the volume it was started with. Had the disposed player stayed
    // subscribed, it would now be 0.5.
    EXPECT_EQ(source->volume(), 1);
}

TEST_F(SoundReleaseTest, RemoveNullSoundReleasesEveryPlayerOfANameOneOfWhoseClipsIsGone) {
    PlayAll();
    rm->UnloadAssetBundle("sound/music/a", true);  // its clip goes with it
    // The bundles are let go of but the clips taken from them stay; a second load of the
    // effect then gives its new player a clip of its own.
    rm->ClearAll();
    PlaySFX("sound/sfx/click", 1, true, 5);
    std::vector<SFXPlayer*> clicks = Effects("sound/sfx/click");
    // Two players from PlayAll with the first clip, and a third from the request just made with
    // the clip of the second load.
    ASSERT_EQ(clicks.size(), 3u);
    // This unloads the second load's clip, so just the third player loses its clip while the first
    // two keep theirs.
    rm->UnloadAssetBundle("sound/sfx/click", true);
    EXPECT_TRUE(clicks[0]->Source()->clip() && !clicks[2]->Source()->clip());
    // A list that was disposed before counts as gone too.
    sound->SFXPlayList().at("sound/sfx/boom")->Dispose();

    sound->RemoveNullSound();
    // Track a lost its clip, the click list goes as a whole although two of its three players
    // still had one, and the boom list was disposed. Track b alone remains, with the single player
    // counted below.
    EXPECT_EQ(Names(), (std::set<std::string>{"sound/music/b"}));
    engine.RunFrame();
    EXPECT_EQ(Players(), 1u);
    EXPECT_TRUE(Music("sound/music/b")->IsPlaying());
    // A second call finds nothing more to release and must leave the intact track alone.
    sound->RemoveNullSound();
    EXPECT_EQ(Names(), (std::set<std::string>{"sound/music/b"}));
}

}  // namespace
}  // namespace hall
