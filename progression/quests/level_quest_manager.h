#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/settings.h"
#include "engine/routines/routine.h"
#include "progression/quests/quest_manager_settings.h"
#include "progression/quests/quest_save_data.h"

class Quest;
class Planet;

// The quest chain of one planet: its child quests in hierarchy order. Decides the current quest,
// hears every quest's progress and claim, keeps the planet's quest record and tells the HUD.
class LevelQuestManager : public engine::Component {
public:
    engine::AssetRef<QuestManagerSettings> settings;

    static void Describe(engine::Settings<LevelQuestManager>& s) { s.Field("settings", &LevelQuestManager::settings); }

    // The open planet's manager, or null.
    static LevelQuestManager* Instance();
    // The settings asset, or the defaults when none is set.
    const QuestManagerSettings& GetQuestManagerSettings() const;

    // A destroyed quest counts as none.
    bool IsCurrentQuest(const Quest* quest) const;
    Quest* CurrentQuest() const { return currentQuest.get(); }
    const std::vector<engine::Ref<Quest>>& Quests() const { return _quests; }
    const std::shared_ptr<QuestManagerSaveData>& SaveData() const { return questManagerSaveData; }

    virtual void InitializeQuestManager();
    virtual void UpdateQuestPanel() = 0;
    void OnQuestProgressUpdated(engine::Ref<Quest> quest);
    virtual void OnQuestRewardCollected(engine::Ref<Quest> quest);
    void ChangeQuestSaveDataAndSave(Quest* quest);
    virtual void LoadQuestManagerSaveData() = 0;
    virtual void SaveQuestManagerSaveData() = 0;

    void Awake() override;
    void OnDestroy() override;

protected:
    engine::Routine WaitAndUpdateQuestPanelAndShowIndicator(engine::Ref<LevelQuestManager> self);
    void Subscribe(Quest* quest);
    void Unsubscribe(Quest* quest);
    // Moves the index past quests already completed and claimed.
    void SkipCollectedQuests();

    std::vector<engine::Ref<Quest>> _quests;
    std::shared_ptr<QuestManagerSaveData> questManagerSaveData;
    engine::Ref<Quest> currentQuest;
    bool _listBuilt = false;
};

// The game's manager: starts with each planet's reveal and keeps one record per planet.
class VerimoLevelQuestManager : public LevelQuestManager {
public:
    static void Describe(engine::Settings<VerimoLevelQuestManager>& s) { s.Inherit<LevelQuestManager>(); }

    // "Level{id}_QuestManagerSaveData".
    static std::string SaveKey(int levelId);
    // The planet whose record this manager keeps: the one it belongs to, fixed at the first start.
    int RecordLevelId() const { return _recordLevelId; }

    void InitializeQuestManager() override;
    void UpdateQuestPanel() override;
    void LoadQuestManagerSaveData() override;
    void SaveQuestManagerSaveData() override;
    void OnLevelTransitionCompleted(engine::Ref<Planet> planet);

    void OnEnable() override;
    void OnDisable() override;

private:
    int _recordLevelId = -1;
};
