#include "lua/VmCore.h"

namespace hall::lua {

void VmCore::RunWhenIdle(std::function<void()> action) {
    if (depth == 0)
        action();
    else
        whenIdle.push_back(std::move(action));
}

VmEntry::VmEntry(std::shared_ptr<VmCore> core) : m_core(core.get()), m_keep(std::move(core)) {
    ++m_core->depth;
}

VmEntry::VmEntry(VmCore& core) : m_core(&core) {
    ++m_core->depth;
}

VmEntry::~VmEntry() {
    if (--m_core->depth != 0 || m_core->whenIdle.empty()) return;
    auto actions = std::move(m_core->whenIdle);
    m_core->whenIdle.clear();
    // An action may dispose of the VM and its core: nothing of the core is used after this.
    for (auto& action : actions)
        action();
}

}  // namespace hall::lua
