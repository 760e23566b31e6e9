#pragma once

#include <functional>
#include <memory>
#include <vector>

struct lua_State;

namespace hall::lua {

class State;

// What references share with their VM: the main Lua state while it is open (null once
// closed, so a reference outliving its VM is inert), and how deep C++ currently is inside
// calls into Lua. Work that must not run while Lua is on the C stack (closing the VM from a
// script) waits in `whenIdle` for the outermost call to return.
struct VmCore {
    lua_State* L = nullptr;
    State* state = nullptr;
    int depth = 0;
    std::vector<std::function<void()>> whenIdle;

    bool IsOpen() const { return L != nullptr; }
    // Runs `action` now when no call into Lua is under way, else when the outermost returns.
    void RunWhenIdle(std::function<void()> action);
};

// Held by every C++ entry into Lua (calls, chunks, task resumes) for its duration.
class VmEntry {
  public:
    // Keeps the core alive for the entry.
    explicit VmEntry(std::shared_ptr<VmCore> core);
    // For an owner that outlives the entry (the State's own calls): no reference count.
    explicit VmEntry(VmCore& core);
    ~VmEntry();
    VmEntry(const VmEntry&) = delete;
    VmEntry& operator=(const VmEntry&) = delete;

  private:
    VmCore* m_core;
    std::shared_ptr<VmCore> m_keep;
};

}  // namespace hall::lua
