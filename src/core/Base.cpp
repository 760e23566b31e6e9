#include "core/Base.h"

#include "core/ManagerKeys.h"
#include "core/TimerManager.h"

namespace hall {

TimerManager* Base::TimerManager() {
    return CachedManager<hall::TimerManager>(m_TimerMgr, ManagerKeys::Timer);
}

void Base::RegisterMessage(IView* view, const std::vector<std::string>& messages) {
    if (messages.empty()) return;
    Controller::Instance().RegisterViewCommand(view, messages);
}

void Base::RemoveMessage(IView* view, const std::vector<std::string>& messages) {
    if (messages.empty()) return;
    Controller::Instance().RemoveViewCommand(view, messages);
}

}  // namespace hall
