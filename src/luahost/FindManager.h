#pragma once

#include "core/AppFacade.h"

namespace hall {

// The registered manager of `key`, or nullptr. Unlike AppFacade::Instance, it never makes a
// facade: during a restart the old one is gone and the next must be made by the first scene.
template <class T>
T* FindManager(const char* key) {
    return AppFacade::HasInstance() ? AppFacade::Instance().GetManager<T>(key) : nullptr;
}

}  // namespace hall
