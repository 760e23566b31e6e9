#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Task.h"
#include "lua/LuaCallback.h"
#include "lua/Value.h"

namespace hall {

// One pushed call: its function, its id and the task that runs it.
struct LuaCall {
    lua::LuaCallback func;
    int id = 0;
    engine::TaskHandle task;
    // Releases the function and forgets it and the task.
    void Dispose();
};

// Calls of Lua functions after a delay or at the end of frames, once, a number of times or
// until removed, each cancellable by id. Ids are unique across components: the k-th started
// component issues k * 1000 + 1, k * 1000 + 2, ...
class DelayedCallComponent : public engine::Component {
  public:
    using Args = std::vector<lua::Value>;

    const char* TypeName() const override { return "DelayedCallComponent"; }

    // Started components so far.
    static inline int seed = 0;

    int lastCallId = 0;
    int activeCount = 0;
    const std::vector<LuaCall>& callList() const { return m_callList; }

    void Start() override;
    void OnDestroy() override;

    // loop > 0: that many calls, each `delayed` seconds after the previous; 0: until removed;
    // < 0: none (the entry removes itself at once). Returns the id, or 0 without a function.
    int PushLuaFunctionCallRunInDelay(const lua::LuaCallback& func, int loop, float delayed,
                                      const Args& args);
    // The same with one call at the end of each frame, the first in the frame of the push.
    int PushLuaFunctionCallRunInFrame(const lua::LuaCallback& func, int loop, const Args& args);
    bool RemoveCall(int id);
    void PopLuaFunctionCallRunInDelay();
    void PopAllLuaFunctionRunInDelay();

  private:
    template <class MakeTask>
    int Push(const lua::LuaCallback& func, MakeTask makeTask);

    std::vector<LuaCall> m_callList;
};

}  // namespace hall
