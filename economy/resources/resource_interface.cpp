#include "economy/resources/resource_interface.h"

#include "engine/core/component.h"

namespace ResourceInterface {
namespace {
engine::Ref<engine::Component>& Slot() {
    static engine::Ref<engine::Component> slot;
    return slot;
}
}  // namespace

void Register(engine::Component* manager) {
    if (dynamic_cast<IResourceInterfaceManager*>(manager)) Slot() = manager;
}

void Unregister(engine::Component* manager) {
    if (Slot().get() == manager) Slot() = nullptr;
}

IResourceInterfaceManager* Current() { return dynamic_cast<IResourceInterfaceManager*>(Slot().get()); }
}  // namespace ResourceInterface
