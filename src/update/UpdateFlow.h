#pragma once

#include <functional>
#include <string>

namespace hall::update {

// Where the update flow hands over to the game manager's start-up steps, and where its
// loading-scene texts come from. The game manager (and tests) set the hooks; every call the
// update classes make into the start-up goes through here.
struct UpdateFlow {
    // CheckResources: the loading scene's configuration step has ended.
    static inline std::function<void()> checkResources;
    // OnResourcesReady: the data directory is complete (after the first-run unpack).
    static inline std::function<void()> onResourcesReady;
    // ReloadAndInitialize: the version check found nothing to update.
    static inline std::function<void()> reloadAndInitialize;
    // OnUpdateFinished: every list of an update is in place.
    static inline std::function<void()> onUpdateFinished;
    // The text of a loading-scene term; unset: LanguageTerm's, or the key itself when it has
    // none (before the texts are set up).
    static inline std::function<std::string(const std::string&)> getTerm;

    static void CheckResources();
    static void OnResourcesReady();
    static void ReloadAndInitialize();
    static void OnUpdateFinished();
    static std::string GetTerm(const std::string& key);

    static void ResetForTests();
};

}  // namespace hall::update
