#pragma once

#include <string>

namespace engine {

// Every registered component type and data asset type with its settings: name, kind of value and
// default, as `oxydome --list-components` prints it for whoever writes content.
std::string ListRegisteredTypes();

}  // namespace engine
