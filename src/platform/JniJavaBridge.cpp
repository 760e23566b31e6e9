/*
 * Turns a method name and JavaValue arguments into JNI calls, and the answers, including Java
 * exceptions, back into C++ values or a JavaError. SetJavaVM has to run first, since Env() needs
 * the stored VM to find the calling thread's JNIEnv. CallMethod and CallStaticMethod share the
 * Call template, which derives the JNI signature from the argument types and the wanted result.
 * Objects handed to callers are wrapped in a JniObject, whose global reference outlasts the local
 * one it was made from.
 */
#ifdef __ANDROID__

#include "platform/JniJavaBridge.h"

#include <atomic>
#include <string>
#include <vector>

namespace hall {

namespace {

// Written by SetJavaVM and read by Env() on whichever thread makes a call, hence atomic.
std::atomic<JavaVM*> g_vm{nullptr};

// A JNIEnv belongs to one thread, so it is looked up for each call instead of being cached. GetEnv
// answers JNI_EDETACHED for a thread the VM does not know yet, and that thread is then attached; a
// later call on it gets its JNIEnv from GetEnv directly.
JNIEnv* Env() {
    JavaVM* vm = g_vm.load();
    if (!vm) throw JavaError("no Java VM has been handed over");
    JNIEnv* env = nullptr;
    jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK)
            throw JavaError("cannot attach the thread to the Java VM");
    } else if (state != JNI_OK) {
        throw JavaError("cannot reach the Java VM from this thread");
    }
    return env;
}

// Copies the characters out and gives the JNI buffer back; a null reference becomes an empty
// string. The local reference itself remains the caller's to delete.
std::string FromJavaString(JNIEnv* env, jstring text) {
    if (!text) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) return {};
    std::string result(chars);
    env->ReleaseStringUTFChars(text, chars);
    return result;
}

// Turns a pending Java exception into a JavaError carrying its text.
void ThrowIfPending(JNIEnv* env, std::string_view what) {
    if (!env->ExceptionCheck()) return;
    jthrowable thrown = env->ExceptionOccurred();
    // Cleared before the lookups below, because JNI forbids most calls while an exception is
    // pending.
    env->ExceptionClear();
    std::string message(what);
    if (thrown) {
        jclass throwableClass = env->GetObjectClass(thrown);
        jmethodID toString = env->GetMethodID(throwableClass, "toString", "()Ljava/lang/String;");
        if (toString) {
            auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            // toString() may throw as well; that second exception is dropped so that the first one
            // is still reported.
            if (env->ExceptionCheck()) env->ExceptionClear();
            message += ": " + FromJavaString(env, text);
            env->DeleteLocalRef(text);
        } else {
            env->ExceptionClear();
        }
        env->DeleteLocalRef(throwableClass);
        env->DeleteLocalRef(thrown);
    }
    throw JavaError(message);
}

// Owns one global reference. A local reference is tied to its thread and to the current native
// call, while a global one can be kept in a JavaObjectRef and released from another thread. The
// constructor leaves the local reference for its caller to delete.
class JniObject : public JavaObject {
  public:
    JniObject(JNIEnv* env, jobject local) : m_object(env->NewGlobalRef(local)) {}
    ~JniObject() override {
        // Env() can throw, and an exception leaving a destructor would terminate the process.
        try {
            Env()->DeleteGlobalRef(m_object);
        } catch (...) {
        }
    }
    jobject Get() const { return m_object; }

  private:
    jobject m_object;
};

// Every JavaObject this bridge is given was made by it.
jobject Unwrap(JavaObject& object) {
    return static_cast<JniObject&>(object).Get();
}

// JNI names classes with slashes: "java.lang.String" becomes "java/lang/String".
std::string ClassPath(std::string_view className) {
    std::string path(className);
    for (char& c : path)
        if (c == '.') c = '/';
    return path;
}

const char* TypeCode(JavaType type) {
    switch (type) {
        case JavaType::Void:
            return "V";
        case JavaType::Boolean:
            return "Z";
        case JavaType::Int:
            return "I";
        case JavaType::Float:
            return "F";
        case JavaType::String:
            return "Ljava/lang/String;";
        case JavaType::ByteArray:
            return "[B";
    }
    return "V";
}

