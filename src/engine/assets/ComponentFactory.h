#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/Component.h"
#include "engine/assets/FieldCodec.h"

namespace hall::engine {

// One field of a component type as templates carry it: how to check a value from data, how
// to set it on a new component and how to read it back from a live one (for copies of live
// objects).
struct ComponentField {
    std::string name;
    std::function<bool(const nlohmann::json&)> check;
    std::function<void(Component&, const nlohmann::json&, const TemplateRefs&)> read;
    std::function<nlohmann::json(const Component&, CaptureRefs&)> write;
};

struct ComponentTypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<ComponentField> fields;
    const ComponentField* FindField(const std::string& fieldName) const;
};

template <class T>
class ComponentTypeBuilder;

// The component types that templates may carry, by name and by C++ type. Each subsystem
// registers its types once at start-up (main thread); registering a name again replaces it.
class ComponentFactory {
  public:
    static ComponentFactory& Instance();

    template <class T>
    ComponentTypeBuilder<T> Register(const std::string& name);
    void Unregister(const std::string& name);

    const ComponentTypeInfo* Find(const std::string& name) const;
    const ComponentTypeInfo* Find(const std::type_info& type) const;
    const ComponentTypeInfo* Find(std::type_index type) const;

  private:
    ComponentFactory();
    ComponentTypeInfo& Add(ComponentTypeInfo info);
    std::map<std::string, std::unique_ptr<ComponentTypeInfo>> m_byName;
    std::map<std::type_index, ComponentTypeInfo*> m_byType;
};

// Adds fields to a registered type: `Field(name, &T::member)` for members of the types
// FieldCodec knows, `Property(name, &T::getter, &T::setter)` for values kept behind
// accessors, `Custom` for anything else.
template <class T>
class ComponentTypeBuilder {
  public:
    explicit ComponentTypeBuilder(ComponentTypeInfo& info) : m_info(info) {}

    template <class C, class M>
    ComponentTypeBuilder& Field(const std::string& name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        m_info.fields.push_back(
            ComponentField{name, [](const nlohmann::json& value) { return FieldCodec<M>::Check(value); },
                           [member](Component& c, const nlohmann::json& value, const TemplateRefs& refs) {
                               static_cast<T&>(c).*member = FieldCodec<M>::Read(value, refs);
                           },
                           [member](const Component& c, CaptureRefs& refs) {
                               return FieldCodec<M>::Write(static_cast<const T&>(c).*member, refs);
                           }});
        return *this;
    }
    template <class C, class M>
    ComponentTypeBuilder& Property(const std::string& name, M (C::*getter)() const, void (C::*setter)(M)) {
        static_assert(std::is_base_of_v<C, T>);
        m_info.fields.push_back(
            ComponentField{name, [](const nlohmann::json& value) { return FieldCodec<M>::Check(value); },
                           [setter](Component& c, const nlohmann::json& value, const TemplateRefs& refs) {
                               (static_cast<T&>(c).*setter)(FieldCodec<M>::Read(value, refs));
                           },
                           [getter](const Component& c, CaptureRefs& refs) {
                               return FieldCodec<M>::Write((static_cast<const T&>(c).*getter)(), refs);
                           }});
        return *this;
    }
    ComponentTypeBuilder& Custom(ComponentField field) {
        m_info.fields.push_back(std::move(field));
        return *this;
    }

  private:
    ComponentTypeInfo& m_info;
};

template <class T>
ComponentTypeBuilder<T> ComponentFactory::Register(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>);
    ComponentTypeInfo info;
    info.name = name;
    info.type = typeid(T);
    info.create = [] { return std::unique_ptr<Component>(new T()); };
    return ComponentTypeBuilder<T>(Add(std::move(info)));
}

}  // namespace hall::engine
