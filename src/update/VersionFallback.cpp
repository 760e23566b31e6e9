/*
 * Keeps the files an update replaces until the new version has proved that it starts, and puts
 * them back if it does not. The phase goes from idle to installing with the first KeepReplaced,
 * and to trial with Installed. AtStart counts each start on trial; OnLoginSceneOpen accepts the
 * version and returns to idle, or too many counted starts lead to restoring and then idle. Each
 * change of phase is written to a state file, so a killed process can go on from it. The functions
 * share one cache, g_cache, for one data path at a time.
 */
#include "update/VersionFallback.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "update/UpdateFiles.h"

namespace hall::update {

namespace fs = std::filesystem;

namespace {

// The contents of the state file. The phase is one of idle, installing, trial and restoring, and
// decides what each entry point does.
struct State {
    std::string phase = "idle";
    // Starts made on the trial version so far, including the current one.
    int attempts = 0;
    // "Version" as it was before the update began.
    std::string previousVersion;
    // The lists and versions now on trial; a restore moves them to failed.
    std::vector<std::pair<std::string, int>> lists;
    // Versions that were rolled back. They outlive the later phases, since IsFailedVersion needs
    // them to refuse a new fetch.
    std::vector<std::pair<std::string, long long>> failed;
};

struct Cache {
    std::string dataPath;
    State state;
    // Paths that had no previous file. A restore deletes them instead of putting something back.
    std::set<std::string> added;
    // This start ran the scripts of the version on trial, so its login scene judges it.
    bool judging = false;
};

Cache g_cache;

std::string Folder(const std::string& dataPath) {
    return dataPath + VersionFallback::kFolder + "/";
}
std::string StatePath(const std::string& dataPath) {
    return Folder(dataPath) + "state";
}
std::string KeptRoot(const std::string& dataPath) {
    return Folder(dataPath) + "files/";
}
std::string AddedPath(const std::string& dataPath) {
    return Folder(dataPath) + "added";
}

State ReadState(const std::string& path) {
    State state;
    // A file that is missing or cannot be opened yields no lines, which leaves the default state:
    // idle with nothing on trial.
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // Words are split at white space, so a list name must not contain any. A line "list
        // mainflist 12" gives the pair mainflist and 12.
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "phase") {
            words >> state.phase;
        } else if (key == "attempts") {
            words >> state.attempts;
        } else if (key == "version") {
            words >> state.previousVersion;
        } else if (key == "list" || key == "failed") {
            std::string name;
            long long ver = 0;
            // A damaged list line is skipped and the others still count.
            if (!(words >> name >> ver)) continue;
            if (key == "list")
                state.lists.emplace_back(name, static_cast<int>(ver));
            else
                state.failed.emplace_back(name, ver);
        }
    }
    return state;
}

bool WriteState(const std::string& dataPath, const State& state, std::string& error) {
    std::ostringstream out;
    out << "phase " << state.phase << "\nattempts " << state.attempts << "\n";
    if (!state.previousVersion.empty()) out << "version " << state.previousVersion << "\n";
    for (auto& [name, ver] : state.lists)
        out << "list " << name << " " << ver << "\n";
    for (auto& [name, ver] : state.failed)
        out << "failed " << name << " " << ver << "\n";
    // Replaced as a whole, so a kill cannot leave a state file with only some of its lines.
    return WriteFileAtomically(StatePath(dataPath), out.str(), error);
}

// The added paths, one a line; a line cut short by a kill (no newline yet) names a path
// whose new file was never put in place.
std::set<std::string> ReadAdded(const std::string& path) {
    std::set<std::string> added;
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        if (nl > start) added.insert(text.substr(start, nl - start));
    return added;
}

Cache& Load(const std::string& dataPath) {
    // The disk is read only when the path changes. From then on the cache is the working copy, and
    // code that alters it has to write it back with WriteState.
    if (g_cache.dataPath != dataPath) {
        g_cache = Cache{};
        g_cache.dataPath = dataPath;
        g_cache.state = ReadState(StatePath(dataPath));
        g_cache.added = ReadAdded(AddedPath(dataPath));
    }
    return g_cache;
}

void RemoveKept(const std::string& dataPath) {
    std::error_code ec;
    fs::remove_all(KeptRoot(dataPath), ec);
    fs::remove(AddedPath(dataPath), ec);
    // Clears g_cache itself, so dataPath has to be the path that is loaded there.
    g_cache.added.clear();
}

engine::Settings* Settings() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    // Null when no engine is running, so callers must test the result.
    return engine ? &engine->settings() : nullptr;
}

