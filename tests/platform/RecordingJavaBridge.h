/*
 * Keeps a log of bridge traffic that a test can read afterwards. Class lookups and object creation
 * go into one list. Instance and static calls share one private routine, which logs the call, then
 * throws if told to, and otherwise returns a canned answer or a default for the requested type.
 * Tests steer it through the public fields, which take effect from the next call on.
 */
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/JavaBridge.h"

namespace hall::test {

// A JavaBridge that records every call and answers from a table; any method can be made to
// fail. Main thread only, like the bridge it stands in for.
class RecordingJavaBridge : public JavaBridge {
  public:
    // The arguments are copied out of the caller's span, so a record stays readable after the call
    // has returned.
    struct Call {
        std::string method;
        std::vector<JavaValue> args;
        JavaType result;
        bool isStatic;
    };

    class Object : public JavaObject {
      public:
        explicit Object(std::string name) : name(std::move(name)) {}
        std::string name;
    };

    JavaObjectRef CallStaticObjectMethod(std::string_view className, std::string_view method) override {
        lookups.push_back(std::string(className) + "." + std::string(method));
        if (failLookups > 0) {
            // Counts down, so a value of 2 makes the next two lookups throw and the third succeed.
            // Static lookups and NewObject draw on the same count, and a failed lookup is still
            // listed.
            --failLookups;
            throw JavaError("class not found");
        }
        return std::make_shared<Object>("platform@1");
    }

    JavaObjectRef NewObject(std::string_view className) override {
        lookups.push_back("new " + std::string(className));
        if (failLookups > 0) {
            --failLookups;
            throw JavaError("class not found");
        }
        return std::make_shared<Object>("iconv@1");
    }

    // The cast is unchecked, so only objects handed out by this bridge may be passed in.
    std::string Describe(JavaObject& object) override { return static_cast<Object&>(object).name; }

    JavaValue CallMethod(JavaObject&, std::string_view method, JavaType result,
                         std::span<const JavaValue> args) override {
        return Answer(method, result, args, false);
    }

    JavaValue CallStaticMethod(JavaObject&, std::string_view method, JavaType result,
                               std::span<const JavaValue> args) override {
        return Answer(method, result, args, true);
    }

    std::vector<Call> calls;
    std::vector<std::string> lookups;
    // Keyed by method name alone: an instance and a static method with the same name share an
    // answer, and the stored value is returned whatever result type was asked for.
    std::map<std::string, JavaValue> answers;
    std::set<std::string> failing;
    bool failAll = false;
    int failLookups = 0;

  private:
    JavaValue Answer(std::string_view method, JavaType result, std::span<const JavaValue> args,
                     bool isStatic) {
        std::string name(method);
        // Logged before the failure check, so a call that throws still shows up in the record.
        calls.push_back(Call{name, std::vector<JavaValue>(args.begin(), args.end()), result, isStatic});
        if (failAll || failing.count(name))
            throw JavaError("java.lang.RuntimeException: " + name + " failed");
        auto answer = answers.find(name);
        if (answer != answers.end()) return answer->second;
        // Without a table entry a Boolean method answers true and the others zero or empty. A test
        // that needs false has to put it in the table.
        switch (result) {
            case JavaType::Void:
                return std::monostate{};
            case JavaType::Boolean:
                return true;
            case JavaType::Int:
                return int32_t{0};
            case JavaType::Float:
                return 0.0f;
            case JavaType::String:
                return std::string();
            case JavaType::ByteArray:
                return std::vector<uint8_t>();
        }
        return std::monostate{};
    }
};

}  // namespace hall::test
