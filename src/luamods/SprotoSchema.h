#pragma once
// A loaded sproto schema (the binary that the schema parser produces). No Lua here.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hall::luamods {

enum SprotoKind : int { kSpInteger = 0, kSpBoolean = 1, kSpString = 2, kSpDouble = 3, kSpStruct = 4 };

struct SprotoType;

struct SprotoField {
    std::string name;
    int tag = -1;
    int kind = kSpInteger;
    int decimal = 0;      // integer(p): p digits; the wire carries round(v * 10^p)
    double scale = 1;     // 10^decimal
    bool binary = false;  // string declared as binary
    bool array = false;
    bool map = false;
    int key = -1;  // tag of the main-index field of the element type, or -1
    int typeIndex = -1;
    const SprotoType* type = nullptr;
    const SprotoField* keyField = nullptr;
};

struct SprotoType {
    std::string name;
    std::vector<SprotoField> fields;  // ascending tags
    int maxEntries = 0;               // header entries needed at most (fields + gaps)
    int baseTag = -1;                 // tags are baseTag.. contiguous when >= 0

    const SprotoField* FieldByTag(int tag) const;
};

struct SprotoProtocol {
    std::string name;
    int tag = -1;
    const SprotoType* request = nullptr;
    const SprotoType* response = nullptr;
    bool confirm = false;  // "response nil": an empty reply is expected
};

struct Sproto {
    std::vector<SprotoType> types;
    std::vector<SprotoProtocol> protocols;  // ascending tags

    const SprotoType* TypeByName(const char* name) const;
    const SprotoProtocol* ProtocolByName(const char* name) const;
    const SprotoProtocol* ProtocolByTag(int tag) const;
};

// Builds a schema from its binary form; null when the binary is malformed or inconsistent.
Sproto* LoadSproto(const char* data, size_t size);

// Reads a sproto struct: calls fn(tag, isInline, value, item, itemSize) for each present field.
// Returns the bytes consumed, or -1 when the struct is malformed or fn returned false.
template <class Fn>
long ForEachSprotoField(const uint8_t* p, size_t size, Fn&& fn) {
    if (size < 2) return -1;
    size_t fn_count = p[0] | (p[1] << 8);
    size_t header = 2 + fn_count * 2;
    if (header > size) return -1;
    const uint8_t* data = p + header;
    const uint8_t* end = p + size;
    long tag = -1;
    for (size_t i = 0; i < fn_count; ++i) {
        unsigned v = p[2 + 2 * i] | (p[3 + 2 * i] << 8);
        if (v & 1) {
            tag += (v + 1) / 2;
            continue;
        }
        ++tag;
        if (v != 0) {
            if (!fn(static_cast<int>(tag), true, static_cast<uint32_t>(v / 2 - 1), nullptr, 0u)) return -1;
            continue;
        }
        if (end - data < 4) return -1;
        uint32_t sz = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<uint32_t>(data[3]) << 24);
        if (sz > static_cast<size_t>(end - data - 4)) return -1;
        if (!fn(static_cast<int>(tag), false, 0u, data + 4, sz)) return -1;
        data += 4 + sz;
    }
    return static_cast<long>(data - p);
}

}  // namespace hall::luamods
