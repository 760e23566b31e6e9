#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/DevTree.h"

namespace hall::app {

// The development loop of a run: the source tree of --dev, its restarts under --watch, and
// the first Lua error that ends a --strict run.
class DevLoop {
  public:
    explicit DevLoop(const CommandLine& line);
    ~DevLoop();
    DevLoop(const DevLoop&) = delete;
    DevLoop& operator=(const DevLoop&) = delete;

    // Before start-up: points the shell at the tree. False with `error` for a tree that
    // cannot run (with --watch a missing Main.lua is waited for instead).
    bool Prepare(std::string& error);
    // Once a frame: restarts the scripts after a settled change of the tree.
    void Frame();
    // At the end of the run: what building the tree's bundles cost.
    void Report() const;
    // A Lua error has happened in a strict run.
    bool StrictStop() const { return m_strictStop; }

  private:
    bool CheckMain() const;
    CommandLine m_line;
    std::filesystem::path m_tree;
    std::unique_ptr<DevBundleSource> m_bundles;
    std::unique_ptr<DevTreeWatcher> m_watcher;
    bool m_strictStop = false;
    bool m_restartPending = false;
};

}  // namespace hall::app
