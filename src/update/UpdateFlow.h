#pragma once

#include <optional>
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

    // The last start-up stage that stopped on an error ("unpack", "version check",
    // "download") and that error, until the stage is started again: what a run that never
    // reaches the login scene reports. Main thread only.
    struct Failure {
        std::string stage;
        std::string error;
    };
    static void ReportFailure(std::string stage, std::string error);
    static void ClearFailure();
    static std::optional<Failure> LastFailure();

    static void ResetForTests();
};

}  // namespace hall::update