// Arguments as jvalues, with the local references they create released at the end.
class JniArgs {
  public:
    // Builds the values and the parameter half of the signature in one pass, so both follow the
    // order of args. An int followed by a string gives "(ILjava/lang/String;)", to which
    // Signature(JavaType::Void) appends "V".
    JniArgs(JNIEnv* env, std::span<const JavaValue> args) : m_env(env) {
        m_signature = "(";
        for (const JavaValue& arg : args) {
            jvalue value{};
            if (auto* b = std::get_if<bool>(&arg)) {
                value.z = *b ? JNI_TRUE : JNI_FALSE;
                m_signature += "Z";
            } else if (auto* i = std::get_if<int32_t>(&arg)) {
                value.i = *i;
                m_signature += "I";
            } else if (auto* f = std::get_if<float>(&arg)) {
                value.f = *f;
                m_signature += "F";
            } else if (auto* s = std::get_if<std::string>(&arg)) {
                value.l = Keep(env->NewStringUTF(s->c_str()));
                m_signature += "Ljava/lang/String;";
            } else if (auto* bytes = std::get_if<std::vector<uint8_t>>(&arg)) {
                jbyteArray array = env->NewByteArray(static_cast<jsize>(bytes->size()));
                // Has to come before the copy: NewByteArray returns null when it fails, and Keep
                // turns that into a JavaError.
                Keep(array);
                env->SetByteArrayRegion(array, 0, static_cast<jsize>(bytes->size()),
                                        reinterpret_cast<const jbyte*>(bytes->data()));
                value.l = array;
                m_signature += "[B";
            } else {
                throw JavaError("a Java argument cannot be void");
            }
            m_values.push_back(value);
        }
        m_signature += ")";
    }
    ~JniArgs() {
        for (jobject local : m_locals)
            m_env->DeleteLocalRef(local);
    }
    const jvalue* Values() const { return m_values.empty() ? nullptr : m_values.data(); }
    std::string Signature(JavaType result) const { return m_signature + TypeCode(result); }

  private:
    // Records a new local reference for the destructor to delete. Null means that the VM could not
    // create the object, and the pending exception then leaves as a JavaError.
    jobject Keep(jobject local) {
        if (!local) ThrowIfPending(m_env, "cannot pass an argument to Java");
        m_locals.push_back(local);
        return local;
    }

    JNIEnv* m_env;
    std::vector<jvalue> m_values;
    std::vector<jobject> m_locals;
    std::string m_signature;
};

// Converts a String or byte[] result and deletes its local reference. A Java null comes out as an
// empty string or empty vector, so callers cannot tell it from an empty Java value.
JavaValue ObjectResult(JNIEnv* env, jobject result, JavaType type) {
    JavaValue value;
    if (type == JavaType::String) {
        value = FromJavaString(env, static_cast<jstring>(result));
    } else {
        std::vector<uint8_t> bytes;
        if (result) {
            auto array = static_cast<jbyteArray>(result);
            bytes.resize(static_cast<size_t>(env->GetArrayLength(array)));
            env->GetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()),
                                    reinterpret_cast<jbyte*>(bytes.data()));
        }
        value = std::move(bytes);
    }
    if (result) env->DeleteLocalRef(result);
    return value;
}

// Static selects the JNI function family at compile time. Both forms start from an instance: a
// static method is looked up in the class of object, so no class name is needed.
template <bool Static>
JavaValue Call(JavaObject& object, std::string_view method, JavaType result,
               std::span<const JavaValue> args) {
    JNIEnv* env = Env();
    jobject target = Unwrap(object);
    // Stays in scope until the function returns, which keeps the references inside values alive
    // during the Java call.
    JniArgs jniArgs(env, args);
    std::string name(method);
    std::string signature = jniArgs.Signature(result);
    jclass type = env->GetObjectClass(target);
    // JNI matches the whole signature, result included: one int argument and a String result look
    // for "(I)Ljava/lang/String;", and an overload with other types is not found.
    jmethodID id = Static ? env->GetStaticMethodID(type, name.c_str(), signature.c_str())
                          : env->GetMethodID(type, name.c_str(), signature.c_str());
    // DeleteLocalRef is one of the few calls JNI permits with an exception pending, so it may
    // precede the check.
    env->DeleteLocalRef(type);
    ThrowIfPending(env, "no Java method " + name + signature);
    if (!id) throw JavaError("no Java method " + name + signature);

    const jvalue* values = jniArgs.Values();
    JavaValue value;
    jclass staticClass = Static ? env->GetObjectClass(target) : nullptr;
    switch (result) {
        case JavaType::Void:
            Static ? env->CallStaticVoidMethodA(staticClass, id, values)
                   : env->CallVoidMethodA(target, id, values);
            break;
        case JavaType::Boolean:
            value = (Static ? env->CallStaticBooleanMethodA(staticClass, id, values)
                            : env->CallBooleanMethodA(target, id, values)) == JNI_TRUE;
            break;
        case JavaType::Int:
            value = static_cast<int32_t>(Static ? env->CallStaticIntMethodA(staticClass, id, values)
                                                : env->CallIntMethodA(target, id, values));
            break;
        case JavaType::Float:
            value = static_cast<float>(Static ? env->CallStaticFloatMethodA(staticClass, id, values)
                                              : env->CallFloatMethodA(target, id, values));
            break;
        case JavaType::String:
        case JavaType::ByteArray: {
            jobject returned = Static ? env->CallStaticObjectMethodA(staticClass, id, values)
                                      : env->CallObjectMethodA(target, id, values);
            // ObjectResult makes JNI calls that are not allowed with an exception pending. The
            // break skips it and still reaches the cleanup and ThrowIfPending below.
            if (env->ExceptionCheck()) {
                if (returned) env->DeleteLocalRef(returned);
                break;
            }
            value = ObjectResult(env, returned, result);
            break;
        }
    }
    if (staticClass) env->DeleteLocalRef(staticClass);
    // After a Java exception a primitive result has no meaning; throwing here keeps it from the
    // caller.
    ThrowIfPending(env, "Java method " + name + " failed");
    return value;
}

}  // namespace

