#pragma once

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/assets/ObjectTreeData.h"

namespace hall::engine {

// An object template: one root object with its descendants, components and fields, kept as
// data; Instantiate (ObjectBuilder.h) makes scene objects from it. Its name is its root's.
class ObjectTemplate : public Asset {
  public:
    explicit ObjectTemplate(std::shared_ptr<const ObjectTreeData> data) : m_data(std::move(data)) {
        m_name = m_data->objects.front().name;
    }
    const char* TypeName() const override { return "GameObject"; }
    AssetType assetType() const override { return AssetType::GameObject; }
    const ObjectTreeData& data() const { return *m_data; }
    std::shared_ptr<const ObjectTreeData> shared() const { return m_data; }

  private:
    std::shared_ptr<const ObjectTreeData> m_data;
};

}  // namespace hall::engine