// A pause after each step of a restore, so tests can kill a process in the middle of one.
void PauseForTests() {
    static const long ms = [] {
        const char* text = std::getenv("HALL_RESTORE_PAUSE_MS");
        return text ? std::strtol(text, nullptr, 10) : 0L;
    }();
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Puts the previous version back. It works on g_cache directly, so Load must have run for
// dataPath. Each step can be repeated: files already moved back are no longer under the kept
// folder, and deleting a missing file is no error.
bool Restore(const std::string& dataPath, std::string& error) {
    Cache& cache = g_cache;
    State& state = cache.state;
    if (state.phase != "restoring") {
        // Written before any file moves. Once some files are back, the folder holds a mix of two
        // versions, and a start after a kill must finish the restore before running scripts.
        state.phase = "restoring";
        if (!WriteState(dataPath, state, error)) return false;
    }
    // Each kept file goes back by one rename: a kill leaves it either kept or in place, and
    // the restore starts again from here.
    std::string kept = KeptRoot(dataPath);
    std::error_code ec;
    // All paths are collected first, because the renames below take files out of the folders being
    // walked.
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(kept, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // An error is expected when no kept folder exists, for example if the update only added files.
    // It counts only if the folder is there.
    if (ec && fs::exists(kept)) {
        error = "cannot read " + kept + ": " + ec.message();
        return false;
    }
    for (const fs::path& file : files) {
        // A kept files/lua/a.lua gives lua/a.lua, which is then appended to the data path.
        std::string relative = file.lexically_relative(kept).generic_string();
        std::string target = dataPath + relative;
        fs::create_directories(fs::path(target).parent_path(), ec);
        if (!RenameInto(file.string(), target, error)) return false;
        PauseForTests();
    }
    for (const std::string& relative : cache.added) {
        fs::remove(dataPath + relative, ec);
        // An install that was cut off may also have left the new file under its temporary name.
        fs::remove(TemporaryNameOf(dataPath + relative), ec);
        PauseForTests();
    }
    // The failed version's pending lists; a newer version is fetched from the start.
    for (auto& [name, ver] : state.lists)
        fs::remove(dataPath + "Last" + name + ".txt", ec);
    // Nothing is set when no earlier version was known, so the setting is not overwritten with an
    // empty one.
    if (engine::Settings* settings = Settings(); settings && !state.previousVersion.empty())
        settings->SetString("Version", state.previousVersion);
    std::string failed;
    for (auto& entry : state.lists) {
        state.failed.push_back(entry);
        failed += (failed.empty() ? "" : ", ") + entry.first + " " + std::to_string(entry.second);
    }
    state.phase = "idle";
    state.attempts = 0;
    state.lists.clear();
    // Idle is recorded before the clean-up. A kill in between leaves only leftovers, which AtStart
    // removes.
    if (!WriteState(dataPath, state, error)) return false;
    RemoveKept(dataPath);
    engine::PlatformLog::Warning("update: the scripts of " + failed + " failed to start " +
                                 std::to_string(VersionFallback::kFailedStartsBeforeRestore) +
                                 " times; restored the previous version" +
                                 (state.previousVersion.empty() ? "" : " " + state.previousVersion) +
                                 ", not fetched again until a newer version is announced");
    return true;
}

}  // namespace

// Must run before the updated scripts do, because it may replace them. Returns false only when a
// needed restore failed. A start in the installing phase changes nothing, so the kept files remain
// for the update to continue with.
bool VersionFallback::AtStart(const std::string& dataPath) {
    // Drops what memory holds so that the state file decides, even when the path is the same.
    g_cache = Cache{};
    Cache& cache = Load(dataPath);
    State& state = cache.state;
    std::string error;
    // With a limit of N, the first N starts run the new version and raise attempts from 0 to N;
    // the next one finds N here and restores.
    if (state.phase == "restoring" ||
        (state.phase == "trial" && state.attempts >= kFailedStartsBeforeRestore)) {
        if (state.phase == "restoring")
            engine::PlatformLog::Warning("update: finishing the interrupted restore of the previous version");
        if (!Restore(dataPath, error)) {
            engine::PlatformLog::Error("update: the previous version could not be restored: " + error);
            return false;
        }
        return true;
    }
    if (state.phase == "trial") {
        // Counted before the scripts run: a start that ends in any way before it was good
        // counts as failed.
        ++state.attempts;
        // If the count cannot be stored, judging stays false and this start cannot accept the
        // version.
        if (!WriteState(dataPath, state, error)) {
            engine::PlatformLog::Error("update: " + error);
            return true;
        }
        cache.judging = true;
    } else if (state.phase == "idle") {
        // Left by a restore or a good start killed before they cleaned up.
        std::error_code ec;
        if (fs::exists(KeptRoot(dataPath), ec) || !cache.added.empty()) RemoveKept(dataPath);
    }
    return true;
}

// Judges the trial version when the login scene opens. It relies on AtStart having loaded the
// cache and set judging in this process.
void VersionFallback::OnLoginSceneOpen(int errors) {
    Cache& cache = g_cache;
    if (!cache.judging || cache.state.phase != "trial") return;
    // Only the first opening in a run counts; coming back to the login scene later must not judge
    // again.
    cache.judging = false;
    if (errors > 0) {
        // The attempt counted by AtStart stands, so repeated starts with errors lead to a restore
        // as well.
        engine::PlatformLog::Warning("update: the new version reported " + std::to_string(errors) +
                                     " errors before its login scene; the previous version stays kept");
        return;
    }
    std::string error;
    // Changes are made to a copy, so the cache still says trial if the write fails. The failed
    // versions are carried over unchanged.
    State good = cache.state;
    good.phase = "idle";
    good.attempts = 0;
    good.lists.clear();
    good.previousVersion.clear();
    if (!WriteState(cache.dataPath, good, error)) {
        engine::PlatformLog::Error("update: " + error);
        return;
    }
    cache.state = good;
    // Only after idle is on disk: if the kept files went first, a kill could leave a trial with
    // nothing to return to.
    RemoveKept(cache.dataPath);
}

// Has to be called for each file before its new version is put in place. It either keeps the
// present file or notes that there was none; on false the file should not be replaced, since a
// restore could not undo it.
bool VersionFallback::KeepReplaced(const std::string& dataPath, const std::string& relative,
                                   std::string& error) {
    Cache& cache = Load(dataPath);
    State& state = cache.state;
    if (state.phase != "installing") {
        if (state.phase == "idle") {
            // Leftovers of an earlier update must go first, or the check for an existing kept file
            // below would take them for the current previous version.
            RemoveKept(dataPath);
            engine::Settings* settings = Settings();
            state.previousVersion = settings ? settings->GetString("Version", "") : std::string();
        }
        // An update over a version still on trial keeps what the good version had.
        state.phase = "installing";
        state.attempts = 0;
        state.lists.clear();
        // The phase is stored before the first file is kept, because AtStart treats kept files in
        // the idle phase as rubbish.
        if (!WriteState(dataPath, state, error)) return false;
        // The version this start was judging is now being replaced, so opening the login scene
        // must no longer accept it.
        cache.judging = false;
    }
    std::string kept = KeptRoot(dataPath) + relative;
    // The first copy wins. If a file was 1 in the good version and 2 on trial, an update to 3
    // finds 1 already kept and must not put 2 in its place. The same holds for an added file,
    // whose trial copy is not a previous version.
    if (cache.added.count(relative) || FileExists(kept)) return true;
    std::string target = dataPath + relative;
    if (FileExists(target)) {
        std::error_code ec;
        fs::create_directories(fs::path(kept).parent_path(), ec);
        if (ec) {
            error = "cannot create " + fs::path(kept).parent_path().string() + ": " + ec.message();
            return false;
        }
        // A second link, so the previous file stays at its path until the new one is renamed
        // over it; where links are not supported it is moved aside instead.
        if (::link(target.c_str(), kept.c_str()) == 0) return true;
        return RenameInto(target, kept, error);
    }
    // Noted before the new file is put in place, so a restore always knows to remove it.
    std::ofstream out(AddedPath(dataPath), std::ios::binary | std::ios::app);
    out << relative << '\n';
    // Flushed so that a write error shows in the test below and the line has left the process
    // before the caller goes on.
    out.flush();
    if (!out) {
        error = "cannot write " + AddedPath(dataPath);
        return false;
    }
    // Added to memory only after the write succeeded, so a repeated call after a failure tries
    // again.
    cache.added.insert(relative);
    return true;
}

// Starts the trial once all new files are in place. If KeepReplaced never began an install, the
// phase is not installing and the call has no effect.
void VersionFallback::Installed(const std::string& dataPath,
                                const std::vector<std::pair<std::string, int>>& lists) {
    Cache& cache = Load(dataPath);
    if (cache.state.phase != "installing") return;
    cache.state.phase = "trial";
    // The new version gets its full number of starts, counted from zero by AtStart.
    cache.state.attempts = 0;
    cache.state.lists = lists;
    std::string error;
    if (!WriteState(dataPath, cache.state, error)) engine::PlatformLog::Error("update: " + error);
}

bool VersionFallback::IsInstalling(const std::string& dataPath) {
    return Load(dataPath).state.phase == "installing";
}

bool VersionFallback::IsFailedVersion(const std::string& dataPath, const std::string& list,
                                      long long version) {
    // Older versions count as failed too: if 12 was rolled back, 11 and 12 are refused and 13 may
    // be fetched. Each list is judged by its own name.
    for (auto& [name, ver] : Load(dataPath).state.failed)
        if (name == list && version <= ver) return true;
    return false;
}

void VersionFallback::ResetForTests() {
    g_cache = Cache{};
}

}  // namespace hall::update
