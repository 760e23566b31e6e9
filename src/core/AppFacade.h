#pragma once

#include <memory>

#include "core/Facade.h"

namespace hall {

// The process-wide facade (main thread only).
class AppFacade : public Facade {
  public:
    static AppFacade& Instance();
    void InitFramework() override;
    void StartUp();
    // Removes the nine managers in registration order and drops the facade, so that the next
    // Instance builds a new one. The registry map itself stays.
    void Clear();
    static bool HasInstance();

  private:
    AppFacade();
};

}  // namespace hall
