/*
 * Builds an in-memory schema from its binary description and answers lookups on it. LoadSproto
 * collects the encoded types and protocols, parses the types into RawField lists, and has Finish
 * turn type indices into pointers before the protocols are read. Those pointers aim into the
 * schema's own vectors, which must therefore keep their size once linked. Finish and LoadSproto
 * also enforce ascending tags, which the binary searches in FieldByTag and ProtocolByTag depend
 * on. A failure at any stage makes LoadSproto return null and discard the partial schema.
 */
#include "luamods/SprotoSchema.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace hall::luamods {

namespace {

// An inline value is taken as it is; otherwise the item must be 4 or 8 little-endian bytes. The
// 4-byte form is sign-extended, so FF FF FF FF reads as -1. Any other size is malformed.
bool ReadInt(bool isInline, uint32_t value, const uint8_t* item, uint32_t size, int64_t& out) {
    if (isInline) {
        out = value;
        return true;
    }
    if (size == 4) {
        out = static_cast<int32_t>(item[0] | (item[1] << 8) | (item[2] << 16) |
                                   (static_cast<uint32_t>(item[3]) << 24));
        return true;
    }
    if (size == 8) {
        uint64_t v = 0;
        for (int i = 7; i >= 0; --i)
            v = (v << 8) | item[i];
        out = static_cast<int64_t>(v);
        return true;
    }
    return false;
}

// Calls fn(item, size) for each element of an array of structs.
template <class Fn>
bool ForEachElement(const uint8_t* p, uint32_t size, Fn&& fn) {
    // Each element is a 4-byte little-endian length followed by that many bytes. An empty array
    // succeeds without calling fn.
    while (size > 0) {
        if (size < 4) return false;
        uint32_t sz = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
        // Comparing with size - 4 cannot wrap, as size is at least 4 here, and it also keeps the 4
        // + sz below from overflowing.
        if (sz > size - 4) return false;
        if (!fn(p + 4, sz)) return false;
        p += 4 + sz;
        size -= 4 + sz;
    }
    return true;
}

// A field as read, before its type index can be resolved. The meaning of extra depends on
// hasBuildin: a decimal count or binary flag for a built-in kind, otherwise an index into the
// schema's types. It is interpreted in Finish, so the order of the two entries does not matter.
struct RawField {
    SprotoField f;
    bool hasBuildin = false;
    bool hasType = false;
    int64_t extra = 0;
};

bool ParseField(const uint8_t* p, uint32_t size, RawField& rf) {
    bool hasName = false;
    long used =
        ForEachSprotoField(p, size, [&](int tag, bool inl, uint32_t v, const uint8_t* item, uint32_t sz) {
            int64_t n = 0;
            switch (tag) {
                case 0:
                    if (inl) return false;
                    rf.f.name.assign(reinterpret_cast<const char*>(item), sz);
                    hasName = true;
                    return true;
                case 1:
                    if (!ReadInt(inl, v, item, sz, n) || n < 0 || n > 3) return false;
                    rf.f.kind = static_cast<int>(n);
                    rf.hasBuildin = true;
                    return true;
                case 2:
                    if (!ReadInt(inl, v, item, sz, n)) return false;
                    rf.extra = n;
                    rf.hasType = true;
                    return true;
                case 3:
                    if (!ReadInt(inl, v, item, sz, n) || n < 0 || n > 0xFFFF) return false;
                    rf.f.tag = static_cast<int>(n);
                    return true;
                case 4:
                    if (!ReadInt(inl, v, item, sz, n)) return false;
                    rf.f.array = n != 0;
                    return true;
                case 5:
                    if (!ReadInt(inl, v, item, sz, n) || n < 0 || n > 0xFFFF) return false;
                    rf.f.key = static_cast<int>(n);
                    return true;
                case 6:
                    if (!ReadInt(inl, v, item, sz, n)) return false;
                    rf.f.map = n != 0;
                    return true;
                default:
                    // Unknown tags are skipped, not rejected.
                    return true;
            }
        });
    // Requiring used to equal size rejects trailing bytes. A field needs a name, a tag that is not
    // negative, and a built-in kind or a type index.
    return used == static_cast<long>(size) && hasName && rf.f.tag >= 0 && (rf.hasBuildin || rf.hasType);
}

bool ParseType(const uint8_t* p, uint32_t size, SprotoType& t, std::vector<RawField>& raw) {
    bool hasName = false;
    long used =
        ForEachSprotoField(p, size, [&](int tag, bool inl, uint32_t, const uint8_t* item, uint32_t sz) {
            // The name and the field list cannot be inline values; inline values under other tags
            // are ignored.
            if (inl) return tag > 1;
            if (tag == 0) {
                t.name.assign(reinterpret_cast<const char*>(item), sz);
                hasName = true;
                return true;
            }
            if (tag != 1) return true;
            return ForEachElement(item, sz, [&](const uint8_t* e, uint32_t esz) {
                // The slot is appended first so ParseField can write in place; a failed parse
                // aborts the whole load, so a half-filled entry is never used.
                raw.emplace_back();
                return ParseField(e, esz, raw.back());
            });
        });
    return used == static_cast<long>(size) && hasName;
}

// Leaves req and resp at the caller's values when their entries are absent. Indices are checked
// against ntypes here, so LoadSproto can use them without another range test.
bool ParseProtocol(const uint8_t* p, uint32_t size, SprotoProtocol& pr, int64_t& req, int64_t& resp,
                   size_t ntypes) {
    bool hasName = false;
    long used =
        ForEachSprotoField(p, size, [&](int tag, bool inl, uint32_t v, const uint8_t* item, uint32_t sz) {
            int64_t n = 0;
            if (tag == 0) {
                if (inl) return false;
                pr.name.assign(reinterpret_cast<const char*>(item), sz);
                hasName = true;
                return true;
            }
            if (tag > 4) return true;
            if (!ReadInt(inl, v, item, sz, n)) return false;
            if (tag == 1) {
                if (n < 0 || n > 0x7FFFFFFF) return false;
                pr.tag = static_cast<int>(n);
            } else if (tag == 2 || tag == 3) {
                if (n < 0 || static_cast<uint64_t>(n) >= ntypes) return false;
                (tag == 2 ? req : resp) = n;
            } else {
                pr.confirm = n != 0;
            }
            return true;
        });
    return used == static_cast<long>(size) && hasName && pr.tag >= 0;
}

bool Finish(Sproto& sp, std::vector<std::vector<RawField>>& raws) {
    for (size_t i = 0; i < sp.types.size(); ++i) {
        SprotoType& t = sp.types[i];
        int last = -1;
        for (RawField& rf : raws[i]) {
            SprotoField f = rf.f;
            // Tags must rise strictly, so duplicates fail here, and at most 0x7FFF tags may be
            // skipped between neighbours.
            if (f.tag <= last || f.tag - last - 1 > 0x7FFF) return false;
            // A gap costs one additional entry however wide it is: tags 0, 1 and 4 add 4 in total,
            // three fields and one gap.
            if (f.tag != last + 1) ++t.maxEntries;
            ++t.maxEntries;
            last = f.tag;
            if (rf.hasBuildin) {
                // For an integer, extra is the number of decimals, at most 18; 2 gives a scale of
                // 100. Zero or a negative value leaves it a plain integer.
                if (f.kind == kSpInteger && rf.extra > 0) {
                    if (rf.extra > 18) return false;
                    f.decimal = static_cast<int>(rf.extra);
                    f.scale = std::pow(10.0, f.decimal);
                } else if (f.kind == kSpString) {
                    f.binary = rf.extra == 1;
                }
            } else {
                if (rf.extra < 0 || static_cast<uint64_t>(rf.extra) >= sp.types.size()) return false;
                f.kind = kSpStruct;
                f.typeIndex = static_cast<int>(rf.extra);
                // Only the address is taken, so a type may refer to itself or to one that this
                // loop has not filled yet.
                f.type = &sp.types[f.typeIndex];
            }
            t.fields.push_back(std::move(f));
        }
        // As tags rise strictly, a span equal to the field count means there are no gaps. Tags 3,
        // 4, 5 give 5 - 3 + 1 = 3 and set baseTag to 3; tags 0, 1, 4 span 5 for three fields and
        // keep the binary search.
        if (!t.fields.empty() &&
            t.fields.back().tag - t.fields.front().tag + 1 == static_cast<int>(t.fields.size())) {
            t.baseTag = t.fields.front().tag;
        }
    }
    // Main-index and map arrays refer into their element type, now that all are loaded.
    for (SprotoType& t : sp.types) {
        for (SprotoField& f : t.fields) {
            // A map needs an array of structs with exactly two fields, the first neither a struct
            // nor an array. The map flag takes precedence: a key given along with it is not
            // resolved.
            if (f.map) {
                if (f.kind != kSpStruct || !f.array || f.type->fields.size() != 2) return false;
                if (f.type->fields[0].kind == kSpStruct || f.type->fields[0].array) return false;
            } else if (f.key >= 0) {
                if (f.kind != kSpStruct || !f.array) return false;
                // FieldByTag relies on the target type's fields and baseTag being complete, which
                // is why this is a second pass. The pointer stays valid because no fields are
                // added afterwards.
                f.keyField = f.type->FieldByTag(f.key);
                if (f.keyField == nullptr || f.keyField->kind == kSpStruct || f.keyField->array) return false;
            }
        }
    }
    return true;
}

}  // namespace

