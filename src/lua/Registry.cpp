/*
 * Keeps a process-wide, ordered list of named registration functions and runs it against a State,
 * telling the State before each one which source folder it belongs to.
 */
#include "lua/Registry.h"

#include <lua.hpp>

#include <utility>
#include <vector>

#include "lua/StackGuard.h"
#include "lua/State.h"

namespace hall::lua {

namespace {
struct Entry {
    std::string name;
    Registry::Function function;
    std::string folder;
};

std::vector<Entry>& Entries() {
    // Allocated once and never deleted, so the list can still be used while other static objects
    // are being destroyed.
    static auto* entries = new std::vector<Entry>();
    return *entries;
}

// Takes the path part after the last "src/": for "/proj/src/lua/A.h", `at` is 6, `start` 10 and
// `end` 13, giving "lua". "src/main.cpp" has no folder after it and "mysrc/a/b.cpp" no separator
// before it, so both give the fallback.
std::string FolderOf(const std::string& file, const std::string& fallback) {
    size_t at = file.rfind("src/");
    if (at == std::string::npos || (at > 0 && file[at - 1] != '/')) return fallback;
    size_t start = at + 4;
    size_t end = file.find('/', start);
    return end == std::string::npos ? fallback : file.substr(start, end - start);
}
}  // namespace

void Registry::Add(const std::string& name, Function function, std::source_location where) {
    std::string folder = FolderOf(where.file_name(), name);
    for (auto& entry : Entries()) {
        if (entry.name == name) {
            entry.function = std::move(function);
            entry.folder = std::move(folder);
            return;
        }
    }
    Entries().push_back(Entry{name, std::move(function), std::move(folder)});
}

void Registry::Remove(const std::string& name) {
    std::erase_if(Entries(), [&](const auto& entry) { return entry.name == name; });
}

bool Registry::Has(const std::string& name) {
    for (const auto& entry : Entries())
        if (entry.name == name) return true;
    return false;
}

void Registry::RunAll(State& state) {
    auto entries = Entries();  // a registration may add others
    for (auto& entry : entries) {
        StackGuard guard(state.L(), entry.name.c_str());
        state.SetRegisteringFolder(entry.folder);
        entry.function(state);
    }
    // Classes recorded after the run no longer count towards the last entry's folder.
    state.SetRegisteringFolder("lua");
}

}  // namespace hall::lua
