/*
 * Keeps the version text as a compile-time constant.
 */
#pragma once

namespace Brindle::InputManagers {

struct InputManagersVersion {
    static constexpr const char* SDK_VERSION = "1.0.6";
};

}  // namespace Brindle::InputManagers
