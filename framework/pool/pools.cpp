/*
 * Turns a pool type into text: its enumerator name, or its number when it has none.
 */
#include "framework/pool/pools.h"

namespace Brindle::PoolManager {

std::string Pools::GetTypeStr(Types poolType) {
    const std::string_view name = engine::EnumName(poolType);
    if (!name.empty()) return std::string(name);
    return std::to_string(static_cast<int>(poolType));
}

}  // namespace Brindle::PoolManager
