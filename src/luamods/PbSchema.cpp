/*
 * Turns parsed descriptor files into linked message and enum types and answers lookups by name or
 * number. Loading runs in two passes, types with their fields first and extensions second, and a
 * type that is referenced before its definition starts as an undefined placeholder to be filled in
 * later. Fields point straight at their types, so a type object keeps its address until the whole
 * schema is cleared. Lookups read indexes that Reindex rebuilds, so code that changes fields or
 * values has to call it before the next lookup.
 */
#include "luamods/PbSchema.h"

#include <algorithm>

namespace hall::luamods {

bool PbField::IsMap() const {
    return repeated && type != nullptr && type->isMap;
}

const PbField* PbType::FieldByName(std::string_view n) const {
    auto it = byName_.find(n);
    return it == byName_.end() ? nullptr : &fields[it->second];
}

// Without the dense index this is a binary search, which relies on the ascending order set by
// Reindex. The result points into the fields vector and dangles once fields are added, removed or
// sorted.
const PbField* PbType::FieldByNumber(int32_t number) const {
    if (!byNumber_.empty()) {
        if (number < 0 || static_cast<size_t>(number) >= byNumber_.size()) return nullptr;
        int32_t i = byNumber_[number];
        return i < 0 ? nullptr : &fields[i];
    }
    auto it = std::lower_bound(fields.begin(), fields.end(), number,
                               [](const PbField& f, int32_t n) { return f.number < n; });
    return (it != fields.end() && it->number == number) ? &*it : nullptr;
}

const std::pair<std::string, int32_t>* PbType::ValueByName(std::string_view n) const {
    auto it = valueByName_.find(n);
    return it == valueByName_.end() ? nullptr : &values[it->second];
}

const std::string* PbType::NameOfValue(int64_t v) const {
    auto it = nameByValue_.find(v);
    return it == nameByValue_.end() ? nullptr : &values[it->second].first;
}

void PbType::Reindex() {
    std::stable_sort(fields.begin(), fields.end(),
                     [](const PbField& a, const PbField& b) { return a.number < b.number; });
    byName_.clear();
    byNumber_.clear();
    // emplace keeps the first entry, so if two fields share a name the lower number wins.
    for (uint32_t i = 0; i < fields.size(); ++i)
        byName_.emplace(fields[i].name, i);
    // A dense index for the usual small numbers; descriptors from elsewhere may hold any int32.
    int32_t maxNumber = fields.empty() ? 0 : fields.back().number;
    if (maxNumber >= 0 && maxNumber < 4096) {
        // Gaps hold -1: fields numbered 1, 2 and 5 give {-1, 0, 1, -1, -1, 2}. A type without
        // fields gets a single -1.
        byNumber_.assign(static_cast<size_t>(maxNumber) + 1, -1);
        for (uint32_t i = 0; i < fields.size(); ++i) {
            if (fields[i].number >= 0) byNumber_[fields[i].number] = static_cast<int32_t>(i);
        }
    }
    valueByName_.clear();
    nameByValue_.clear();
    for (uint32_t i = 0; i < values.size(); ++i) {
        valueByName_.emplace(values[i].first, static_cast<int32_t>(i));
        nameByValue_[values[i].second] = i;  // aliases: the name declared last wins
    }
}

void PbType::Clear() {
    fields.clear();
    oneofs.clear();
    values.clear();
    defined = false;
    // The object itself stays, because fields of other types may still point at it. TestPbType
    // hides a dead type until a load defines it again.
    dead = true;
    Reindex();
}

PbType* PbSchema::Find(std::string_view name) const {
    decltype(types_)::const_iterator it;
    if (!name.empty() && name[0] == '.') {
        it = types_.find(name);
    } else {
        std::string full;
        full.reserve(name.size() + 1);
        full += '.';
        full += name;
        it = types_.find(full);
    }
    return it == types_.end() ? nullptr : it->second.get();
}

// Finds or creates by dotted name. A new entry is a placeholder with defined still false, and the
// raw pointer survives rehashing because the map owns the type through a unique_ptr.
PbType* PbSchema::Get(const std::string& fullName) {
    auto it = types_.find(fullName);
    if (it != types_.end()) return it->second.get();
    auto t = std::make_unique<PbType>();
    t->name = fullName;
    size_t dot = fullName.rfind('.');
    t->basename = fullName.substr(dot == std::string::npos ? 0 : dot + 1);
    PbType* raw = t.get();
    raw->order = order_.size();
    types_.emplace(fullName, std::move(t));
    order_.push_back(raw);
    return raw;
}

void PbSchema::AddField(PbType* t, const FieldDesc& f, bool proto3) {
    // The reference stays valid through the Get below, which may add a type but leaves this fields
    // vector alone. The caller must reindex afterwards.
    PbField& pf = t->fields.emplace_back();
    pf.name = f.name;
    pf.number = f.number;
    pf.kind = f.type;
    pf.repeated = f.label == 3;
    pf.oneof = f.oneofIndex;
    pf.hasDefault = f.hasDefault;
    pf.defaultText = f.defaultValue;
    if (!f.typeName.empty()) {
        pf.typeName = f.typeName[0] == '.' ? f.typeName : "." + f.typeName;
        pf.type = Get(pf.typeName);
        if (pf.kind == 0) pf.kind = pf.type->isEnum ? kEnum : kMessage;
    }
    // An explicit packed option wins; otherwise proto3 packs and other syntaxes do not.
    if (pf.repeated && IsPackable(pf.kind)) pf.packed = f.hasPacked ? f.packed : proto3;
}

// Loading a type again merges into what is known: a field (or enum value) of the same name
// is replaced, others stay, so extensions added earlier survive a reload of their type.
void PbSchema::LoadEnum(const EnumDesc& e, const std::string& scope) {
    PbType* t = Get(scope + "." + e.name);
    if (!t->isEnum) t->fields.clear();
    t->isEnum = true;
    t->defined = true;
    t->dead = false;
    for (const auto& v : e.values) {
        auto it = std::find_if(t->values.begin(), t->values.end(),
                               [&](const std::pair<std::string, int32_t>& o) { return o.first == v.first; });
        // A replaced value moves to the end, which affects aliases: with A=0 and B=0 loaded,
        // reloading just A gives B, A, and NameOfValue(0) changes from B to A.
        if (it != t->values.end()) t->values.erase(it);
        t->values.push_back(v);
    }
    t->Reindex();
}

void PbSchema::LoadMessage(const MessageDesc& m, const std::string& scope, bool proto3) {
    std::string full = scope + "." + m.name;
    PbType* t = Get(full);
    if (t->isEnum) t->values.clear();
    t->isEnum = false;
    t->isMap = m.mapEntry;
    t->proto3 = proto3;
    t->defined = true;
    t->dead = false;
    for (size_t i = 0; i < m.oneofs.size(); ++i) {
        if (i < t->oneofs.size())
            t->oneofs[i] = m.oneofs[i];
        else
            t->oneofs.push_back(m.oneofs[i]);
    }
    // Nested types go before the fields, so a field with no explicit kind already sees whether its
    // nested type is an enum.
    for (const auto& e : m.enums)
        LoadEnum(e, full);
    for (const auto& n : m.nested)
        LoadMessage(n, full, proto3);
    for (const auto& f : m.fields) {
        // A clash on either key removes the old field: with a=1 and b=2 known, loading a=2 drops
        // both.
        std::erase_if(t->fields, [&](const PbField& o) { return o.name == f.name || o.number == f.number; });
        AddField(t, f, proto3);
    }
    t->Reindex();
}

void PbSchema::Load(const std::vector<FileDesc>& files) {
    for (const auto& file : files) {
        bool proto3 = file.syntax == "proto3";
        std::string scope = file.package.empty() ? std::string() : "." + file.package;
        for (const auto& e : file.enums)
            LoadEnum(e, scope);
        for (const auto& m : file.messages)
            LoadMessage(m, scope, proto3);
    }
    // Extensions last, so that they land in types of the same set whatever the file order.
    auto addExtensions = [&](const std::vector<FieldDesc>& exts, bool proto3) {
        for (const auto& f : exts) {
            if (f.extendee.empty()) continue;
            PbType* t = Get(f.extendee[0] == '.' ? f.extendee : "." + f.extendee);
            // The first field to claim a number keeps it. This check reads the index, hence the
            // Reindex after each added extension.
            if (t->FieldByNumber(f.number) != nullptr) continue;
            AddField(t, f, proto3);
            t->Reindex();
        }
    };
    for (const auto& file : files) {
        bool proto3 = file.syntax == "proto3";
        addExtensions(file.extensions, proto3);
        std::vector<const MessageDesc*> stack;
        for (const auto& m : file.messages)
            stack.push_back(&m);
        while (!stack.empty()) {
            const MessageDesc* m = stack.back();
            stack.pop_back();
            addExtensions(m->extensions, proto3);
            for (const auto& n : m->nested)
                stack.push_back(&n);
        }
    }
}

bool PbSchema::RemoveField(PbType* t, std::string_view name, int32_t number) {
    auto it = std::find_if(t->fields.begin(), t->fields.end(), [&](const PbField& f) {
        // A non-empty name decides alone; the number counts just when the name is empty.
        return name.empty() ? f.number == number : f.name == name;
    });
    if (it == t->fields.end()) return false;
    t->fields.erase(it);
    t->Reindex();
    return true;
}

}  // namespace hall::luamods
