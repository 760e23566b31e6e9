#include "lua/Registry.h"

#include <lua.hpp>

#include <utility>
#include <vector>

#include "lua/StackGuard.h"
#include "lua/State.h"

namespace hall::lua {

namespace {
std::vector<std::pair<std::string, Registry::Function>>& Entries() {
    static auto* entries = new std::vector<std::pair<std::string, Registry::Function>>();
    return *entries;
}
}  // namespace

void Registry::Add(const std::string& name, Function function) {
    for (auto& entry : Entries()) {
        if (entry.first == name) {
            entry.second = std::move(function);
            return;
        }
    }
    Entries().emplace_back(name, std::move(function));
}

void Registry::Remove(const std::string& name) {
    std::erase_if(Entries(), [&](const auto& entry) { return entry.first == name; });
}

bool Registry::Has(const std::string& name) {
    for (const auto& entry : Entries())
        if (entry.first == name) return true;
    return false;
}

void Registry::RunAll(State& state) {
    auto entries = Entries();  // a registration may add others
    for (auto& [name, function] : entries) {
        StackGuard guard(state.L(), name.c_str());
        function(state);
    }
}

}  // namespace hall::lua
