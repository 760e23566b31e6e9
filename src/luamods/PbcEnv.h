#pragma once
// The type registry behind protobuf.c: messages and enums registered from descriptor sets,
// and the objects (readers, writers, patterns) that scripts hold as light userdata.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "luamods/DescriptorSet.h"
#include "luamods/PbSchema.h"

namespace hall::luamods {

// The codes the Lua wrapper dispatches on; +128 for repeated fields.
enum PbcCode : int {
    kPbcNone = 0,
    kPbcInt = 1,
    kPbcReal = 2,
    kPbcBool = 3,
    kPbcEnum = 4,
    kPbcString = 5,
    kPbcMessage = 6,
    kPbcFixed64 = 7,
    kPbcFixed32 = 8,
    kPbcBytes = 9,
    kPbcInt64 = 10,
    kPbcUint = 11,
    kPbcRepeated = 128,
};

struct PbcEnum {
    std::string name;
    std::vector<std::pair<std::string, int32_t>> values;
    StringMap<int32_t> byName;
    std::unordered_map<int32_t, std::string> byId;
};

struct PbcMessage;

struct PbcField {
    std::string name;
    std::string typeName;  // no leading dot
    int32_t id = 0;
    int kind = 0;   // descriptor field type
    int label = 1;  // 1 optional, 2 required, 3 repeated
    bool packed = false;
    const PbcMessage* message = nullptr;
    const PbcEnum* enumType = nullptr;
    // The default, already converted: integers (and enum ids) in i, floats in r, text in s.
    int64_t defInt = 0;
    double defReal = 0;
    std::string defString;

    int Code() const;
    bool Repeated() const { return label == 3; }
};

struct PbcMessage {
    std::string name;
    std::vector<PbcField> fields;  // ascending id
    StringMap<uint32_t> byName;

    const PbcField* FieldByName(std::string_view n) const;
    const PbcField* FieldById(int32_t id) const;
};

class PbcRMessage;
class PbcWMessage;
struct PbcPattern;

// The descriptor.proto schema (package google.protobuf) that every environment starts with.
FileDesc PbcDescriptorFile();

class PbcEnv {
  public:
    PbcEnv();
    ~PbcEnv();

    // False with lastError set on failure.
    bool Register(const char* data, size_t size);
    const PbcMessage* Message(std::string_view name) const;
    const PbcEnum* Enum(std::string_view name) const;

    std::string lastError;
    // _decode calls back into Lua, which may release the environment: it is then only
    // marked and deleted once the last decode using it has returned.
    int busy = 0;
    bool doomed = false;
    // Objects released with the environment (attached through _gc/_add_*).
    std::unordered_set<PbcRMessage*> readers;
    std::unordered_set<PbcWMessage*> writers;
    std::unordered_set<PbcPattern*> patterns;

  private:
    bool RegisterFile(const FileDesc& f);
    void AddMessage(const MessageDesc& m, const std::string& scope, std::vector<PbcMessage*>& added,
                    std::vector<const MessageDesc*>& descs);
    void AddEnum(const EnumDesc& e, const std::string& scope);

    std::unordered_set<std::string> files_;
    StringMap<std::unique_ptr<PbcMessage>> messages_;
    StringMap<std::unique_ptr<PbcEnum>> enums_;
};

// Every pointer handed to Lua is recorded here, so that a stale or forged one is refused.
enum class PbcKind : uint8_t { kEnv, kReader, kWriter, kPattern };
void PbcTrack(const void* p, PbcKind kind);
void PbcUntrack(const void* p);
bool PbcIsLive(const void* p, PbcKind kind);

}  // namespace hall::luamods
