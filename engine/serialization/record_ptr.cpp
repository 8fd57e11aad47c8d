/*
 * Moves records whose type is known only at run time to and from JSON, by way of the registry
 * entry that gives a type's name, field list, bases and factory. Writing stores the entry's name
 * beside the fields; reading looks that name up, creates the object and fills it.
 */
#include "engine/serialization/record_ptr.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/settings.h"

namespace engine {

RecordPtr::RecordPtr(std::shared_ptr<void> object, const RecordRegistry::Entry* entry)
    : _object(std::move(object)), _entry(entry) {}

bool RecordPtr::IsA(std::type_index type) const {
    if (!_entry) return false;
    for (const auto& [t, cast] : _entry->bases)
        if (t == type) return true;
    return false;
}

std::string RecordPtr::typeName() const {
    if (_entry) return _entry->name;
    // void is the default of _type, which From replaces when it is given a record.
    if (*_type == typeid(void)) return "nothing";
    return DemangledName(*_type);
}

std::string RecordTypeName(std::type_index type) {
    if (const RecordRegistry::Entry* e = RecordRegistry::Instance().Find(type)) return e->name;
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

Json WriteRecordJson(const RecordPtr& record, JsonWriter& w) {
    if (!record) return Json();
    if (!record.entry()) {
        // An error already in the writer is kept, so the first one is reported.
        if (w.error.empty()) w.error = record.typeName() + " is not a registered record type";
        return Json();
    }
    Json out = WriteFieldList(*record.entry()->fields(), record.get(), w);
    out["$type"] = record.entry()->name;
    return out;
}

bool ReadRecordJson(const Json& j, JsonReader& r, RecordPtr& out) {
    out = {};
    if (!j.is_object()) return r.Fail("a record as {\"$type\": name, ...}", j);
    auto it = j.find("$type");
    if (it == j.end()) return r.Fail("\"$type\" naming the record's type");
    const RecordRegistry::Entry* entry = nullptr;
    {
        JsonScope s(r, "$type");
        if (!it->is_string()) return r.Fail("a record type name", *it);
        entry = RecordRegistry::Instance().Find(it->get<std::string>());
        if (!entry) return r.Fail("a registered record type", *it);
        if (!entry->create) return r.Fail("a concrete record type (" + entry->name + " is abstract)");
    }
    std::shared_ptr<void> made = entry->create();
    if (!ReadFieldList(*entry->fields(), made.get(), j, r, "$type")) return false;
    // `out` was cleared on entry and is set only here, so a failed read leaves it empty rather
    // than half filled.
    out = RecordPtr(std::move(made), entry);
    return true;
}

}  // namespace engine
