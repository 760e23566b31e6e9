#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "resources/IBundleSource.h"

namespace hall::app {

// A source tree run as it is (hallshell --dev DIR): its bundle sources are built in memory
// by the package builder's own code the first time a bundle is asked for, and again after
// Invalidate. A tree whose sources do not build answers every bundle with that error.
class DevBundleSource : public IBundleSource {
  public:
    explicit DevBundleSource(std::filesystem::path root) : m_root(std::move(root)) {}
    bool Has(const std::string& name) override;
    std::optional<std::vector<uint8_t>> Read(const std::string& name, std::string& error) override;
    void Invalidate();
    // Milliseconds spent building, over the run.
    double BuildMs() const { return m_buildMs; }

  private:
    void BuildOnce();
    std::filesystem::path m_root;
    bool m_built = false;
    std::string m_error;
    std::map<std::string, std::vector<uint8_t>> m_bundles;
    double m_buildMs = 0;
};

// Watches a source tree's scripts, bundle sources and files by modification time and size.
// Poll is cheap enough for every frame: it looks at the disk every `interval` and reports a
// change once a look finds nothing newer than the one before (a burst of writes is one change).
class DevTreeWatcher {
  public:
    using Clock = std::chrono::steady_clock;
    explicit DevTreeWatcher(std::filesystem::path root,
                            std::chrono::milliseconds interval = std::chrono::milliseconds(100));
    // The changed files (relative to the tree) when a settled change is ready, else nothing.
    std::optional<std::vector<std::string>> Poll(Clock::time_point now);

  private:
    struct Stamp {
        std::filesystem::file_time_type time;
        uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    using Snapshot = std::map<std::string, Stamp>;
    Snapshot Take() const;
    std::filesystem::path m_root;
    std::chrono::milliseconds m_interval;
    Clock::time_point m_next;
    Snapshot m_seen;        // what the scripts run now were loaded from
    Snapshot m_last;        // the newest look
    bool m_moving = false;  // the newest look differed from the one before
};

// Copies the tree's files/ into the data directory, where the installed form has them.
// Returns false with `error` set when a file cannot be copied.
bool SyncDevFiles(const std::filesystem::path& root, const std::filesystem::path& dataDir,
                  std::string& error);

}  // namespace hall::app