const SprotoField* SprotoType::FieldByTag(int tag) const {
    if (baseTag >= 0) {
        // With baseTag 3, tag 4 is element 1; a tag outside the range returns null.
        int i = tag - baseTag;
        return (i >= 0 && i < static_cast<int>(fields.size())) ? &fields[i] : nullptr;
    }
    auto it = std::lower_bound(fields.begin(), fields.end(), tag,
                               [](const SprotoField& f, int t) { return f.tag < t; });
    return (it != fields.end() && it->tag == tag) ? &*it : nullptr;
}

// A linear scan; if two types share a name, the first one wins.
const SprotoType* Sproto::TypeByName(const char* name) const {
    for (const SprotoType& t : types) {
        if (t.name == name) return &t;
    }
    return nullptr;
}

const SprotoProtocol* Sproto::ProtocolByName(const char* name) const {
    for (const SprotoProtocol& p : protocols) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

const SprotoProtocol* Sproto::ProtocolByTag(int tag) const {
    auto it = std::lower_bound(protocols.begin(), protocols.end(), tag,
                               [](const SprotoProtocol& p, int t) { return p.tag < t; });
    return (it != protocols.end() && it->tag == tag) ? &*it : nullptr;
}

// The caller owns the result. The gathered items point into data, which only has to outlive this
// call because names are copied into strings.
Sproto* LoadSproto(const char* data, size_t size) {
    const auto* p = reinterpret_cast<const uint8_t*>(data);
    // Elements are first gathered raw: a struct field refers to a type by index, possibly later.
    std::vector<std::pair<const uint8_t*, uint32_t>> typeItems, protoItems;
    long used =
        ForEachSprotoField(p, size, [&](int tag, bool inl, uint32_t, const uint8_t* item, uint32_t sz) {
            if (inl) return tag > 1;
            if (tag > 1) return true;
            auto& list = tag == 0 ? typeItems : protoItems;
            return ForEachElement(item, sz, [&](const uint8_t* e, uint32_t esz) {
                list.emplace_back(e, esz);
                return true;
            });
        });
    if (used < 0) return nullptr;
    auto sp = std::make_unique<Sproto>();
    // Sized once, before any pointer to an element is taken; growing it later would invalidate
    // field and protocol type pointers.
    sp->types.resize(typeItems.size());
    std::vector<std::vector<RawField>> raws(typeItems.size());
    for (size_t i = 0; i < typeItems.size(); ++i) {
        if (!ParseType(typeItems[i].first, typeItems[i].second, sp->types[i], raws[i])) return nullptr;
    }
    if (!Finish(*sp, raws)) return nullptr;
    for (auto& [item, sz] : protoItems) {
        SprotoProtocol pr;
        // -1 marks an absent index, since valid ones start at 0.
        int64_t req = -1, resp = -1;
        if (!ParseProtocol(item, sz, pr, req, resp, sp->types.size())) return nullptr;
        if (req >= 0) pr.request = &sp->types[req];
        if (resp >= 0) pr.response = &sp->types[resp];
        // Tags must rise strictly from one protocol to the next, so an unsorted or duplicate tag
        // fails the load.
        if (!sp->protocols.empty() && sp->protocols.back().tag >= pr.tag) return nullptr;
        sp->protocols.push_back(std::move(pr));
    }
    return sp.release();
}

}  // namespace hall::luamods
