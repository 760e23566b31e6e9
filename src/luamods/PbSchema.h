#pragma once
// The message and enum types that pb knows, built from loaded descriptor sets. No Lua here.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "luamods/DescriptorSet.h"

namespace hall::luamods {

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

struct PbType;

struct PbField {
    std::string name;
    std::string typeName;  // ".pkg.Type" for message and enum fields
    std::string defaultText;
    PbType* type = nullptr;
    int32_t number = 0;
    int kind = 0;
    int oneof = -1;
    bool repeated = false;
    bool packed = false;
    bool hasDefault = false;

    bool IsMap() const;
};

struct PbType {
    std::string name;  // ".pkg.Outer.Inner"
    std::string basename;
    bool isEnum = false;
    bool isMap = false;
    bool proto3 = false;
    bool defined = false;  // false for a type only referenced so far, or cleared
    bool dead = false;
    size_t order = 0;             // position in the schema's creation order
    std::vector<PbField> fields;  // ascending field number
    std::vector<std::string> oneofs;
    std::vector<std::pair<std::string, int32_t>> values;  // enum values in declaration order

    const PbField* FieldByName(std::string_view n) const;
    const PbField* FieldByNumber(int32_t number) const;
    const std::pair<std::string, int32_t>* ValueByName(std::string_view n) const;
    const std::string* NameOfValue(int64_t v) const;
    void Reindex();
    void Clear();
    const char* Kind() const { return isEnum ? "enum" : isMap ? "map" : "message"; }

  private:
    StringMap<uint32_t> byName_;
    std::vector<int32_t> byNumber_;  // dense index when numbers are small, else empty
    StringMap<int32_t> valueByName_;
    std::unordered_map<int64_t, uint32_t> nameByValue_;
};

class PbSchema {
  public:
    // Accepts "pkg.Type" and ".pkg.Type".
    PbType* Find(std::string_view name) const;
    void Load(const std::vector<FileDesc>& files);
    void ClearAll() {
        types_.clear();
        order_.clear();
    }
    void ClearType(PbType* t) { t->Clear(); }
    bool RemoveField(PbType* t, std::string_view name, int32_t number);
    const std::vector<PbType*>& Types() const { return order_; }

  private:
    PbType* Get(const std::string& fullName);
    void LoadMessage(const MessageDesc& m, const std::string& scope, bool proto3);
    void LoadEnum(const EnumDesc& e, const std::string& scope);
    void AddField(PbType* t, const FieldDesc& f, bool proto3);

    StringMap<std::unique_ptr<PbType>> types_;
    std::vector<PbType*> order_;  // creation order: a deterministic pb.types walk
};

}  // namespace hall::luamods
