/*
 * Converts component fields between C++ values and template JSON, with one codec per type, chosen
 * at compile time. Check judges a value's shape, Read converts it without checking again, and
 * Write gives the JSON for a live value. Read and Write also take a resolver, TemplateRefs or
 * CaptureRefs, which matters only for object references; the vector codec passes it on to its
 * elements. A field type without a codec fails to compile, as the primary template has no
 * definition.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace hall::engine {

// Resolves references while objects are built from data: {"ref": id} names an object of the
// same template, {"ref": id, "component": "Type"} one of its components.
class TemplateRefs {
  public:
    virtual ~TemplateRefs() = default;
    // Null stands for a target that cannot be found.
    virtual Object* Resolve(const nlohmann::json& value) const = 0;
};

// Writes references while a live object is turned into data: objects inside the copied tree
// become {"ref": id}; others stay references to the same live object.
class CaptureRefs {
  public:
    virtual ~CaptureRefs() = default;
    // Must accept null, as the WeakRef codec hands over its pointer untested.
    virtual nlohmann::json Write(const Object* target) = 0;
};

// Whether a value is a reference: {"ref": n} or {"ref": n, "component": "Type"}.
bool IsTemplateRef(const nlohmann::json& value);

// How one field type travels in template data.
template <class M, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static bool Check(const nlohmann::json& v) { return v.is_boolean(); }
    static bool Read(const nlohmann::json& v, const TemplateRefs&) { return v.get<bool>(); }
    static nlohmann::json Write(bool v, CaptureRefs&) { return v; }
};

// bool counts as integral in C++, so it is excluded here and keeps its own codec, which accepts
// true and false but not 0 and 1.
template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
    // Tests how the number is written: 3 passes, 3.0 does not.
    static bool Check(const nlohmann::json& v) { return v.is_number_integer(); }
    static M Read(const nlohmann::json& v, const TemplateRefs&) { return v.get<M>(); }
    static nlohmann::json Write(M v, CaptureRefs&) { return v; }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_floating_point_v<M>>> {
    static bool Check(const nlohmann::json& v) { return v.is_number(); }
    static M Read(const nlohmann::json& v, const TemplateRefs&) { return v.get<M>(); }
    static nlohmann::json Write(M v, CaptureRefs&) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static bool Check(const nlohmann::json& v) { return v.is_string(); }
    static std::string Read(const nlohmann::json& v, const TemplateRefs&) { return v.get<std::string>(); }
    static nlohmann::json Write(const std::string& v, CaptureRefs&) { return v; }
};

namespace detail {
// Both bounds are inclusive. The element test matters because the readers index and convert
// without looking again.
inline bool NumberArray(const nlohmann::json& v, size_t minSize, size_t maxSize) {
    if (!v.is_array() || v.size() < minSize || v.size() > maxSize) return false;
    for (const auto& e : v)
        if (!e.is_number()) return false;
    return true;
}
}  // namespace detail

template <>
struct FieldCodec<Vector2> {
    static bool Check(const nlohmann::json& v) { return detail::NumberArray(v, 2, 2); }
    static Vector2 Read(const nlohmann::json& v, const TemplateRefs&) {
        return {v[0].get<float>(), v[1].get<float>()};
    }
    static nlohmann::json Write(Vector2 v, CaptureRefs&) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<Vector3> {
    static bool Check(const nlohmann::json& v) { return detail::NumberArray(v, 3, 3); }
    static Vector3 Read(const nlohmann::json& v, const TemplateRefs&) {
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }
    static nlohmann::json Write(Vector3 v, CaptureRefs&) { return {v.x, v.y, v.z}; }
};

template <>
struct FieldCodec<Color> {
    static bool Check(const nlohmann::json& v) { return detail::NumberArray(v, 3, 4); }
    static Color Read(const nlohmann::json& v, const TemplateRefs&) {
        // Alpha is optional: [1, 0.5, 0] reads with alpha 1, while a written colour has all four
        // numbers.
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                v.size() > 3 ? v[3].get<float>() : 1.0f};
    }
    static nlohmann::json Write(Color v, CaptureRefs&) { return {v.r, v.g, v.b, v.a}; }
};

// A reference to a scene object or component: null, or a template reference.
template <class T>
struct FieldCodec<WeakRef<T>> {
    static bool Check(const nlohmann::json& v) { return v.is_null() || IsTemplateRef(v); }
    static WeakRef<T> Read(const nlohmann::json& v, const TemplateRefs& refs) {
        // Null is a valid empty reference and does not reach the resolver.
        if (v.is_null()) return {};
        Object* target = refs.Resolve(v);
        // For a field of a specific component type, a reference to a whole object asks that object
        // for the component. Component itself is left out and goes to the cast below, as do
        // targets that are components already.
        if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<T, Component>) {
            if (auto* go = dynamic_cast<GameObject*>(target)) return go->template GetComponent<T>();
        }
        return dynamic_cast<T*>(target);
    }
    static nlohmann::json Write(const WeakRef<T>& v, CaptureRefs& refs) { return refs.Write(v.Get()); }
};

template <class M>
struct FieldCodec<std::vector<M>> {
    // Applies the element codec throughout, so one bad element refuses the whole array; an empty
    // array passes.
    static bool Check(const nlohmann::json& v) {
        if (!v.is_array()) return false;
        for (const auto& e : v)
            if (!FieldCodec<M>::Check(e)) return false;
        return true;
    }
    static std::vector<M> Read(const nlohmann::json& v, const TemplateRefs& refs) {
        std::vector<M> out;
        for (const auto& e : v)
            out.push_back(FieldCodec<M>::Read(e, refs));
        return out;
    }
    static nlohmann::json Write(const std::vector<M>& v, CaptureRefs& refs) {
        // Starts as an array, since a default json value is null and an empty vector would then be
        // written as something Check refuses.
        nlohmann::json out = nlohmann::json::array();
        for (const auto& e : v)
            out.push_back(FieldCodec<M>::Write(e, refs));
        return out;
    }
};

}  // namespace hall::engine
