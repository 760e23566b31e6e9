/*
 * Parses protobuf bytes into trees of readers and turns trees of writers back into bytes, steered
 * by the kind and label of each PbcField. Parsing goes tag by tag, collects the values of a known
 * field in a list under its PbcField pointer, and recurses into a child reader for a message. Text
 * in those values points into the input, which must therefore outlive them. On the way out,
 * setters encode values into tagged records or packed runs, and Serialize joins these with the
 * children. Readers and writers enter the live set when constructed and leave it when destroyed,
 * and a parent owns its nested objects.
 */
#include "luamods/PbcObjects.h"

#include "luamods/Wire.h"

namespace hall::luamods {

// Reads by the field's own wire type, so the caller must have matched the tag first. On success p
// stands just after the value.
bool PbcReadValue(const PbcField* f, const char*& p, const char* e, PbcValue& v) {
    uint32_t u32 = 0;
    uint64_t n = 0;
    switch (NativeWireType(f->kind)) {
        case wire::kVarint:
            return wire::GetVarint(p, e, v.u);
        case wire::k32Bit:
            if (!wire::GetFixed32(p, e, u32)) return false;
            v.u = u32;
            // The raw bits stay in u and the converted number goes to r; for integer kinds r is 0.
            v.r = f->kind == kFloat ? wire::BitsFloat(u32) : 0;
            return true;
        case wire::k64Bit:
            if (!wire::GetFixed64(p, e, v.u)) return false;
            v.r = f->kind == kDouble ? wire::BitsDouble(v.u) : 0;
            return true;
        case wire::kBytes:
            // Comparing the length with the bytes left, and not p + n with e, keeps a huge length
            // from overflowing the pointer.
            if (!wire::GetVarint(p, e, n) || n > static_cast<uint64_t>(e - p)) return false;
            v.s = std::string_view(p, static_cast<size_t>(n));
            p += n;
            return true;
        default:
            return false;
    }
}

// Undoes the wire encoding. An int32 of -1 arrives as 64 one bits and its low half gives -1 again;
// a sint32 with u = 3 gives -2. A uint64 of 2^63 or more comes back negative with the same bits,
// so the caller has to cast it back.
int64_t PbcIntegerOf(const PbcField* f, const PbcValue& v) {
    switch (f->kind) {
        case kInt32:
        case kEnum:
        case kSfixed32:
            return static_cast<int32_t>(v.u);
        case kSint32:
            return wire::UnZigZag32(static_cast<uint32_t>(v.u));
        case kSint64:
            return wire::UnZigZag64(v.u);
        case kUint32:
        case kFixed32:
            return static_cast<uint32_t>(v.u);
        case kBool:
            return v.u != 0;
        case kFloat:
        case kDouble:
            // Converting a double outside the int64 range is undefined in C++, so such values, and
            // NaN, become 0. Others lose their fraction: 2.9 gives 2.
            return (v.r > -9.2e18 && v.r < 9.2e18) ? static_cast<int64_t>(v.r) : 0;
        default:
            return static_cast<int64_t>(v.u);
    }
}

PbcRMessage::PbcRMessage(PbcEnv* env, const PbcMessage* type) : env_(env), type_(type) {
    PbcTrack(this, PbcKind::kReader);
}

PbcRMessage::~PbcRMessage() {
    PbcUntrack(this);
}

// Without borrow the copy in data_ is what the parsed views point into. With borrow data_ stays
// null and the caller's buffer takes that role.
bool PbcRMessage::Parse(const char* data, size_t size, bool borrow) {
    if (borrow) return ParseInto(data, data + size, 0);
    data_ = std::make_shared<std::string>(data, size);
    return ParseInto(data_->data(), data_->data() + data_->size(), 0);
}

// The top message has depth 0, so 100 levels of nesting are accepted and the next one fails, which
// bounds the recursion. A failure leaves the values read so far in the reader.
bool PbcRMessage::ParseInto(const char* p, const char* e, int depth) {
    if (depth > kPbcMaxDepth) return false;
    while (p < e) {
        uint64_t tag;
        if (!wire::GetVarint(p, e, tag)) return false;
        int wt = static_cast<int>(tag & 7);
        // A field number too large for int32 is treated as unknown and skipped, because the cast
        // could turn it into the id of some other field.
        const PbcField* f =
            (tag >> 3) <= 0x7FFFFFFF ? type_->FieldById(static_cast<int32_t>(tag >> 3)) : nullptr;
        if (f == nullptr) {
            if (!wire::SkipValue(p, e, wt)) return false;
            continue;
        }
        std::vector<PbcValue>& list = values_[f];
        int native = NativeWireType(f->kind);
        // A repeated scalar is accepted as a packed run whatever its packed flag says, and single
        // values add to the same list. Length 3 followed by the bytes 1, 2, 5 appends three
        // varints. Reading stops at the run's own end, so a value that crosses it fails.
        if (f->Repeated() && wt == wire::kBytes && native != wire::kBytes) {
            uint64_t n;
            if (!wire::GetVarint(p, e, n) || n > static_cast<uint64_t>(e - p)) return false;
            const char* end = p + n;
            while (p < end) {
                PbcValue v;
                if (!PbcReadValue(f, p, end, v)) return false;
                list.push_back(v);
            }
            continue;
        }
        // A known field with the wrong wire type rejects the whole message.
        if (wt != native) return false;
        PbcValue v;
        if (!PbcReadValue(f, p, e, v)) return false;
        if (f->kind == kMessage) {
            auto child = std::make_unique<PbcRMessage>(env_, f->message);
            // The child shares the buffer, since its bytes are a slice of the same input and its
            // views point there too.
            child->data_ = data_;
            if (!child->ParseInto(v.s.data(), v.s.data() + v.s.size(), depth + 1)) return false;
            v.message = child.get();
            children_.push_back(std::move(child));
        }
        // When a singular field occurs more than once, the last value wins. An earlier child stays
        // in children_ until this reader is destroyed.
        if (!f->Repeated()) list.clear();
        list.push_back(v);
    }
    return true;
}

// An empty list, such as an empty packed run leaves behind, counts as absent. Callers can thus use
// back() on any list they get.
const std::vector<PbcValue>* PbcRMessage::Values(const PbcField* f) const {
    auto it = values_.find(f);
    return it == values_.end() || it->second.empty() ? nullptr : &it->second;
}

// An absent message or an index past the end yields one empty reader per field, created on first
// use and reused later. Growing children_ moves only the owning pointers, so readers already
// handed out keep their address.
PbcRMessage* PbcRMessage::Child(const PbcField* f, size_t index) {
    const auto* list = Values(f);
    if (list && index < list->size() && (*list)[index].message) return (*list)[index].message;
    PbcRMessage*& empty = empty_[f];
    if (empty == nullptr) {
        children_.push_back(std::make_unique<PbcRMessage>(env_, f->message));
        empty = children_.back().get();
    }
    return empty;
}

PbcWMessage::PbcWMessage(PbcEnv* env, const PbcMessage* type) : env_(env), type_(type) {
    PbcTrack(this, PbcKind::kWriter);
}

PbcWMessage::~PbcWMessage() {
    PbcUntrack(this);
}

// A linear search that keeps the fields in order of first use, which is also the order Serialize
// writes them in. A later new field may move the strings, so the reference must be used at once.
std::string& PbcWMessage::PackedOf(const PbcField* f) {
    for (auto& [field, data] : packed_) {
        if (field == f) return data;
    }
    packed_.emplace_back(f, std::string());
    return packed_.back().second;
}

// Packed values are stored bare, because Serialize adds one tag and length for the whole run.
// Others get their tag here: field 3 as a varint has the tag 3 * 8 + 0 = 24.
void PbcWMessage::Put(const PbcField* f, const char* bytes, size_t n, bool) {
    if (f->Repeated() && f->packed) {
        PackedOf(f).append(bytes, n);
        return;
    }
    char tag[10];
    int wt = NativeWireType(f->kind);
    size_t tn = wire::PutVarint(
        tag, (static_cast<uint64_t>(static_cast<uint32_t>(f->id)) << 3) | static_cast<unsigned>(wt));
    scalars_.append(tag, tn);
    scalars_.append(bytes, n);
}

void PbcWMessage::SetVarint(const PbcField* f, int64_t v) {
    // An optional value equal to its default is not written. Float kinds are left to SetReal, as
    // their default is held in defReal.
    if (f->label == 1 && v == f->defInt && f->kind != kFloat && f->kind != kDouble) return;
    char buf[10];
    size_t n = 0;
    switch (f->kind) {
        case kFloat:
        case kDouble:
            SetReal(f, static_cast<double>(v));
            return;
        case kFixed32:
        case kSfixed32:
            SetFixed32(f, static_cast<uint32_t>(v));
            return;
        case kFixed64:
        case kSfixed64:
            SetFixed64(f, static_cast<uint64_t>(v));
            return;
        case kInt32:
        case kEnum:
            // Negative values take ten bytes, packed or not, as every decoder expects.
            n = wire::PutVarint(buf, static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(v))));
            break;
        case kUint32:
            n = wire::PutVarint(buf, static_cast<uint32_t>(v));
            break;
        case kSint32:
            n = wire::PutVarint(buf, wire::ZigZag32(static_cast<int32_t>(v)));
            break;
        case kSint64:
            n = wire::PutVarint(buf, wire::ZigZag64(v));
            break;
        case kBool:
            n = wire::PutVarint(buf, v != 0);
            break;
        case kInt64:
        case kUint64:
            n = wire::PutVarint(buf, static_cast<uint64_t>(v));
            break;
        default:
            return;
    }
    Put(f, buf, n, true);
}

