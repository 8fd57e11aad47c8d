/*
 * Builds a plain-text listing by walking the component registry and then the data asset registry.
 * For a type that can be constructed it makes a throwaway instance and reads the defaults off it
 * through the type's field list, so the defaults shown are those a new instance really holds.
 * AppendFields lays the fields out in columns and Spell turns each default into text.
 */
#include "engine/content/type_listing.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/core/type_info.h"

namespace engine {

namespace {

// JSON as content would spell it; a float shows its shortest spelling (0.1, not 0.10000000149).
std::string Spell(const Json& j) {
    switch (j.type()) {
        case Json::value_t::number_float: {
            const double d = j.get<double>();
            const float f = static_cast<float>(d);
            // A number that survives the trip through float is printed as a float; one that needs
            // double precision keeps its double spelling.
            return static_cast<double>(f) == d ? fmt::format("{}", f) : fmt::format("{}", d);
        }
        case Json::value_t::array: {
            std::string out = "[";
            for (size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + Spell(j[i]);
            return out + "]";
        }
        case Json::value_t::object: {
            std::string out = "{";
            bool first = true;
            for (auto it = j.begin(); it != j.end(); ++it) {
                // The key goes through Json so that quotes and control characters in it are
                // escaped.
                out += (first ? "" : ", ") + Json(it.key()).dump() + ": " + Spell(it.value());
                first = false;
            }
            return out + "}";
        }
        default: return j.dump();
    }
}

// Appends one line per field. Null `defaults` means there is no instance to read, as for an
// abstract type, and the last column shows "-".
void AppendFields(std::string& out, const FieldList& fields, const void* defaults) {
    if (fields.empty()) {
        out += "  (no settings)\n";
        return;
    }
    // Widths are measured over the whole list first, so the columns line up within a type but not
    // between types.
    size_t nameWidth = 0;
    size_t typeWidth = 0;
    for (const auto& f : fields) {
        nameWidth = std::max(nameWidth, f->name().size());
        typeWidth = std::max(typeWidth, f->TypeName().size());
    }
    JsonWriter w;  // references have no default but null
    for (const auto& f : fields) {
        const std::string def = defaults ? Spell(f->WriteJson(defaults, w)) : "-";
        out += fmt::format("  {:<{}}  {:<{}}  {}\n", f->name(), nameWidth, f->TypeName(), typeWidth, def);
    }
}

}  // namespace

std::string ListRegisteredTypes() {
    std::string out = "Component types (setting, kind of value, default):\n";
    for (const TypeInfo* t : ComponentRegistry::Instance().Registered()) {
        out += "\n" + t->name;
        if (t->executionOrder != 0) out += fmt::format(" (execution order {})", t->executionOrder);
        if (!t->create) out += " (abstract)";
        out += "\n";
        // The instance must outlive AppendFields, which reads the fields through the raw pointer
        // that self gives.
        std::unique_ptr<Component> made = t->create ? t->create() : nullptr;
        AppendFields(out, *t->fields, made ? t->self(made.get()) : nullptr);
    }
    out += "\nData asset types (\"$type\"; setting, kind of value, default):\n";
    for (const RecordRegistry::Entry* e : RecordRegistry::Instance().Registered()) {
        out += "\n" + e->name + (e->create ? "" : " (abstract)") + "\n";
        std::shared_ptr<void> made = e->create ? e->create() : nullptr;
        AppendFields(out, *e->fields(), made.get());
    }
    return out;
}

}  // namespace engine
