/*
 * Registers the managers, opens their bindings in a fresh Lua state and writes the reference text
 * generated from it; no scene is loaded and no frame runs.
 */
#include "app/LuaApi.h"

#include <fstream>
#include <iostream>

#include "app/ShellApp.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "lua/ApiReference.h"
#include "lua/State.h"

namespace hall::app {

int WriteLuaApi(const std::string& format, const std::string& file) {
    // The registrations as a run makes them, without starting anything.
    engine::Engine::Options options;
    options.virtualClock = true;
    engine::Engine engine(options);
    ShellApp::RegisterManagers();
    lua::State state;
    state.OpenBindings();
    // Any format other than "luals" gives Markdown.
    std::string text = format == "luals" ? lua::ApiAnnotations(state) : lua::ApiMarkdown(state);
    if (file.empty()) {
        std::cout << text;
        return std::cout ? 0 : 1;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a write that fails only then still shows in the check below.
    out.close();
    if (!out) {
        std::cerr << "hallshell: cannot write " << file << "\n";
        return 1;
    }
    return 0;
}

}  // namespace hall::app
