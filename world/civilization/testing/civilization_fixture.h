#pragma once

#include <map>
#include <vector>

#include "world/testing/world_fixture.h"

class PlanetCivilizationController;
class PlanetDataManager;
class ResourceController;
struct PlanetSaveData;

namespace world::testing {

// A game run for the idle civilization: the save store, the game and planet records, the planet
// catalogue, the level manager and the resource store, with what the last run left stored. Every
// run's objects can be thrown away and made again over the same storage (a restart).
class CivilizationTest : public WorldTest {
protected:
    // Stored before a run: the started planets and per-planet records.
    void StoreStartedPlanets(const std::vector<int>& ids);
    void StorePlanetRecords(const std::map<int, PlanetSaveData>& records);
    // The stored started-planet list; empty when none is stored.
    std::vector<int> StoredStartedPlanets();
    // The stored record of a planet (defaults when none).
    PlanetSaveData StoredRecord(int planetId);

    // The catalogue over PlanetData(id) of every id given.
    PlanetDataManager* MakeCatalogue(const std::vector<int>& ids);
    ResourceController* MakeResourceStore();
    // Everything of one run but the civilization (`civilizationFirst` makes it before the records).
    PlanetCivilizationController* StartRun(const std::vector<int>& order, const std::vector<int>& catalogue,
                                           bool civilizationFirst = false);
    // The application closes: focus lost (which stamps the exit), then every object goes.
    void EndRun();

    static PlanetCivilizationController* MakeCivilization();
};

}  // namespace world::testing