void PbcWMessage::SetReal(const PbcField* f, double v) {
    if (f->kind != kFloat && f->kind != kDouble) {
        // Integer kinds go back through SetVarint, which sends only float kinds here, so the two
        // cannot call each other forever. NaN and values outside the range become 0.
        SetVarint(f, (v > -9.2e18 && v < 9.2e18) ? static_cast<int64_t>(v) : 0);
        return;
    }
    if (f->label == 1 && v == f->defReal) return;
    char buf[8];
    if (f->kind == kFloat) {
        wire::PutFixed32(buf, wire::FloatBits(static_cast<float>(v)));
        Put(f, buf, 4, false);
    } else {
        wire::PutFixed64(buf, wire::DoubleBits(v));
        Put(f, buf, 8, false);
    }
}

void PbcWMessage::SetFixed32(const PbcField* f, uint32_t v) {
    if (f->kind != kFixed32 && f->kind != kSfixed32) {
        SetVarint(f, f->kind == kSfixed32 ? static_cast<int32_t>(v) : static_cast<int64_t>(v));
        return;
    }
    if (f->label == 1 &&
        static_cast<int64_t>(f->kind == kSfixed32 ? static_cast<int32_t>(v) : v) == f->defInt)
        return;
    char buf[4];
    wire::PutFixed32(buf, v);
    Put(f, buf, 4, false);  // packed arrays get 4 bytes per element
}

