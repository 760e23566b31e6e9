#pragma once

#include <string>

#include "update/StartUpSteps.h"

namespace hall::update {

// Where the update flow hands over to the start-up steps, and where its loading-scene texts
// come from. Every call the update classes make into the start-up goes through here; without
// steps handed down, each call is logged and skipped.
struct UpdateFlow {
    // Not owned; nullptr clears.
    static void SetStartUpSteps(IStartUpSteps* steps);
    static IStartUpSteps* StartUpSteps();

    static void CheckResources();
    static void OnResourcesReady();
    static void ReloadAndInitialize();
    static void OnUpdateFinished();
    // The text of a loading-scene term: LanguageTerm's, or the key itself when it has none
    // (before the texts are set up).
    static std::string GetTerm(const std::string& key);

    static void ResetForTests();
};

}  // namespace hall::update
