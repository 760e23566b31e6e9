#pragma once

#include <string>
#include <utility>
#include <vector>

namespace hall::update {

// The way back from an updated version whose scripts fail to start. The files and lists an
// update replaces are kept (linked, or moved, never copied) in the data directory's
// ".previous/files/", the
// paths it adds are noted in ".previous/added", and ".previous/state" (written atomically)
// names the phase:
//   installing  an update is replacing files;
//   trial       the new version is in place and has not yet had a good start; "attempts"
//               counts the starts that ran its scripts;
//   restoring   the previous version is being moved back (redone from the start when a
//               start finds it so).
// A good start (the login scene open with no error before it) drops the kept copies; a
// start that finds two attempts without one restores the previous version and records the
// failed list versions, which the version check then leaves alone. Main thread only.
class VersionFallback {
  public:
    // Starts that may fail before the previous version comes back.
    static constexpr int kFailedStartsBeforeRestore = 2;
    // The folder of the kept copies and the state, inside the data directory.
    static constexpr const char* kFolder = ".previous";

    // At process start, before any script runs: finishes an interrupted restore, restores
    // after the failed starts, or counts this start of a version on trial. False when a
    // restore could not be finished (logged; it is tried again at the next start).
    static bool AtStart(const std::string& dataPath);
    // The login scene has opened; `errors` were reported before it in this run.
    static void OnLoginSceneOpen(int errors);

    // Before an update renames a new file over `dataPath + relative`: the file there (the
    // previous version's) gets a second name in the kept folder, or the path is noted as
    // added. Only the first
    // replacement since the last good version is kept. False with `error` set when that
    // cannot be done (the new file must then not be put in place).
    static bool KeepReplaced(const std::string& dataPath, const std::string& relative, std::string& error);
    // Every list of an update is in place: the version is on trial from the next start on
    // (the scripts started in this run began before the update).
    static void Installed(const std::string& dataPath, const std::vector<std::pair<std::string, int>>& lists);
    // Whether an update is installing (files replaced, not all lists in place yet).
    static bool IsInstalling(const std::string& dataPath);
    // Whether `version` of `list` failed to start and was rolled back.
    static bool IsFailedVersion(const std::string& dataPath, const std::string& list, long long version);

    // Forgets what this process read (tests that run several data directories).
    static void ResetForTests();
};

}  // namespace hall::update
