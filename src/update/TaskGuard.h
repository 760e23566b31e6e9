#pragma once

#include <functional>
#include <string>

#include "engine/Task.h"

namespace hall::update {

// The boundary of an update or unpack task: an exception that escapes `steps` ends them and
// calls `fail` with its message, so the flow fails and offers its retry. Left to the engine
// it would only be logged, and the flow would neither complete nor fail. Script errors pass
// through to the engine as before (a Lua error in what the flow's completion started).
engine::Task Guarded(engine::Task steps, std::function<void(const std::string& error)> fail);

}  // namespace hall::update