void PbcWMessage::SetFixed64(const PbcField* f, uint64_t v) {
    if (f->kind != kFixed64 && f->kind != kSfixed64) {
        SetVarint(f, static_cast<int64_t>(v));
        return;
    }
    if (f->label == 1 && static_cast<int64_t>(v) == f->defInt) return;
    char buf[8];
    wire::PutFixed64(buf, v);
    Put(f, buf, 8, false);
}

// An enum takes the name of a value and writes its number. Numeric kinds return false and write
// nothing.
bool PbcWMessage::SetString(const PbcField* f, std::string_view s) {
    if (f->kind == kEnum) {
        auto it = f->enumType->byName.find(s);
        if (it == f->enumType->byName.end()) return false;
        SetVarint(f, it->second);
        return true;
    }
    if (f->kind != kString && f->kind != kBytes && f->kind != kMessage) return false;
    if (f->label == 1 && s == f->defString) return true;
    SetRawMessage(f, s);
    return true;
}

// Writes tag, length and bytes without comparing with a default, so an empty message still appears
// as a record of length 0. The bytes are copied at once.
void PbcWMessage::SetRawMessage(const PbcField* f, std::string_view bytes) {
    char len[10];
    size_t n = wire::PutVarint(len, bytes.size());
    char tag[10];
    size_t tn =
        wire::PutVarint(tag, (static_cast<uint64_t>(static_cast<uint32_t>(f->id)) << 3) | wire::kBytes);
    scalars_.append(tag, tn);
    scalars_.append(len, n);
    scalars_.append(bytes.data(), bytes.size());
}

// The child stays owned here and is read only by Serialize, so values set on it after this call
// are still written.
PbcWMessage* PbcWMessage::AddChild(const PbcField* f) {
    children_.emplace_back(f, std::make_unique<PbcWMessage>(env_, f->message));
    return children_.back().second.get();
}

// Rebuilds out_ from scratch, so repeated calls do not pile up. Each child serializes into its own
// buffer first, because its length has to precede its bytes.
const std::string& PbcWMessage::Serialize() {
    out_ = scalars_;
    auto putLengthDelimited = [this](const PbcField* f, const std::string& data) {
        char buf[10];
        size_t n =
            wire::PutVarint(buf, (static_cast<uint64_t>(static_cast<uint32_t>(f->id)) << 3) | wire::kBytes);
        out_.append(buf, n);
        n = wire::PutVarint(buf, data.size());
        out_.append(buf, n);
        out_.append(data);
    };
    for (const auto& [f, data] : packed_)
        putLengthDelimited(f, data);
    for (auto& [f, child] : children_)
        putLengthDelimited(f, child->Serialize());
    return out_;
}

void PbcDeleteReader(PbcRMessage* r) {
    delete r;
}
void PbcDeleteWriter(PbcWMessage* w) {
    delete w;
}
// A pattern has no destructor that untracks it, unlike readers and writers. The environment's set
// is not touched here, so the caller erases the pointer from it first.
void PbcDeletePattern(PbcPattern* p) {
    PbcUntrack(p);
    delete p;
}

}  // namespace hall::luamods
