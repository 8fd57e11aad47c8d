/*
 * Turns a compiler's type name into readable text, keeping the raw name if demangling fails.
 */
#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/settings.h"

namespace engine {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // The demangled buffer comes from malloc, so it is released with std::free.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string out = status == 0 && name ? name.get() : type.name();
    // Engine types read better without their namespace.
    if (out.rfind("engine::", 0) == 0) out = out.substr(8);
    return out;
}

}  // namespace engine
