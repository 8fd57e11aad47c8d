#pragma once

#include <vector>

#include "engine/core/settings.h"

namespace bench {

// A record like the resource store's: 31 resource types, each an amount and a discovered flag. Each
// save benchmark registers it under a name of its own.
struct ResourceEntry {
    int resourceType = 0;
    int amount = 0;
    bool isDiscovered = false;
    static void Describe(engine::Settings<ResourceEntry>& s) {
        s.Field("resourceType", &ResourceEntry::resourceType);
        s.Field("amount", &ResourceEntry::amount);
        s.Field("isDiscovered", &ResourceEntry::isDiscovered);
    }
};

struct ResourceRecord {
    std::vector<ResourceEntry> resources;
    static void Describe(engine::Settings<ResourceRecord>& s) { s.Field("resources", &ResourceRecord::resources); }
};

inline ResourceRecord MakeResourceRecord() {
    ResourceRecord r;
    for (int t = 0; t < 31; ++t) r.resources.push_back({t, 1000 + t * 37, t % 3 != 0});
    return r;
}

}  // namespace bench
