/*
 * Serves a source tree's bundles from memory and notices when the tree changes. Has and Read both
 * go through BuildOnce, which builds at most once until Invalidate drops the result. The watcher
 * compares snapshots of time and size, and reports the difference from the last reported state
 * once two looks in a row agree. SyncDevFiles is independent of both and copies the plain files
 * across.
 */
#include "app/DevTree.h"

#include "engine/Log.h"
#include "hallpack/BundleBuilder.h"

namespace hall::app {

namespace fs = std::filesystem;

void DevBundleSource::BuildOnce() {
    if (m_built) return;
    // Set before the build, so a failing tree is built and logged once, not again for each bundle
    // asked for; Invalidate allows the next try.
    m_built = true;
    auto start = std::chrono::steady_clock::now();
    try {
        std::error_code ec;
        // A tree with no bundles folder is no error: the map stays empty and Read answers that
        // nothing describes the name.
        if (fs::is_directory(m_root / "bundles", ec))
            m_bundles = pack::BuildBundlesInMemory(m_root / "bundles");
    } catch (const std::exception& e) {
        // BuildError names the description; anything else (an unreadable folder) says what failed.
        m_error = e.what();
        m_bundles.clear();
        // Shown whether or not the shell's log is on: the tree needs fixing.
        engine::PlatformLog::Error("hallshell: the bundles of the source tree do not build: " + m_error);
    }
    // Adds up over rebuilds and counts failed builds too.
    m_buildMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

bool DevBundleSource::Has(const std::string& name) {
    BuildOnce();
    return m_bundles.count(name) > 0;
}

std::optional<std::vector<uint8_t>> DevBundleSource::Read(const std::string& name, std::string& error) {
    BuildOnce();
    if (!m_error.empty()) {
        error = m_error;
        return std::nullopt;
    }
    auto it = m_bundles.find(name);
    if (it == m_bundles.end()) {
        error = "no bundle source under " + (m_root / "bundles").string() + " describes it";
        return std::nullopt;
    }
    // A copy: the shell keeps the bytes of an open bundle, the next restart opens it again.
    return it->second;
}

void DevBundleSource::Invalidate() {
    m_built = false;
    m_error.clear();
    m_bundles.clear();
}

DevTreeWatcher::DevTreeWatcher(fs::path root, std::chrono::milliseconds interval)
    : m_root(std::move(root)), m_interval(interval), m_next(Clock::now() + interval) {
    // The tree as it stands now is the baseline, so the first Poll does not report every file as
    // new.
    m_seen = m_last = Take();
}

DevTreeWatcher::Snapshot DevTreeWatcher::Take() const {
    Snapshot snap;
    for (const char* part : {"lua", "bundles", "files"}) {
        std::error_code ec;
        fs::path dir = m_root / part;
        if (!fs::is_directory(dir, ec)) continue;
        // A file removed while it is walked is left out, not an error.
        for (auto it =
                 fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            std::error_code fileEc;
            if (!it->is_regular_file(fileEc)) continue;
            Stamp stamp{it->last_write_time(fileEc), it->file_size(fileEc)};
            if (fileEc) continue;
            snap.emplace(fs::relative(it->path(), m_root, fileEc).generic_string(), stamp);
        }
    }
    return snap;
}

std::optional<std::vector<std::string>> DevTreeWatcher::Poll(Clock::time_point now) {
    if (now < m_next) return std::nullopt;
    m_next = now + m_interval;
    Snapshot snap = Take();
    // With looks at 100, 200 and 300 ms, a file written at 150 and then left alone is noticed at
    // 200 and reported at 300. Another write at 250 puts the report off to the look at 400.
    if (snap != m_last) {
        m_last = std::move(snap);
        m_moving = true;
        return std::nullopt;
    }
    if (!m_moving) return std::nullopt;
    m_moving = false;
    // A change undone before it settled, with the same times and sizes again, needs no restart.
    if (snap == m_seen) return std::nullopt;
    std::vector<std::string> changed;
    for (const auto& [path, stamp] : snap) {
        auto was = m_seen.find(path);
        // Any difference counts, not just a newer time, so a file put back with an older date is
        // reported too.
        if (was == m_seen.end() || !(was->second == stamp)) changed.push_back(path);
    }
    for (const auto& [path, stamp] : m_seen)
        if (!snap.count(path)) changed.push_back(path);
    m_seen = std::move(snap);
    return changed;
}

bool SyncDevFiles(const fs::path& root, const fs::path& dataDir, std::string& error) {
    std::error_code ec;
    fs::path files = root / "files";
    if (!fs::is_directory(files, ec)) return true;
    // Files already in dataDir are replaced only when the tree's copy is newer, and files deleted
    // from the tree stay there.
    fs::copy(files, dataDir, fs::copy_options::recursive | fs::copy_options::update_existing, ec);
    if (ec) {
        error = "cannot copy " + files.string() + " into " + dataDir.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace hall::app
