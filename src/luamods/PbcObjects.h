#pragma once
// The reader (rmessage), writer (wmessage) and pattern objects of protobuf.c. No Lua here:
// the module validates arguments first and calls these with plain values.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "luamods/PbcEnv.h"

namespace hall::luamods {

constexpr int kPbcMaxDepth = 100;

// One decoded value; which member is meaningful follows from the field's kind.
struct PbcValue {
    uint64_t u = 0;  // varint and fixed values (raw bits for fixed64 too)
    double r = 0;
    std::string_view s;  // into the reader's copy of the input
    PbcRMessage* message = nullptr;
};

class PbcRMessage {
  public:
    PbcRMessage(PbcEnv* env, const PbcMessage* type);
    ~PbcRMessage();

    // Takes a copy of the data unless borrow is set (then the caller keeps it alive);
    // false when it is malformed.
    bool Parse(const char* data, size_t size, bool borrow = false);
    const PbcMessage* Type() const { return type_; }
    PbcEnv* Env() const { return env_; }
    const std::vector<PbcValue>* Values(const PbcField* f) const;
    // The nested reader at index, or an empty one standing for an absent message.
    PbcRMessage* Child(const PbcField* f, size_t index);

  private:
    bool ParseInto(const char* p, const char* e, int depth);

    PbcEnv* env_;
    const PbcMessage* type_;
    std::shared_ptr<std::string> data_;
    std::unordered_map<const PbcField*, std::vector<PbcValue>> values_;
    std::vector<std::unique_ptr<PbcRMessage>> children_;
    std::unordered_map<const PbcField*, PbcRMessage*> empty_;  // one stand-in per absent field
};

// Reads one value of field f (in its own wire type) from p; false when malformed. Strings and
// message bytes point into the input.
bool PbcReadValue(const PbcField* f, const char*& p, const char* e, PbcValue& v);
// The value as the integer it stands for (sign, zigzag and width applied).
int64_t PbcIntegerOf(const PbcField* f, const PbcValue& v);

class PbcWMessage {
  public:
    PbcWMessage(PbcEnv* env, const PbcMessage* type);
    ~PbcWMessage();

    const PbcMessage* Type() const { return type_; }
    PbcEnv* Env() const { return env_; }
    // Each setter appends one value of field f; false (with a reason) when it does not fit.
    void SetVarint(const PbcField* f, int64_t v);
    void SetReal(const PbcField* f, double v);
    bool SetString(const PbcField* f, std::string_view s);  // false: unknown enum name
    void SetFixed32(const PbcField* f, uint32_t v);
    void SetFixed64(const PbcField* f, uint64_t v);
    void SetRawMessage(const PbcField* f, std::string_view bytes);
    PbcWMessage* AddChild(const PbcField* f);
    // The serialized message, valid until the next change or deletion.
    const std::string& Serialize();

  private:
    void Put(const PbcField* f, const char* bytes, size_t n, bool varintValue);
    std::string& PackedOf(const PbcField* f);

    PbcEnv* env_;
    const PbcMessage* type_;
    std::string scalars_;  // unpacked scalar and string records, in call order
    std::vector<std::pair<const PbcField*, std::string>> packed_;
    std::vector<std::pair<const PbcField*, std::unique_ptr<PbcWMessage>>> children_;
    std::string out_;
};

struct PbcPatternField {
    const PbcField* field;
    char format;  // the C-side letter after '%': d F s D a
};

struct PbcPattern {
    PbcEnv* env;
    const PbcMessage* type;
    std::vector<PbcPatternField> fields;
};

void PbcDeleteReader(PbcRMessage* r);
void PbcDeleteWriter(PbcWMessage* w);
void PbcDeletePattern(PbcPattern* p);

}  // namespace hall::luamods
