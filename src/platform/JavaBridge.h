#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hall {

// What a Java method takes or returns, as far as the native bridge needs it.
enum class JavaType { Void, Boolean, Int, Float, String, ByteArray };

// monostate is a void result.
using JavaValue = std::variant<std::monostate, bool, int32_t, float, std::string, std::vector<uint8_t>>;

// A Java object held by the native side; opaque to the shell.
class JavaObject {
  public:
    virtual ~JavaObject() = default;
};

using JavaObjectRef = std::shared_ptr<JavaObject>;

// Thrown for any failure of a Java call: a missing class or method, a Java exception, a
// result of an unexpected type.
class JavaError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// "Call this Java method with these arguments and give me the result": the little the Android
// bridge needs of the JVM. The JNI implementation is JniJavaBridge; tests use a recording fake.
class JavaBridge {
  public:
    virtual ~JavaBridge() = default;

    // Calls a static no-argument method of className that returns an object.
    virtual JavaObjectRef CallStaticObjectMethod(std::string_view className, std::string_view method) = 0;
    // Creates an object of className with its no-argument constructor.
    virtual JavaObjectRef NewObject(std::string_view className) = 0;
    // The object's toString().
    virtual std::string Describe(JavaObject& object) = 0;
    virtual JavaValue CallMethod(JavaObject& object, std::string_view method, JavaType result,
                                 std::span<const JavaValue> args) = 0;
    // A static method of the object's class.
    virtual JavaValue CallStaticMethod(JavaObject& object, std::string_view method, JavaType result,
                                       std::span<const JavaValue> args) = 0;
};

}  // namespace hall
