/*
 * Parses a serialized descriptor set by recursive descent over tags and values, and maps field
 * kinds to names and wire types. ParseDescriptorSet starts a Reader on the whole input; ForEach
 * loops over the tags of one record and gives each to a callback, which must consume the value by
 * reading or skipping it. WithSub opens a nested record as its own bounded Reader. A failure sets
 * the shared error offset and travels up as false, ending the parse.
 */
#include "luamods/DescriptorSet.h"

#include <cstring>

#include "luamods/Wire.h"

namespace hall::luamods {

namespace {

// Indexed by FieldKind, so the order must follow the enum; slot 0 is null because kinds start at
// 1.
const char* const kKindNames[] = {nullptr,   "double",   "float",    "int64",  "uint64",  "int32", "fixed64",
                                  "fixed32", "bool",     "string",   "group",  "message", "bytes", "uint32",
                                  "enum",    "sfixed32", "sfixed64", "sint32", "sint64"};

// One length-delimited record being read; pos is relative to the start of the whole set.
struct Reader {
    const char* base;
    const char* p;
    const char* end;
    size_t* errorPos;

    bool Fail(const char* at) {
        *errorPos = static_cast<size_t>(at - base);
        return false;
    }
};

// Reads the next tag; done is set at the clean end of the record.
bool NextTag(Reader& r, uint32_t& number, int& wt, bool& done) {
    done = r.p >= r.end;
    if (done) return true;
    const char* at = r.p;
    uint64_t tag;
    // A tag of 0x0A gives field 1 with wire type 2. Field 0 and numbers above 2^29 - 1 are
    // refused, with the error at the tag's first byte.
    if (!wire::GetVarint(r.p, r.end, tag) || (tag >> 3) == 0 || (tag >> 3) > 0x1FFFFFFF) return r.Fail(at);
    number = static_cast<uint32_t>(tag >> 3);
    wt = static_cast<int>(tag & 7);
    return true;
}

bool ReadBytes(Reader& r, int wt, const char*& data, size_t& len) {
    const char* at = r.p;
    uint64_t n;
    if (wt != wire::kBytes || !wire::GetVarint(r.p, r.end, n)) return r.Fail(at);
    // Compared as 64 bits before narrowing to size_t, so a huge length cannot wrap; it also keeps
    // r.p from passing end.
    if (n > static_cast<uint64_t>(r.end - r.p)) return r.Fail(at);
    data = r.p;
    len = static_cast<size_t>(n);
    r.p += n;
    return true;
}

bool ReadString(Reader& r, int wt, std::string& out) {
    const char* d;
    size_t n;
    if (!ReadBytes(r, wt, d, n)) return false;
    out.assign(d, n);
    return true;
}

bool ReadInt(Reader& r, int wt, int64_t& out) {
    const char* at = r.p;
    uint64_t v;
    if (wt != wire::kVarint || !wire::GetVarint(r.p, r.end, v)) return r.Fail(at);
    // Negative numbers arrive as 64-bit two's complement: a value with all 64 bits set becomes -1
    // here.
    out = static_cast<int64_t>(v);
    return true;
}

bool Skip(Reader& r, int wt) {
    const char* at = r.p;
    if (!wire::SkipValue(r.p, r.end, wt)) return r.Fail(at);
    return true;
}

// base and errorPos are passed on unchanged, so a failure deep inside still reports its offset in
// the whole set, while end keeps reads within this record.
Reader Sub(const Reader& r, const char* d, size_t n) {
    return Reader{r.base, d, d + n, r.errorPos};
}

// If fn left the value of its tag unread, the next tag would be taken from the middle of that
// value. Fields may come in any order, and a repeated scalar overwrites the earlier one.
template <class Fn>
bool ForEach(Reader& r, Fn&& fn) {
    for (;;) {
        uint32_t number;
        int wt;
        bool done;
        if (!NextTag(r, number, wt, done)) return false;
        if (done) return true;
        if (!fn(number, wt)) return false;
    }
}

// r is moved past the whole nested record before fn runs, so the outer loop resumes at the next
// tag however far fn reads in the sub-reader.
template <class Fn>
bool WithSub(Reader& r, int wt, Fn&& fn) {
    const char* d;
    size_t n;
    if (!ReadBytes(r, wt, d, n)) return false;
    Reader sub = Sub(r, d, n);
    return fn(sub);
}

bool ParseEnum(Reader& r, EnumDesc& e) {
    return ForEach(r, [&](uint32_t no, int wt) {
        if (no == 1) return ReadString(r, wt, e.name);
        if (no != 2) return Skip(r, wt);
        return WithSub(r, wt, [&](Reader& v) {
            // The number stays 0 when the record gives none; the pair is stored only once its
            // record has parsed whole.
            std::pair<std::string, int32_t> value{std::string(), 0};
            bool ok = ForEach(v, [&](uint32_t vno, int vwt) {
                int64_t n;
                if (vno == 1) return ReadString(v, vwt, value.first);
                if (vno != 2) return Skip(v, vwt);
                if (!ReadInt(v, vwt, n)) return false;
                value.second = static_cast<int32_t>(n);
                return true;
            });
            if (ok) e.values.push_back(std::move(value));
            return ok;
        });
    });
}

bool ParseFieldOptions(Reader& r, FieldDesc& f) {
    return ForEach(r, [&](uint32_t no, int wt) {
        int64_t v;
        if (no != 2) return Skip(r, wt);
        if (!ReadInt(r, wt, v)) return false;
        // hasPacked tells an explicit false from an option that was not given.
        f.hasPacked = true;
        f.packed = v != 0;
        return true;
    });
}

bool ParseField(Reader& r, FieldDesc& f) {
    return ForEach(r, [&](uint32_t no, int wt) {
        int64_t v;
        switch (no) {
            case 1:
                return ReadString(r, wt, f.name);
            case 2:
                return ReadString(r, wt, f.extendee);
            case 3:
                if (!ReadInt(r, wt, v)) return false;
                f.number = static_cast<int32_t>(v);
                return true;
            case 4:
                if (!ReadInt(r, wt, v)) return false;
                f.label = static_cast<int>(v);
                return true;
            case 5:
                if (!ReadInt(r, wt, v)) return false;
                // Unknown types become 0, which FieldKindName answers with null and IsPackable
                // with false: 11 stays 11, 19 becomes 0.
                f.type = (v >= 1 && v <= 18) ? static_cast<int>(v) : 0;
                return true;
            case 6:
                return ReadString(r, wt, f.typeName);
            case 7:
                // Kept apart from the text, since an empty string can be a given default.
                f.hasDefault = true;
                return ReadString(r, wt, f.defaultValue);
            case 8:
                return WithSub(r, wt, [&](Reader& o) { return ParseFieldOptions(o, f); });
            case 9:
                if (!ReadInt(r, wt, v)) return false;
                // Indices start at 0, so the initial -1 means the field is in no oneof.
                f.oneofIndex = static_cast<int>(v);
                return true;
            default:
                return Skip(r, wt);
        }
    });
}

bool ParseMessage(Reader& r, MessageDesc& m, int depth) {
    // Top-level messages have depth 1, so 64 levels pass and the 65th fails, which bounds the
    // recursion.
    if (depth > kMaxDescriptorDepth) return r.Fail(r.p);
    return ForEach(r, [&](uint32_t no, int wt) {
        switch (no) {
            case 1:
                return ReadString(r, wt, m.name);
            case 2:
            case 6: {
                auto& list = no == 2 ? m.fields : m.extensions;
                // The entry is added before it is parsed, so a failed parse leaves it partly
                // filled. The back() reference holds because parsing the nested record does not
                // grow this list.
                list.emplace_back();
                return WithSub(r, wt, [&](Reader& s) { return ParseField(s, list.back()); });
            }
            case 3:
                m.nested.emplace_back();
                return WithSub(r, wt, [&](Reader& s) { return ParseMessage(s, m.nested.back(), depth + 1); });
            case 4:
                m.enums.emplace_back();
                return WithSub(r, wt, [&](Reader& s) { return ParseEnum(s, m.enums.back()); });
            // Message options; of these only field 7, the map entry flag, is kept.
            case 7:
                return WithSub(r, wt, [&](Reader& o) {
                    return ForEach(o, [&](uint32_t ono, int owt) {
                        int64_t v;
                        if (ono != 7) return Skip(o, owt);
                        if (!ReadInt(o, owt, v)) return false;
                        m.mapEntry = v != 0;
                        return true;
                    });
                });
            case 8:
                // Added even when the record has no name, so positions keep matching the fields'
                // oneofIndex.
                m.oneofs.emplace_back();
                return WithSub(r, wt, [&](Reader& o) {
                    return ForEach(o, [&](uint32_t ono, int owt) {
                        return ono == 1 ? ReadString(o, owt, m.oneofs.back()) : Skip(o, owt);
                    });
                });
            default:
                return Skip(r, wt);
        }
    });
}

bool ParseFile(Reader& r, FileDesc& f) {
    return ForEach(r, [&](uint32_t no, int wt) {
        switch (no) {
            case 1:
                return ReadString(r, wt, f.name);
            case 2:
                return ReadString(r, wt, f.package);
            case 3:
                f.dependencies.emplace_back();
                return ReadString(r, wt, f.dependencies.back());
            case 4:
                f.messages.emplace_back();
                return WithSub(r, wt, [&](Reader& s) { return ParseMessage(s, f.messages.back(), 1); });
            case 5:
                f.enums.emplace_back();
                return WithSub(r, wt, [&](Reader& s) { return ParseEnum(s, f.enums.back()); });
            case 7:
                // File-level extensions are parsed as ordinary fields; extendee names the message
                // they extend.
                f.extensions.emplace_back();
                return WithSub(r, wt, [&](Reader& s) { return ParseField(s, f.extensions.back()); });
            case 12:
                return ReadString(r, wt, f.syntax);
            default:
                return Skip(r, wt);
        }
    });
}

}  // namespace

const char* FieldKindName(int kind) {
    return (kind >= 1 && kind <= 18) ? kKindNames[kind] : nullptr;
}

int FieldKindFromName(const char* name, size_t len) {
    // Starts at 1 because slot 0 is null and strlen cannot take it. Lengths are compared first, so
    // name needs no terminator and "int" does not match "int32".
    for (int k = 1; k <= 18; ++k) {
        if (std::strlen(kKindNames[k]) == len && std::memcmp(kKindNames[k], name, len) == 0) return k;
    }
    return 0;
}

int NativeWireType(int kind) {
    switch (kind) {
        case kDouble:
        case kFixed64:
        case kSfixed64:
            return wire::k64Bit;
        case kFloat:
        case kFixed32:
        case kSfixed32:
            return wire::k32Bit;
        case kString:
        case kBytes:
        case kMessage:
            return wire::kBytes;
        case kGroup:
            return wire::kGStart;
        // Covers the integer, bool and enum kinds that travel as varints, and also 0 or an unknown
        // kind.
        default:
            return wire::kVarint;
    }
}

bool IsPackable(int kind) {
    // Packed lists hold bare numbers back to back, so length-delimited kinds and groups are out.
    return kind != kString && kind != kBytes && kind != kMessage && kind != kGroup && kind != 0;
}

// files is appended to and not cleared, and on failure it keeps what was read up to that point.
bool ParseDescriptorSet(const char* data, size_t size, std::vector<FileDesc>& files, size_t& errorPos) {
    errorPos = size;
    Reader r{data, data, data + size, &errorPos};
    bool ok = ForEach(r, [&](uint32_t no, int wt) {
        if (no != 1) return Skip(r, wt);
        files.emplace_back();
        return WithSub(r, wt, [&](Reader& s) { return ParseFile(s, files.back()); });
    });
    if (ok) errorPos = size;
    return ok;
}

}  // namespace hall::luamods
