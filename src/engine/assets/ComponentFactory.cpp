/*
 * Keeps one record per registered name and finds it by name or by C++ type. The name map owns the
 * records and the type map only points at them, so both must change together.
 */
#include "engine/assets/ComponentFactory.h"

#include "engine/assets/RectTransform.h"

namespace hall::engine {

const ComponentField* ComponentTypeInfo::FindField(const std::string& fieldName) const {
    for (const auto& field : fields)
        if (field.name == fieldName) return &field;
    return nullptr;
}

ComponentFactory& ComponentFactory::Instance() {
    static ComponentFactory* factory = new ComponentFactory();  // used until the process ends
    return *factory;
}

// Runs inside the first Instance call, so this type is present before a subsystem can register its
// own.
ComponentFactory::ComponentFactory() {
    // Rectangles travel as object data ("rect"), but a copy of a live object needs the type too.
    Register<RectTransform>("RectTransform")
        .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
        .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition)
        .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
        .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot);
}

ComponentTypeInfo& ComponentFactory::Add(ComponentTypeInfo info) {
    // Clears both maps of an earlier record of this name; replacing just the owner could leave the
    // old C++ type pointing at a freed record.
    Unregister(info.name);
    auto owned = std::make_unique<ComponentTypeInfo>(std::move(info));
    // The record sits on the heap, so this reference stays good when the pointer moves into the
    // map.
    ComponentTypeInfo& ref = *owned;
    m_byType[ref.type] = &ref;
    m_byName[ref.name] = std::move(owned);
    return ref;
}

void ComponentFactory::Unregister(const std::string& name) {
    auto it = m_byName.find(name);
    if (it == m_byName.end()) return;
    auto typeIt = m_byType.find(it->second->type);
    // The type may have been registered again under a second name: after "A" and then "B" for one
    // type, its entry points at B's record, and removing "A" must leave it.
    if (typeIt != m_byType.end() && typeIt->second == it->second.get()) m_byType.erase(typeIt);
    m_byName.erase(it);
}

const ComponentTypeInfo* ComponentFactory::Find(const std::string& name) const {
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second.get();
}

const ComponentTypeInfo* ComponentFactory::Find(const std::type_info& type) const {
    return Find(std::type_index(type));
}

const ComponentTypeInfo* ComponentFactory::Find(std::type_index type) const {
    auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second;
}

}  // namespace hall::engine
