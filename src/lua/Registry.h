#pragma once

#include <functional>
#include <source_location>
#include <string>

namespace hall::lua {

class State;

// The registration functions of the shell's folders. A folder adds its function (usually
// from the function that also registers its managers); the Lua manager runs them all when it
// builds the VM, in the order they were first added, so that folders above the Lua host plug
// in without it knowing them. Main thread only.
class Registry {
  public:
    using Function = std::function<void(State&)>;

    // Adds `function` under `name`; a name added again keeps its place and takes the new
    // function. The classes it names are recorded under the source folder of the caller
    // (src/<folder>/...), or under `name` when the caller is outside src/.
    static void Add(const std::string& name, Function function,
                    std::source_location where = std::source_location::current());
    static void Remove(const std::string& name);
    static bool Has(const std::string& name);
    static void RunAll(State& state);
};

}  // namespace hall::lua
