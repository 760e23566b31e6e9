/*
 * Turns descriptor files into the linked message and enum types of one environment, and keeps a
 * process-wide record of which object addresses are live. Register parses a descriptor set and
 * hands its files to RegisterFile in dependency order; that first enters the type names, then
 * builds the fields with direct pointers to their types. Because of those pointers a type, once
 * entered, is not replaced by a later definition. Failures return false and leave the reason in
 * lastError.
 */
#include "luamods/PbcEnv.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "luamods/PbcObjects.h"

namespace hall::luamods {

namespace {

// Guards g_tracked, which is shared by all environments of the process.
std::mutex g_trackMutex;
std::unordered_map<const void*, PbcKind> g_tracked;

std::string StripDot(const std::string& s) {
    return (!s.empty() && s[0] == '.') ? s.substr(1) : s;
}

}  // namespace

void PbcTrack(const void* p, PbcKind kind) {
    std::lock_guard<std::mutex> lock(g_trackMutex);
    g_tracked[p] = kind;
}

void PbcUntrack(const void* p) {
    std::lock_guard<std::mutex> lock(g_trackMutex);
    g_tracked.erase(p);
}

// Only compares the address and never reads through it, so a pointer to a deleted object may be
// passed. The kind must match too: a live object of another kind gives false.
bool PbcIsLive(const void* p, PbcKind kind) {
    std::lock_guard<std::mutex> lock(g_trackMutex);
    auto it = g_tracked.find(p);
    return it != g_tracked.end() && it->second == kind;
}

// Maps the kind to a type code, merging wire variants: int32 and sint32 give kPbcInt, uint32 and
// uint64 give kPbcUint. Repeated fields get kPbcRepeated added, but an unknown kind stays plain
// kPbcNone.
int PbcField::Code() const {
    int code = kPbcNone;
    switch (kind) {
        case kInt32:
        case kSint32:
            code = kPbcInt;
            break;
        case kDouble:
        case kFloat:
            code = kPbcReal;
            break;
        case kBool:
            code = kPbcBool;
            break;
        case kEnum:
            code = kPbcEnum;
            break;
        case kString:
            code = kPbcString;
            break;
        case kMessage:
            code = kPbcMessage;
            break;
        case kFixed64:
        case kSfixed64:
            code = kPbcFixed64;
            break;
        case kFixed32:
        case kSfixed32:
            code = kPbcFixed32;
            break;
        case kBytes:
            code = kPbcBytes;
            break;
        case kInt64:
        case kSint64:
            code = kPbcInt64;
            break;
        case kUint32:
        case kUint64:
            code = kPbcUint;
            break;
        default:
            return kPbcNone;
    }
    return Repeated() ? code + kPbcRepeated : code;
}

const PbcField* PbcMessage::FieldByName(std::string_view n) const {
    auto it = byName.find(n);
    return it == byName.end() ? nullptr : &fields[it->second];
}

// Binary search, so fields must stay sorted by id. With ids 1, 3 and 17, a search for 5 stops at
// 17, and the id check turns that into null.
const PbcField* PbcMessage::FieldById(int32_t id) const {
    auto it = std::lower_bound(fields.begin(), fields.end(), id,
                               [](const PbcField& f, int32_t i) { return f.id < i; });
    return (it != fields.end() && it->id == id) ? &*it : nullptr;
}

PbcEnv::PbcEnv() {
    RegisterFile(PbcDescriptorFile());
}

// Deletes the objects still listed here. The body runs before the members are destroyed, so the
// message and enum types still exist meanwhile.
PbcEnv::~PbcEnv() {
    for (PbcRMessage* r : readers)
        PbcDeleteReader(r);
    for (PbcWMessage* w : writers)
        PbcDeleteWriter(w);
    for (PbcPattern* p : patterns)
        PbcDeletePattern(p);
}

const PbcMessage* PbcEnv::Message(std::string_view name) const {
    auto it = messages_.find(name);
    return it == messages_.end() ? nullptr : it->second.get();
}

const PbcEnum* PbcEnv::Enum(std::string_view name) const {
    auto it = enums_.find(name);
    return it == enums_.end() ? nullptr : it->second.get();
}

void PbcEnv::AddEnum(const EnumDesc& e, const std::string& scope) {
    auto en = std::make_unique<PbcEnum>();
    en->name = scope.empty() ? e.name : scope + "." + e.name;
    if (enums_.count(en->name)) return;  // the first definition stays: fields point at it
    en->values = e.values;
    for (const auto& [n, v] : e.values) {
        // emplace keeps the first entry: with aliases A=1 and B=1 both names resolve, but 1 maps
        // back to A.
        en->byName.emplace(n, v);
        en->byId.emplace(v, n);
    }
    std::string key = en->name;
    enums_[key] = std::move(en);
}

// Enters the message and its nested types by name only. added and descs grow in step: RegisterFile
// fills added[i] from descs[i], which points into the FileDesc.
void PbcEnv::AddMessage(const MessageDesc& m, const std::string& scope, std::vector<PbcMessage*>& added,
                        std::vector<const MessageDesc*>& descs) {
    auto msg = std::make_unique<PbcMessage>();
    msg->name = scope.empty() ? m.name : scope + "." + m.name;
    for (const auto& e : m.enums)
        AddEnum(e, msg->name);
    for (const auto& n : m.nested)
        AddMessage(n, msg->name, added, descs);
    if (messages_.count(msg->name)) return;  // the first definition stays: fields point at it
    added.push_back(msg.get());
    descs.push_back(&m);
    std::string key = msg->name;
    messages_[key] = std::move(msg);
}

bool PbcEnv::RegisterFile(const FileDesc& f) {
    std::vector<PbcMessage*> added;
    std::vector<const MessageDesc*> descs;
    for (const auto& e : f.enums)
        AddEnum(e, f.package);
    for (const auto& m : f.messages)
        AddMessage(m, f.package, added, descs);
    for (size_t i = 0; i < added.size(); ++i) {
        PbcMessage* msg = added[i];
        for (const FieldDesc& fd : descs[i]->fields) {
            PbcField pf;
            pf.name = fd.name;
            pf.id = fd.number;
            pf.kind = fd.type;
            pf.label = fd.label;
            pf.packed = fd.hasPacked && fd.packed && IsPackable(fd.type);
            pf.typeName = StripDot(fd.typeName);
            // A descriptor may give a type name without a kind (0). A known message of that name
            // then wins; otherwise the field counts as an enum, and an unknown name fails below.
            if (pf.kind == kMessage || pf.kind == kEnum || (pf.kind == 0 && !pf.typeName.empty())) {
                pf.message = Message(pf.typeName);
                pf.enumType = Enum(pf.typeName);
                if (pf.kind == 0) pf.kind = pf.message ? kMessage : kEnum;
                if ((pf.kind == kMessage && !pf.message) || (pf.kind == kEnum && !pf.enumType)) {
                    lastError = "register dependency error";
                    return false;
                }
            }
            // An enum field defaults to the declared name if the enum has it, otherwise to the
            // first value.
            if (pf.kind == kEnum && !pf.enumType->values.empty()) {
                const auto* v = &pf.enumType->values.front();
                if (fd.hasDefault) {
                    auto it = pf.enumType->byName.find(fd.defaultValue);
                    if (it != pf.enumType->byName.end()) pf.defInt = it->second;
                    pf.defString = it != pf.enumType->byName.end() ? fd.defaultValue : v->first;
                    if (it == pf.enumType->byName.end()) pf.defInt = v->second;
                } else {
                    pf.defInt = v->second;
                    pf.defString = v->first;
                }
            } else if (fd.hasDefault) {
                pf.defString = fd.defaultValue;
                if (pf.kind == kDouble || pf.kind == kFloat) {
                    pf.defReal = std::strtod(fd.defaultValue.c_str(), nullptr);
                } else if (pf.kind == kBool) {
                    pf.defInt = fd.defaultValue == "true";
                } else if (pf.kind != kString && pf.kind != kBytes) {
                    pf.defInt = std::strtoll(fd.defaultValue.c_str(), nullptr, 0);
                    // strtoll stops at the int64 maximum, so unsigned 64-bit defaults are parsed
                    // again and keep their bits: "18446744073709551615" is stored as -1.
                    if (pf.kind == kUint64 || pf.kind == kFixed64) {
                        pf.defInt = static_cast<int64_t>(std::strtoull(fd.defaultValue.c_str(), nullptr, 0));
                    }
                }
            }
            msg->fields.push_back(std::move(pf));
        }
        // Sorting comes before byName is filled, since that map stores positions in fields. Being
        // stable, it keeps fields with equal ids in declared order.
        std::stable_sort(msg->fields.begin(), msg->fields.end(),
                         [](const PbcField& a, const PbcField& b) { return a.id < b.id; });
        for (uint32_t k = 0; k < msg->fields.size(); ++k)
            msg->byName.emplace(msg->fields[k].name, k);
    }
    files_.insert(f.name);
    return true;
}

bool PbcEnv::Register(const char* data, size_t size) {
    std::vector<FileDesc> files;
    size_t errorPos;
    if (!ParseDescriptorSet(data, size, files, errorPos)) {
        lastError = "register open google.protobuf.FileDescriptorSet fail";
        return false;
    }
    if (files.empty()) {
        lastError = "register empty";
        return false;
    }
    // A file waits until the files it depends on are in; each pass must make progress.
    std::vector<bool> done(files.size(), false);
    // For a set listing b, which needs a, before a itself: the first pass enters a, the second b,
    // the third changes nothing and ends the loop. Files in a cycle or with an absent import
    // remain undone.
    for (bool progress = true; progress;) {
        progress = false;
        for (size_t i = 0; i < files.size(); ++i) {
            if (done[i]) continue;
            // Known files are matched by name alone and count as done, so loading the same set
            // twice succeeds.
            if (files_.count(files[i].name)) {
                done[i] = true;
                progress = true;
                continue;
            }
            bool ready = std::all_of(files[i].dependencies.begin(), files[i].dependencies.end(),
                                     [&](const std::string& d) { return files_.count(d) != 0; });
            if (!ready) continue;
            if (!RegisterFile(files[i])) return false;
            done[i] = true;
            progress = true;
        }
    }
    if (std::find(done.begin(), done.end(), false) != done.end()) {
        lastError = "register dependency error";
        return false;
    }
    return true;
}

}  // namespace hall::luamods
