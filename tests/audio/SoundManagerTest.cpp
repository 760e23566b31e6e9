// The sound manager on the silent back-end and the virtual clock: reuse of players, the
// limits of effects, the switches and volumes, stopping, overlapping loads and bad bundles.
#include "audio/SoundTestSupport.h"

namespace hall {
namespace {

class SoundManagerTest : public testing::SoundFixture {};

const char* const kA = "sound/music/a";
const char* const kB = "sound/music/b";
const char* const kClick = "sound/sfx/click";
const char* const kBoom = "sound/sfx/boom";

TEST_F(SoundManagerTest, PlayMusicGoesOnWithAPlayingTrackAndRestartsAStoppedOne) {
    PlayMusic(kA, 0.5f, false);
    MusicPlayer* a = Music(kA);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_EQ(a->Source()->volume(), 0.5f);
    float started = a->Source()->time();
    // At 30 frames a second, 9 frames are 0.3 s of the 1 s track, so it is still playing when the
    // next request comes. That request needs no Settle because the player already exists and
    // answers at once.
    engine.RunFrames(9);  // 0.3 s
    sound->PlayMusic(kA, 0.8f, true);
    EXPECT_EQ(Music(kA), a) << "no second player";
    EXPECT_NEAR(a->Source()->time(), started + 0.3, 1e-3) << "a playing track goes on";
    EXPECT_EQ(a->Source()->volume(), 0.8f);
    EXPECT_TRUE(a->Source()->loop());

    sound->PlayMusic(kA, 0.8f, false);
    // The track stood at about 0.3 s, and 25 frames add about 0.83 s. That makes 1.13 s, past the
    // 1 s length, and with looping now off the player stops there.
    engine.RunFrames(25);  // past the end of the pass under way
    EXPECT_FALSE(a->IsPlaying());
    sound->PlayMusic(kA, 0.8f, false);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_EQ(a->Source()->time(), 0) << "a stopped track starts from the beginning";

    PlayMusic(kB, 1, true);
    EXPECT_TRUE(a->IsPlaying() && Music(kB)->IsPlaying()) << "tracks play side by side";
}

TEST_F(SoundManagerTest, ALimitOfOneRestartsTheFirstPlayerWithTheNewVolumeAndLoop) {
    PlaySFX(kClick, 0.5f, false, 1);
    auto players = Effects(kClick);
    ASSERT_EQ(players.size(), 1u);
    // Six frames are 0.2 s, well inside the 0.5 s clip. The player is therefore still running when
    // the second request comes, and a time of 0 afterwards proves a restart.
    engine.RunFrames(6);
    EXPECT_GT(players[0]->Source()->time(), 0.15f);
    PlaySFX(kClick, 0.7f, true, 1);
    EXPECT_EQ(Effects(kClick), players) << "no new player";
    EXPECT_EQ(players[0]->Source()->time(), 0);
    EXPECT_EQ(players[0]->Source()->volume(), 0.7f);
    EXPECT_TRUE(players[0]->Source()->loop());
}

TEST_F(SoundManagerTest, SeveralInstancesUpToTheLimitAndIdlePlayersFirst) {
    // No player is idle while the earlier ones run, so each request adds one until the limit of 3
    // is reached.
    for (int i = 0; i < 3; ++i)
        PlaySFX(kClick, 1, false, 3);
    auto players = Effects(kClick);
    ASSERT_EQ(players.size(), 3u);
    EXPECT_EQ(PlayingEffects(kClick), 3);
    // A tenth of a second moves the players away from 0 while the 0.5 s clips are still running. A
    // restart by the fourth request would then show in the recorded times.
    engine.RunFrames(3);
    std::vector<float> times;
    for (SFXPlayer* p : players)
        times.push_back(p->Source()->time());
    PlaySFX(kClick, 0.2f, false, 3);
    EXPECT_EQ(Effects(kClick), players) << "with three playing, nothing happens";
    for (size_t i = 0; i < players.size(); ++i) {
        EXPECT_EQ(players[i]->Source()->time(), times[i]);
        EXPECT_EQ(players[i]->Source()->volume(), 1);
    }

    // With the 3 frames before, at least 23 frames or about 0.77 s have passed since the effects
    // started.
    engine.RunFrames(20);  // all finished
    PlaySFX(kClick, 0.4f, false, 3);
    EXPECT_EQ(Effects(kClick), players) << "a finished player is used again";
    EXPECT_EQ(PlayingEffects(kClick), 1);
    EXPECT_TRUE(players[2]->IsPlaying()) << "the last idle one";
    EXPECT_EQ(players[2]->Source()->volume(), 0.4f);
    // The helper above looks at the players now and finds one playing, while playingCount keeps
    // the number found when the request was handled, before the idle player was started.
    EXPECT_EQ(sound->SFXPlayList().at(kClick)->playingCount, 0) << "counted before it started";
}

// The first request for an unknown name loads and plays whatever the limit is. Afterwards a player
// exists, and a limit of 0 or -1 never lets it start again, neither while it plays nor once it is
// idle.
TEST_F(SoundManagerTest, ALimitOfZeroOrLessPlaysOnlyTheFirstRequestOfAName) {
    for (auto [name, limit] : {std::pair{kClick, 0}, std::pair{kBoom, -1}}) {
        PlaySFX(name, 1, false, limit);
        EXPECT_EQ(PlayingEffects(name), 1) << limit;
        PlaySFX(name, 1, false, limit);
        // 20 frames are about 0.67 s, longer than the 0.5 s clip, so the third request meets an
        // idle player and still must not use it.
        engine.RunFrames(20);
        PlaySFX(name, 1, false, limit);
        EXPECT_EQ(Effects(name).size(), 1u) << limit;
        EXPECT_EQ(PlayingEffects(name), 0) << limit;
    }
}

TEST_F(SoundManagerTest, StopEndsEffectsThenMusicAndTheNextRequestReusesThePlayers) {
    PlayMusic(kA, 1, true);
    PlaySFX(kClick, 1, true, 5);
    // Both notifications write to one list, so the order between the two kinds is checked and not
    // just that each one was sent.
    std::vector<std::string> order;
    sound->OnStopSound->Add([&] { order.push_back("effects"); });
    sound->OnStopMusic->Add([&] { order.push_back("music"); });
    sound->Stop();
    EXPECT_EQ(order, (std::vector<std::string>{"effects", "music"}));
    EXPECT_FALSE(Music(kA)->IsPlaying());
    EXPECT_EQ(PlayingEffects(kClick), 0);

    auto players = Effects(kClick);
    // Called without Settle on purpose: the check that follows must see whether this request
    // itself started a load.
    sound->PlaySFX(kClick, 1, false, 1);
    EXPECT_TRUE(rm->m_LoadRequests.empty()) << "no load: the stopped player is used";
    EXPECT_EQ(Effects(kClick), players);
    EXPECT_EQ(PlayingEffects(kClick), 1);
    sound->PlayMusic(kA, 1, true);
    EXPECT_TRUE(Music(kA)->IsPlaying());
}

// The remembered volume of a player and the volume of its source are checked apart, because
// switching off changes both for a track that exists, while a track started later keeps its
// requested value and is silent at its source alone.
TEST_F(SoundManagerTest, SwitchingOffSilencesAKindAndSwitchingOnSetsItToVolumeOne) {
    PlayMusic(kA, 0.4f, true);
    PlaySFX(kClick, 0.3f, true, 5);
    sound->MusicOff(true);
    EXPECT_TRUE(sound->isOffMusic);
    EXPECT_EQ(Music(kA)->Source()->volume(), 0);
    EXPECT_EQ(Music(kA)->volume, 0) << "switching off remembers 0";
    PlayMusic(kB, 0.6f, true);
    EXPECT_EQ(Music(kB)->Source()->volume(), 0) << "a new track is silent while music is off";
    EXPECT_EQ(Music(kB)->volume, 0.6f) << "but remembers what was asked";
    // Neither the 0.9 nor a second switching off may reach the source. After switching on, the
    // tracks are at 1, not at 0.9 and not at the 0.4 and 0.6 they were started with.
    sound->ChangeMusicVolume(0.9f);
    sound->MusicOff(true);
    EXPECT_EQ(Music(kA)->Source()->volume(), 0) << "changes wait while off";
    sound->MusicOff(false);
    EXPECT_EQ(Music(kA)->Source()->volume(), 1);
    EXPECT_EQ(Music(kB)->Source()->volume(), 1) << "on again is volume 1 for every track";
    EXPECT_EQ(Effects(kClick)[0]->Source()->volume(), 0.3f) << "effects are not music";

    sound->SFXOff(true);
    EXPECT_EQ(Effects(kClick)[0]->Source()->volume(), 0);
    sound->SFXOff(false);
    EXPECT_EQ(Effects(kClick)[0]->Source()->volume(), 1);

    sound->isOffMusic = true;  // the field alone touches no player
    EXPECT_EQ(Music(kA)->Source()->volume(), 1);
}

TEST_F(SoundManagerTest, ANegativeVolumeReturnsEveryPlayerToItsRememberedVolume) {
    PlaySFX(kClick, 0.3f, true, 5);
    PlaySFX(kBoom, 0.6f, true, 5);
    SFXPlayer* click = Effects(kClick)[0];
    SFXPlayer* boom = Effects(kBoom)[0];
    // NaN is neither below nor above zero, since every ordered comparison with it is false. It has
    // to take the same path as a negative number and must not reach a source.
    for (float v : {-1.0f, NAN}) {
        // Writing to the source bypasses the player, so the remembered 0.3 and 0.6 stay as they
        // are. The odd 0.05 makes it visible that the call really put them back.
        click->Source()->SetVolume(0.05f);  // as a script may set a source
        boom->Source()->SetVolume(0.05f);
        sound->ChangeSFXVolume(v);
        EXPECT_EQ(click->Source()->volume(), 0.3f) << v;
        EXPECT_EQ(boom->Source()->volume(), 0.6f) << v;
    }
    // A volume that is not negative is remembered too, so 0.8 replaces the 0.6 the effect was
    // started with.
    sound->ChangeSFXVolume(0.8f);
    EXPECT_EQ(boom->volume, 0.8f);
    sound->SFXOff(true);
    sound->ChangeSFXVolume(-1);
    EXPECT_EQ(boom->Source()->volume(), 0) << "while effects are off nothing changes";
    sound->ChangeMusicVolume(0.5f);  // nobody listens
}

// Two PlayMusic of one name before the first load completes: the first completion makes the
// player, a later one acts as a repeated PlayMusic on it (docs/audio.md).
TEST_F(SoundManagerTest, OverlappingLoadsOfOneTrackMakeOnePlayer) {
    // One real load provides the assets. They are kept so that the loop can hand them to each
    // waiting request at a moment and in an order of its choosing.
    std::vector<SoundClipLoader::Assets> delivery(1);
    rm->LoadAssetBundle(kA, [&](const SoundClipLoader::Assets& list) { delivery[0] = list; });
    Settle();
    ASSERT_FALSE(delivery[0].empty());

    for (bool inOrder : {true, false}) {
        std::vector<std::function<void(const SoundClipLoader::Assets&)>> pending;
        // This loader completes nothing by itself: it stores each callback, which leaves both
        // requests open until the test calls them.
        SoundClipLoader::SetBundleLoader([&](const std::string&, auto done) { pending.push_back(done); });
        sound->PlayMusic(kA, 0.2f, false);
        sound->PlayMusic(kA, 0.6f, true);
        ASSERT_EQ(pending.size(), 2u) << "a second load starts";
        pending[inOrder ? 0 : 1](delivery[0]);
        MusicPlayer* player = Music(kA);
        ASSERT_TRUE(player);
        pending[inOrder ? 1 : 0](delivery[0]);
        EXPECT_EQ(Music(kA), player);
        engine.RunFrame();
        EXPECT_EQ(main->GetComponents<MusicPlayer>().size(), 1u) << "no second player anywhere";
        // In order, the second request (0.6, looping) is applied last. In reverse, the first one
        // (0.2, not looping) completes last and overrides it.
        EXPECT_EQ(player->Source()->volume(), inOrder ? 0.6f : 0.2f) << "the later completion applies last";
        EXPECT_EQ(player->Source()->loop(), inOrder);
        // The player is released and a frame run, so that the reversed order starts again with no
        // player for the track.
        sound->RemoveWithPrefix("");
        engine.RunFrame();
    }
}

// Here the real loader is in place, unlike in the test above. The second request is never
// answered, so its 0.6 and its looping are lost and the track keeps 0.2.
TEST_F(SoundManagerTest, TheResourceManagerDropsASecondLoadOfATrackStillLoading) {
    sound->PlayMusic(kA, 0.2f, false);
    sound->PlayMusic(kA, 0.6f, true);
    Settle();
    engine.RunFrames(3);
    EXPECT_EQ(main->GetComponents<MusicPlayer>().size(), 1u);
    EXPECT_EQ(Music(kA)->Source()->volume(), 0.2f) << "only the first request was answered";
}

TEST_F(SoundManagerTest, ASoundThatDoesNotLoadRegistersNothingAndIsTriedAgain) {
    int loads = 0;
    // Counts each load and passes it on to the real loader, so the failures are the genuine ones.
    SoundClipLoader::SetBundleLoader([&](const std::string& name, auto done) {
        ++loads;
        rm->LoadAssetBundle(name, std::move(done));
    });
    // The first name has no bundle at all; the second has a bundle that holds a text but no clip.
    // Both must end the same way.
    for (const char* name : {"sound/missing", "sound/nothing"}) {
        loads = 0;
        for (int attempt = 0; attempt < 2; ++attempt) {
            PlayMusic(name, 1, false);
            PlaySFX(name, 1, false, 3);
        }
        // Two attempts with one music and one effect request each make 4 loads, counted from 0 for
        // each name. A remembered failure would give fewer.
        EXPECT_EQ(loads, 4) << name << ": each request loads again";
        EXPECT_FALSE(sound->MusicPlayList().count(name)) << name;
        EXPECT_FALSE(sound->SFXPlayList().count(name)) << name;
    }
    // The components are checked as well as the lists, since a failed load could leave a player or
    // a source on the object without registering it.
    EXPECT_TRUE(main->GetComponents<SoundPlayer>().empty());
    EXPECT_TRUE(main->GetComponents<engine::AudioSource>().empty());
}

}  // namespace
}  // namespace hall
