#pragma once

#include <memory>
#include <mutex>

#include "platform/CrossPlatform.h"

namespace hall {

// Picks the native bridge once for the whole process: iOS, Android, or the desktop answers of
// the base class everywhere else.
class CrossPlatformInterface {
  public:
    static CrossPlatformInterface& Instance();

    // Safe from any thread: the socket client asks it from its connect thread.
    std::shared_ptr<CrossPlatform> CrossPlatFormInstance() const;
    // Same as Instance().CrossPlatFormInstance().
    static std::shared_ptr<CrossPlatform> platform();

    // Puts another bridge in place (the desktop app's own answers, tests). Null restores the
    // platform's default.
    void SetCrossPlatForm(std::shared_ptr<CrossPlatform> crossPlatform);

    static std::shared_ptr<CrossPlatform> CreateForThisPlatform();

  private:
    CrossPlatformInterface();

    mutable std::mutex m_crossPlatFormLock;  // guards mCrossPlatForm
    std::shared_ptr<CrossPlatform> mCrossPlatForm;
};

}  // namespace hall
