#pragma once
// Reads a serialized google.protobuf.FileDescriptorSet (what protoc --descriptor_set_out
// writes) into plain values. Only the parts that pb and protobuf.c use are kept.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace hall::luamods {

// Field types as numbered in descriptor.proto.
enum FieldKind : int {
    kDouble = 1,
    kFloat,
    kInt64,
    kUint64,
    kInt32,
    kFixed64,
    kFixed32,
    kBool,
    kString,
    kGroup,
    kMessage,
    kBytes,
    kUint32,
    kEnum,
    kSfixed32,
    kSfixed64,
    kSint32,
    kSint64,
};

const char* FieldKindName(int kind);                  // "int32", ...; null when unknown
int FieldKindFromName(const char* name, size_t len);  // 0 when unknown
int NativeWireType(int kind);
bool IsPackable(int kind);

struct FieldDesc {
    std::string name;
    std::string extendee;
    std::string typeName;
    std::string defaultValue;
    int32_t number = 0;
    int label = 1;  // 1 optional, 2 required, 3 repeated
    int type = 0;
    int oneofIndex = -1;
    bool hasDefault = false;
    bool hasPacked = false;
    bool packed = false;
};

struct EnumDesc {
    std::string name;
    std::vector<std::pair<std::string, int32_t>> values;
};

struct MessageDesc {
    std::string name;
    std::vector<FieldDesc> fields;
    std::vector<FieldDesc> extensions;
    std::vector<MessageDesc> nested;
    std::vector<EnumDesc> enums;
    std::vector<std::string> oneofs;
    bool mapEntry = false;
};

struct FileDesc {
    std::string name;
    std::string package;
    std::string syntax;
    std::vector<std::string> dependencies;
    std::vector<MessageDesc> messages;
    std::vector<EnumDesc> enums;
    std::vector<FieldDesc> extensions;
};

// Messages nest no deeper than this in a descriptor we accept.
constexpr int kMaxDescriptorDepth = 64;

// Returns false on malformed input; errorPos is then the 0-based offset of the failing read.
bool ParseDescriptorSet(const char* data, size_t size, std::vector<FileDesc>& files, size_t& errorPos);

}  // namespace hall::luamods
