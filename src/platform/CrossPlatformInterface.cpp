/*
 * Holds the one native bridge of the process and hands it out as a shared_ptr. The first
 * Instance() call builds the singleton, whose constructor picks the bridge by compile target;
 * later reads and swaps of the pointer go through one mutex.
 */
#include "platform/CrossPlatformInterface.h"

#include <utility>

#include "platform/AndroidCrossPlatform.h"
#include "platform/IosCrossPlatform.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif
#if defined(__ANDROID__)
#include "platform/JniJavaBridge.h"
#endif

namespace hall {

CrossPlatformInterface& CrossPlatformInterface::Instance() {
    // Never destroyed: worker threads may still ask for it while the process exits.
    static CrossPlatformInterface* instance = new CrossPlatformInterface();
    return *instance;
}

CrossPlatformInterface::CrossPlatformInterface() : mCrossPlatForm(CreateForThisPlatform()) {}

std::shared_ptr<CrossPlatform> CrossPlatformInterface::CreateForThisPlatform() {
#if defined(__APPLE__) && TARGET_OS_IOS
    return std::make_shared<IosCrossPlatform>();
#elif defined(__ANDROID__)
    return std::make_shared<AndroidCrossPlatform>(std::make_shared<JniJavaBridge>());
#else
    return std::make_shared<CrossPlatform>();
#endif
}

// Copying the shared_ptr under the lock adds an owner, so the bridge returned to a caller outlives
// a concurrent SetCrossPlatForm.
std::shared_ptr<CrossPlatform> CrossPlatformInterface::CrossPlatFormInstance() const {
    std::lock_guard<std::mutex> lock(m_crossPlatFormLock);
    return mCrossPlatForm;
}

std::shared_ptr<CrossPlatform> CrossPlatformInterface::platform() {
    return Instance().CrossPlatFormInstance();
}

void CrossPlatformInterface::SetCrossPlatForm(std::shared_ptr<CrossPlatform> crossPlatform) {
    // Resolved before the lock is taken, so a default bridge is also constructed outside the
    // mutex.
    if (!crossPlatform) crossPlatform = CreateForThisPlatform();
    {
        std::lock_guard<std::mutex> lock(m_crossPlatFormLock);
        std::swap(mCrossPlatForm, crossPlatform);
    }
    // The previous bridge goes here, outside the lock.
}

}  // namespace hall
