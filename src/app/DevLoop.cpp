/*
 * Ties a run to a source tree: Prepare resolves and checks the tree, copies its plain files, then
 * installs the in-memory bundle source and, when watching, the watcher. Frame polls that watcher
 * and turns a settled change into a script restart. Without a tree, Prepare returns early and both
 * pointers stay null, so Frame and Report do nothing; the strict observer is set before that and
 * works either way.
 */
#include "app/DevLoop.h"

#include <cstdio>

#include "core/Const.h"
#include "engine/Log.h"
#include "lua/LuaError.h"
#include "luacomponents/GameManager.h"
#include "luacomponents/LuaHelper.h"
#include "resources/ResourceManager.h"

namespace hall::app {

namespace fs = std::filesystem;

DevLoop::DevLoop(const CommandLine& line) : m_line(line) {}

DevLoop::~DevLoop() {
    // The resource manager was handed a raw pointer into m_bundles and the error observer captures
    // this, so both are withdrawn before the members go.
    if (m_bundles) ResourceManager::SetBundleSource(nullptr);
    if (m_line.strict) lua::LuaError::SetObserver(nullptr);
}

bool DevLoop::CheckMain() const {
    std::error_code ec;
    if (fs::is_regular_file(m_tree / "lua/Main.lua", ec)) return true;
    engine::PlatformLog::Error("hallshell: " + (m_tree / "lua/Main.lua").string() +
                               ": no such script (a source tree's scripts start at lua/Main.lua)");
    return false;
}

bool DevLoop::Prepare(std::string& error) {
    if (m_line.strict) lua::LuaError::SetObserver([this](const lua::LuaError&) { m_strictStop = true; });
    if (m_line.devTree.empty()) return true;
    std::error_code ec;
    m_tree = fs::absolute(m_line.devTree, ec).lexically_normal();
    if (ec || !fs::is_directory(m_tree, ec)) {
        error = "--dev " + m_line.devTree + ": not a folder";
        return false;
    }
    // CheckMain logs the missing script in both cases, but only a run that does not watch ends
    // here.
    if (!CheckMain() && !m_line.watch) {
        error = (m_tree / "lua/Main.lua").string() + " is missing";
        return false;
    }
    if (!SyncDevFiles(m_tree, m_line.dataDir, error)) return false;
    Const::DebugMode = true;
    Const::DevTree = m_tree.string();
    m_bundles = std::make_unique<DevBundleSource>(m_tree);
    ResourceManager::SetBundleSource(m_bundles.get());
    if (m_line.watch) m_watcher = std::make_unique<DevTreeWatcher>(m_tree);
    return true;
}

void DevLoop::Report() const {
    if (!m_bundles) return;
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.1f", m_bundles->BuildMs());
    engine::PlatformLog::PrintLine(std::string("hallshell: --dev: bundles built in memory in ") + ms + " ms");
}

void DevLoop::Frame() {
    if (!m_watcher) return;
    if (auto changed = m_watcher->Poll(DevTreeWatcher::Clock::now())) {
        std::string names;
        for (const std::string& path : *changed)
            names += (names.empty() ? "" : ", ") + path;
        engine::PlatformLog::PrintLine("hallshell: changed " + names + "; restarting the scripts");
        m_bundles->Invalidate();
        std::string error;
        // A failed copy is only logged; the restart still goes ahead with what the data directory
        // holds.
        if (!SyncDevFiles(m_tree, m_line.dataDir, error)) engine::PlatformLog::Error("hallshell: " + error);
        CheckMain();
        m_restartPending = true;
    }
    if (!m_restartPending) return;
    // Between a restart's end of the old objects and the new game manager there is none: the
    // next frame has one.
    GameManager* game = LuaHelper::GetGameManager();
    if (!game) return;
    // Cleared first, so one settled change asks for one restart.
    m_restartPending = false;
    game->OnResetStart();
}

}  // namespace hall::app
