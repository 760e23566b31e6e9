#include "engine/Object.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "engine/LayoutGeneration.h"

namespace hall::engine {

namespace {

// Objects are created and destroyed on the main thread, but handles are resolved on every
// frame of every subsystem and may be resolved on any thread that holds one (it then only
// learns whether the object is alive). Creation and destruction take a lock; resolving takes
// none: slots live in chunks that never move, and a reader checks the slot's generation
// before and after reading its object, so it never returns an object of another generation.
struct ObjectTable {
    struct Slot {
        std::atomic<Object*> object{nullptr};
        std::atomic<uint32_t> generation{0};
    };
    static constexpr uint32_t kChunkBits = 12;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;
    static constexpr uint32_t kMaxChunks = 1u << 16;  // 268 million slots

    std::mutex writeLock;  // guards size, freeSlots and chunk creation
    uint32_t size = 1;     // slot 0 is never used
    std::vector<uint32_t> freeSlots;
    std::array<std::atomic<Slot*>, kMaxChunks> chunks{};

    Slot* Find(uint32_t index) const {
        uint32_t chunk = index >> kChunkBits;
        if (chunk >= kMaxChunks) return nullptr;
        Slot* slots = chunks[chunk].load(std::memory_order_acquire);
        return slots ? &slots[index & (kChunkSize - 1)] : nullptr;
    }
    // Under writeLock.
    Slot& Grow(uint32_t index) {
        uint32_t chunk = index >> kChunkBits;
        if (chunk >= kMaxChunks) throw std::length_error("too many engine objects");
        Slot* slots = chunks[chunk].load(std::memory_order_relaxed);
        if (!slots) {
            slots = new Slot[kChunkSize];  // never freed: readers may hold a pointer into it
            chunks[chunk].store(slots, std::memory_order_release);
        }
        return slots[index & (kChunkSize - 1)];
    }
};

ObjectTable& Table() {
    static ObjectTable* table = new ObjectTable();  // outlives every static object
    return *table;
}

}  // namespace

Object::Object() {
    ObjectTable& table = Table();
    std::lock_guard<std::mutex> lock(table.writeLock);
    uint32_t index;
    if (!table.freeSlots.empty()) {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        index = table.size;
        table.Grow(index);
        ++table.size;
    }
    ObjectTable::Slot& slot = *table.Find(index);
    uint32_t generation = slot.generation.load(std::memory_order_relaxed) + 1;
    if (generation == 0) generation = 1;
    // The new generation is visible before the new object: a reader holding the slot's old
    // id that sees the new object also sees the new generation on its second look.
    slot.generation.store(generation, std::memory_order_release);
    slot.object.store(this, std::memory_order_release);
    m_id = {index, generation};
    LayoutGeneration::Bump();
}

Object::~Object() {
    ObjectTable& table = Table();
    std::lock_guard<std::mutex> lock(table.writeLock);
    table.Find(m_id.index)->object.store(nullptr, std::memory_order_release);
    table.freeSlots.push_back(m_id.index);
    LayoutGeneration::Bump();
}

Object* Object::Resolve(ObjectId id) {
    if (id.IsNull()) return nullptr;
    const ObjectTable::Slot* slot = Table().Find(id.index);
    if (!slot) return nullptr;
    if (slot->generation.load(std::memory_order_acquire) != id.generation) return nullptr;
    Object* object = slot->object.load(std::memory_order_acquire);
    // A slot reused while it was read belongs to another generation now.
    if (slot->generation.load(std::memory_order_acquire) != id.generation) return nullptr;
    return object;
}

}  // namespace hall::engine
