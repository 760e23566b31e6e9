#include "engine/Object.h"

#include <mutex>

namespace hall::engine {

namespace {

// Objects are created and destroyed on the main thread, but handles may be resolved on any
// thread that holds one (it then only learns whether the object is alive), so the table is locked.
struct ObjectTable {
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 0;
    };
    std::mutex slotsLock;             // guards slots and freeSlots
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used
    std::vector<uint32_t> freeSlots;
};

ObjectTable& Table() {
    static ObjectTable* table = new ObjectTable();  // outlives every static object
    return *table;
}

}  // namespace

Object::Object() {
    ObjectTable& table = Table();
    std::lock_guard<std::mutex> lock(table.slotsLock);
    uint32_t index;
    if (!table.freeSlots.empty()) {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(table.slots.size());
        table.slots.push_back({});
    }
    ObjectTable::Slot& slot = table.slots[index];
    slot.object = this;
    if (++slot.generation == 0) slot.generation = 1;
    m_id = {index, slot.generation};
}

Object::~Object() {
    ObjectTable& table = Table();
    std::lock_guard<std::mutex> lock(table.slotsLock);
    table.slots[m_id.index].object = nullptr;
    table.freeSlots.push_back(m_id.index);
}

Object* Object::Resolve(ObjectId id) {
    if (id.IsNull()) return nullptr;
    ObjectTable& table = Table();
    std::lock_guard<std::mutex> lock(table.slotsLock);
    if (id.index >= table.slots.size()) return nullptr;
    const ObjectTable::Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace hall::engine
