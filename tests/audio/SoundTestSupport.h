/*
 * Builds the scene that the sound tests run in and gives them short ways to play sounds and look
 * at the players. SetUp writes bundle descriptions to a workspace, creates the main object, adds
 * both managers and points the resource manager at the workspace. A request then goes through the
 * sound manager to a load that needs frames to finish, which is why the playing helpers run the
 * engine until no load is open. The look-up helpers read the sound manager's own lists, so tests
 * see its state directly.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "audio/MusicPlayer.h"
#include "audio/SFXPlayer.h"
#include "audio/SFXPlayerList.h"
#include "audio/SoundClipLoader.h"
#include "audio/SoundManager.h"
#include "core/AppFacade.h"
#include "core/GameDebug.h"
#include "core/ManagerKeys.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine_assets/BundleTestSupport.h"
#include "resources/ResourceManager.h"

namespace hall::testing {

// "Main" with a resource manager and a sound manager in the registry, over file:// bundles
// of clips: music "sound/music/a" and "sound/music/b" (1 s), effects "sound/sfx/click" and
// "sound/sfx/boom" (0.5 s), and "sound/nothing" without a clip. 30 frames a second.
class SoundFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::PlatformLog::SetEchoToStderr(false);
        GameDebug::ResetForTests();
        for (const char* name : {"sound/music/a", "sound/music/b"})
            Clip(name, 1.0);
        for (const char* name : {"sound/sfx/click", "sound/sfx/boom"})
            Clip(name, 0.5);
        ws.Write("sound/nothing.bundle.json",
                 R"({"assets": [{"name": "n.txt", "type": "text", "text": "-"}]})");
        // Comes after the last Write, so that the build covers the whole set of bundles.
        ws.Build();
        main = engine::GameObject::Create("Main");
        AppFacade::Instance().AddManager<ResourceManager>(ManagerKeys::Resource);
        AppFacade::Instance().AddManager<SoundManager>(ManagerKeys::Sound);
        rm = AppFacade::Instance().GetManager<ResourceManager>(ManagerKeys::Resource);
        sound = AppFacade::Instance().GetManager<SoundManager>(ManagerKeys::Sound);
        // Has to be set before the first request, since the bundles are found relative to it.
        rm->m_BaseDownloadingURL = ws.BaseUrl();
    }
    void TearDown() override {
        // A loader installed by a test may capture that test's local variables by reference, and
        // these are gone by now. It is therefore replaced before the managers are cleared.
        SoundClipLoader::SetBundleLoader({});
        AppFacade::Instance().Clear();
        GameDebug::ResetForTests();
        engine::PlatformLog::SetEchoToStderr(true);
    }

    // For "sound/music/a" this writes sound/music/a.ogg and sound/music/a.bundle.json, which names
    // a.ogg as its source. The audio file holds plain text; the length the tests rely on comes
    // from the description.
    void Clip(const std::string& name, double seconds) {
        std::string file = name.substr(name.rfind('/') + 1) + ".ogg";
        ws.Write(name.substr(0, name.rfind('/') + 1) + file, "not really sound");
        ws.Write(name + ".bundle.json", R"({"assets": [{"source": ")" + file +
                                            R"(", "type": "audio", "length": )" + std::to_string(seconds) +
                                            R"(, "frequency": 1000}]})");
    }

    // Frames until nothing is loading any more.
    void Settle() {
        // The limit turns a load that never ends into a test failure instead of an endless loop.
        ASSERT_TRUE(engine.RunUntil([&] { return rm->m_LoadRequests.empty(); }, 300));
    }
    void PlayMusic(const std::string& name, float volume, bool loop) {
        sound->PlayMusic(name, volume, loop);
        Settle();
    }
    void PlaySFX(const std::string& name, float volume, bool loop, int maxPlayingCount) {
        sound->PlaySFX(name, volume, loop, maxPlayingCount);
        Settle();
    }

    MusicPlayer* Music(const std::string& name) { return sound->FindMusicPlayer(name); }
    // A name without a list and a list that has been disposed both give an empty result. Entries
    // whose player was destroyed come back as null, which keeps the positions in step with the
    // list.
    std::vector<SFXPlayer*> Effects(const std::string& name) {
        std::vector<SFXPlayer*> out;
        auto it = sound->SFXPlayList().find(name);
        if (it == sound->SFXPlayList().end() || !it->second->list) return out;
        for (auto& p : *it->second->list)
            out.push_back(p.Get());
        return out;
    }
    int PlayingEffects(const std::string& name) {
        int n = 0;
        for (SFXPlayer* p : Effects(name))
            n += p && p->IsPlaying();
        return n;
    }

    // The workspace is declared before the engine and so destroyed after it, which keeps the
    // bundle files in place for as long as the engine exists.
    BundleWorkspace ws;
    engine::Engine engine;
    engine::GameObject* main = nullptr;
    ResourceManager* rm = nullptr;
    SoundManager* sound = nullptr;
};

}  // namespace hall::testing
