#pragma once

#include <map>
#include <memory>

#include "engine/core/settings.h"

// One quest's progress as saved.
struct QuestSaveData {
    bool isCompleted = false;
    bool isRewardCollected = false;
    int progress = 0;

    static void Describe(engine::Settings<QuestSaveData>& s) {
        s.Field("isCompleted", &QuestSaveData::isCompleted);
        s.Field("isRewardCollected", &QuestSaveData::isRewardCollected);
        s.Field("progress", &QuestSaveData::progress);
    }
};

// A planet's quest record: the current quest's index and one entry per quest id. Entries of ids the
// planet no longer has are kept and written back.
struct QuestManagerSaveData {
    int currentQuestIndex = 0;
    std::map<int, std::shared_ptr<QuestSaveData>> questsSaveData;

    static void Describe(engine::Settings<QuestManagerSaveData>& s) {
        s.Field("currentQuestIndex", &QuestManagerSaveData::currentQuestIndex);
        s.Field("questsSaveData", &QuestManagerSaveData::questsSaveData);
    }
};
