#pragma once

#include <functional>
#include <string>
#include <vector>

namespace hall::engine {
class AudioClip;
class Object;
}  // namespace hall::engine

namespace hall {

// Where the players' clips come from: the bundle named by the sound, loaded through the
// registry's resource manager, and the first audio clip in it. `done` runs only when the
// bundle loaded and holds a clip. Every load of the sound players goes through here.
class SoundClipLoader {
  public:
    using Done = std::function<void(engine::AudioClip& clip)>;
    static void Load(const std::string& abName, Done done);

    // Stands in for the resource manager's LoadAssetBundle (tests that decide when loads
    // complete); an empty loader restores the resource manager.
    using Assets = std::vector<engine::Object*>;
    using BundleLoader =
        std::function<void(const std::string& abName, std::function<void(const Assets&)> done)>;
    static void SetBundleLoader(BundleLoader loader);
};

}  // namespace hall
