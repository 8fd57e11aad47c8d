/*
 * Declares the list of planet ids and assets filled in through settings, and the component that
 * turns it into a map for lookups by id.
 */
#pragma once

#include <map>
#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "world/planet/planet_data_entry.h"

struct PlanetIdPlanetDataEntry {
    int planetId = 0;
    engine::AssetRef<PlanetDataEntry> planetDataEntry;

    static void Describe(engine::Settings<PlanetIdPlanetDataEntry>& s) {
        s.Field("planetId", &PlanetIdPlanetDataEntry::planetId);
        s.Field("planetDataEntry", &PlanetIdPlanetDataEntry::planetDataEntry);
    }
};

// The scene-wide catalogue from planet id to its data asset.
class PlanetDataManager : public engine::Component {
public:
    // Read once, in Awake. Entries must be in place before the object becomes active, and later
    // changes do not reach the map.
    std::vector<PlanetIdPlanetDataEntry> planetDataEntries;

    static void Describe(engine::Settings<PlanetDataManager>& s) {
        s.Field("planetDataEntries", &PlanetDataManager::planetDataEntries);
    }

    static PlanetDataManager* Instance();

    // None for an id not in the catalogue.
    const PlanetDataEntry* GetPlanetDataEntryByPlanetId(int planetId) const;

    void Awake() override;
    void OnDestroy() override;

private:
    // Holds the entries up to the first repeated id, so it can be shorter than the list above.
    std::map<int, engine::AssetRef<PlanetDataEntry>> _planetIdPlanetDataEntryDictionary;
};