void JniJavaBridge::SetJavaVM(JavaVM* vm) {
    g_vm.store(vm);
}

JavaObjectRef JniJavaBridge::CallStaticObjectMethod(std::string_view className, std::string_view method) {
    JNIEnv* env = Env();
    std::string path = ClassPath(className);
    jclass type = env->FindClass(path.c_str());
    ThrowIfPending(env, "no Java class " + path);
    std::string name(method);
    // The method must be declared to return className itself: for "a.B" the signature is
    // "()La/B;".
    std::string signature = "()L" + path + ";";
    jmethodID id = env->GetStaticMethodID(type, name.c_str(), signature.c_str());
    if (!id) {
        env->DeleteLocalRef(type);
        ThrowIfPending(env, "no Java method " + name + signature);
        throw JavaError("no Java method " + name + signature);
    }
    jobject local = env->CallStaticObjectMethod(type, id);
    env->DeleteLocalRef(type);
    ThrowIfPending(env, "Java method " + name + " failed");
    // A Java null is a valid answer here and becomes a null JavaObjectRef, not a JavaError.
    if (!local) return nullptr;
    auto object = std::make_shared<JniObject>(env, local);
    env->DeleteLocalRef(local);
    return object;
}

JavaObjectRef JniJavaBridge::NewObject(std::string_view className) {
    JNIEnv* env = Env();
    std::string path = ClassPath(className);
    jclass type = env->FindClass(path.c_str());
    ThrowIfPending(env, "no Java class " + path);
    // "<init>" is JNI's name for a constructor, and "()V" selects the one without arguments.
    jmethodID constructor = env->GetMethodID(type, "<init>", "()V");
    if (!constructor) {
        env->DeleteLocalRef(type);
        ThrowIfPending(env, "no constructor of " + path);
        throw JavaError("no constructor of " + path);
    }
    jobject local = env->NewObject(type, constructor);
    env->DeleteLocalRef(type);
    ThrowIfPending(env, "cannot create " + path);
    auto object = std::make_shared<JniObject>(env, local);
    env->DeleteLocalRef(local);
    return object;
}

std::string JniJavaBridge::Describe(JavaObject& object) {
    JNIEnv* env = Env();
    jobject target = Unwrap(object);
    jclass type = env->GetObjectClass(target);
    jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
    env->DeleteLocalRef(type);
    ThrowIfPending(env, "no toString");
    auto text = static_cast<jstring>(env->CallObjectMethod(target, toString));
    // A toString() that throws is an error for the caller here, whereas ThrowIfPending swallows
    // it.
    ThrowIfPending(env, "toString failed");
    std::string result = FromJavaString(env, text);
    env->DeleteLocalRef(text);
    return result;
}

JavaValue JniJavaBridge::CallMethod(JavaObject& object, std::string_view method, JavaType result,
                                    std::span<const JavaValue> args) {
    return Call<false>(object, method, result, args);
}

JavaValue JniJavaBridge::CallStaticMethod(JavaObject& object, std::string_view method, JavaType result,
                                          std::span<const JavaValue> args) {
    return Call<true>(object, method, result, args);
}

}  // namespace hall

#endif  // __ANDROID__
