#pragma once

#ifdef __ANDROID__

#include <jni.h>

#include "platform/JavaBridge.h"

namespace hall {

// JavaBridge over JNI. Calls run on the calling thread, which is attached to the VM on first
// use; the app hands the VM over from its JNI_OnLoad.
class JniJavaBridge : public JavaBridge {
  public:
    static void SetJavaVM(JavaVM* vm);

    JavaObjectRef CallStaticObjectMethod(std::string_view className, std::string_view method) override;
    JavaObjectRef NewObject(std::string_view className) override;
    std::string Describe(JavaObject& object) override;
    JavaValue CallMethod(JavaObject& object, std::string_view method, JavaType result,
                         std::span<const JavaValue> args) override;
    JavaValue CallStaticMethod(JavaObject& object, std::string_view method, JavaType result,
                               std::span<const JavaValue> args) override;
};

}  // namespace hall

#endif  // __ANDROID__
