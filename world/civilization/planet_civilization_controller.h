#pragma once

#include <vector>

#include "economy/resources/resource_records.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/routines/routine.h"

class PlanetSelectionPanel;
struct PlanetDataEntry;

// The planets whose civilization has started, in start order, each once. Stored whole.
struct CivilizationData {
    std::vector<int> planetIds;

    static void Describe(engine::Settings<CivilizationData>& s) { s.Field("planetIds", &CivilizationData::planetIds); }
};

// Runs the idle civilization of every started planet: a real-time timer toward the next level that
// also runs while another planet is played, the time the game was closed caught up at start, and the
// level rise (reward paid, level up, timer back to 0) when the planet map asks for it.
class PlanetCivilizationController : public engine::Component {
public:
    static constexpr const char* kSaveId = "CivilizationData";
    // A civilization counts as ready for the map button this long before its timer is full.
    static constexpr float kCanLevelUpLead = 1.0f;

    static void Describe(engine::Settings<PlanetCivilizationController>&) {}

    static PlanetCivilizationController* Instance();

    // Raised in every frame in which a running civilization comes within kCanLevelUpLead of its level.
    engine::Event<> CivilizationCanLevelUp;

    // Seconds the next level takes. A planet without data or with an empty table never becomes ready:
    // the duration is infinite.
    float GetNextLevelDuration(int planetId) const;
    // What the next level pays; nothing (amount 0) without data or with an empty table.
    ResourceTypeResourceAmountEntry GetNextLevelReward(int planetId) const;
    // Rewarded ads that level up early; 0 without data or with an empty table.
    int GetRequiredRewardedCount(int planetId) const;
    bool CanAnyCivilizationLevelUp() const;
    // Writes the started-planet list.
    void SaveData();

    const std::vector<int>& StartedCivilizationPlanetIds() const { return _startedCivilizationPlanetIds; }
    // True once the time the game was closed has been added to the timers.
    bool IsCatchUpDone() const { return _isCatchUpDone; }

    // The index the tables are read at for a level: L + 1 while that is below the last index, else the
    // last; -1 for an empty table.
    static int TableIndex(int level, int count);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine CatchUpOfflineTime();
    engine::Routine FindPlanetSelectionPanel();
    void OnPlanetDomeSizeReachedMax(int planetId);
    void OnCivilizationLevelUpButtonClicked(int planetId, bool withRewarded);
    void LoadData();
    // The planet's data when it has a civilization table to run on, else none.
    static const PlanetDataEntry* RunnableEntry(int planetId);

    std::vector<int> _startedCivilizationPlanetIds;
    engine::Ref<PlanetSelectionPanel> _planetSelectionPanel;
    bool _isCatchUpDone = false;
};
