#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hall::engine {

// An object's identity: a slot in the object table and the slot's generation. A stale id
// (its object destroyed, the slot reused) never resolves to the new occupant.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsNull() const { return generation == 0; }
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

// Base of everything the engine can destroy and hand out weak handles for: scene objects,
// components, assets.
class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return m_id; }
    const std::string& GetName() const { return m_name; }
    virtual void SetName(std::string name) { m_name = std::move(name); }
    virtual const char* TypeName() const { return "Object"; }
    // Destroying an object that is neither a scene object nor a component (an asset) asks
    // its owner to let go of it.
    virtual void ReleaseAsset() {}

    // Resolves an id to its live object, or nullptr.
    static Object* Resolve(ObjectId id);
    static bool IsAlive(ObjectId id) { return Resolve(id) != nullptr; }

  protected:
    std::string m_name;

  private:
    ObjectId m_id;
};

// A weak handle: knows when its object is gone.
template <class T>
class WeakRef {
  public:
    WeakRef() = default;
    WeakRef(const T* object) : m_id(object ? object->Id() : ObjectId{}) {}  // NOLINT: implicit by design
    T* Get() const { return static_cast<T*>(Object::Resolve(m_id)); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return m_id.IsNull(); }
    ObjectId Id() const { return m_id; }
    void Reset() { m_id = {}; }
    friend bool operator==(const WeakRef& a, const WeakRef& b) { return a.m_id == b.m_id; }

  private:
    ObjectId m_id;
};

}  // namespace hall::engine
