/*
 * Looks up component types by name in one shared map, and turns a C++ type into a name by trying
 * registered components, then records, then the C++ name.
 */
#include "engine/core/type_info.h"

#include "engine/core/transform.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
    // Built on the first call, so registrations during static initialisation find it whatever
    // order the files start in.
    static ComponentRegistry registry;
    return registry;
}

const TypeInfo* ComponentRegistry::Find(const std::string& name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> ComponentRegistry::Registered() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : _byName) out.push_back(info);
    return out;
}

void ComponentRegistry::SetExecutionOrder(const std::string& name, int order) {
    auto it = _byName.find(name);
    // An unknown name is ignored.
    if (it != _byName.end()) it->second->executionOrder = order;
}

std::string ContentTypeName(const std::type_info& type) {
    for (const TypeInfo* t : ComponentRegistry::Instance().Registered())
        if (t->type == type) return t->name;
    if (const RecordRegistry::Entry* e = RecordRegistry::Instance().Find(std::type_index(type))) return e->name;
    return DemangledName(type);
}

ENGINE_REGISTER_COMPONENT(Transform);

}  // namespace engine
