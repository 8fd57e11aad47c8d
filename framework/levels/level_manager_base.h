#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/settings.h"
#include "engine/routines/routine.h"
#include "framework/levels/level.h"
#include "framework/levels/level_manager_save_data.h"
#include "framework/levels/level_order_index.h"
#include "framework/save/md5_encryptor.h"

namespace Brindle::LevelManager {

// Decides which level is played (at start, after a level is finished, on a jump), keeps its own
// progress record and opens the chosen level: a copy of the level's template at the world origin,
// or, in scene mode, the scene whose build index is the level id. The game's level manager derives
// from it.
class LevelManagerBase : public engine::Component {
public:
    static constexpr const char* kSaveKey = "level_manager_save_data";
    // A level replacing an open one is created this long after the old one goes.
    static constexpr float kLevelCreationDelay = 1.0f;

    // Settings.
    std::vector<LevelOrderIndex> levelOrder;
    std::vector<engine::Ref<Level>> levelPrefabs;
    int startLevelID = 0;
    bool startWithStartLevel = false;
    bool useWithScenes = false;
    bool loadOnAwake = true;
    // The record's pass phrase. Never logged.
    std::string hashKeyForSaving = SaveManager::kDefaultPassPhrase;
    bool returnToStartWhenGameFinished = false;
    std::vector<int> excludedLevelIDsAfterGameFinished;

    static void Describe(engine::Settings<LevelManagerBase>& s) {
        s.Field("levelOrder", &LevelManagerBase::levelOrder);
        s.Field("levelPrefabs", &LevelManagerBase::levelPrefabs);
        s.Field("startLevelID", &LevelManagerBase::startLevelID);
        s.Field("startWithStartLevel", &LevelManagerBase::startWithStartLevel);
        s.Field("useWithScenes", &LevelManagerBase::useWithScenes);
        s.Field("loadOnAwake", &LevelManagerBase::loadOnAwake);
        s.Field("hashKeyForSaving", &LevelManagerBase::hashKeyForSaving);
        s.Field("returnToStartWhenGameFinished", &LevelManagerBase::returnToStartWhenGameFinished);
        s.Field("excludedLevelIDsAfterGameFinished", &LevelManagerBase::excludedLevelIDsAfterGameFinished);
    }

    LevelManagerBase();

    // The first level manager that woke and still lives; null when there is none.
    static LevelManagerBase* Instance();

    // The open level; null while none is open (also between the old level's destruction and the
    // delayed creation of the new one).
    Level* CurrentLevel() const { return _currentLevel.get(); }
    int CurrentLevelID() const { return _currentLevelID; }
    const std::string& LevelOrderText() const { return _levelOrderText; }
    const std::vector<LevelOrderIndex>& LevelOrder() const { return levelOrder; }
    const LevelManagerSaveData& GetLevelManagerSaveData() const { return *_saveData; }
    // True while a level waits out its creation delay.
    bool IsLevelCreationPending() const { return static_cast<bool>(_pendingCreation); }

    // The wake handler: the order text, scene mode's keeping across loads, the record.
    void Awake() override;
    void OnDestroy() override;

    // Rebuilds the order from the order text (nothing when the text is empty). Entries whose id is
    // not a number are left out with an error; with templates set, so are ids without a template.
    virtual void UpdateLevelOrderFromLevelOrderText();
    // Writes the order as text, keeps it as the order text and returns it.
    virtual std::string CreateLevelOrderText();
    // Opens the current level: its scene in scene mode, else a copy of its template, replacing the
    // open level after the creation delay. At most one creation waits: a newer opening replaces it.
    virtual void OpenCurrentLevel();
    virtual void OpenCurrentLevelScene();
    // Reads the record. A missing record starts a new one and saves it; a damaged one is logged,
    // kept under "level_manager_save_data.damaged" and replaced by a new one, which is saved.
    virtual void Load();
    // Writes the record straight into the preferences and flushes them (the save store's switch
    // does not apply).
    virtual void Save();
    virtual void SaveData();

    // The start decision: the start level, the first play, the last level played when the order is
    // unchanged, else the changed-order rules.
    void CheckLevelChangesAndChangeLevel(bool openLevelImmediately);
    // Finishes the current level and chooses the next.
    void ChangeToNextLevel(bool changeLevelImmediately);
    // Jumps to a level; records it as completed and opens it.
    void ChangeToLevel(int levelId);

    int GetLevelCounter() const { return _saveData->levelCounter; }
    bool IsLevelCompleted(int levelID) const;
    // Does not save.
    void AddLevelToCompletedLevels(int levelID);
    // Replaces the order text without reading it.
    void UpdateLevelOrderText(std::string text) { _levelOrderText = std::move(text); }

    void SetLastLevelID(int id) { _saveData->lastLevelID = id; }
    void SetPreviousLevelID(int id) { _saveData->previousLevelID = id; }
    void SetLastRandomLevelID(int id) { _saveData->lastRandomLevelID = id; }
    void SetLevelOrder(const std::vector<LevelOrderIndex>& order) { _saveData->levelOrder = order; }
    bool IsFirstPlay() const { return _saveData->isFirstPlay; }
    // Clears the first-play flag.
    void SetIsFirstPlay() { _saveData->isFirstPlay = false; }
    const std::vector<LevelOrderIndex>& GetLevelOrderFromSaveData() const { return _saveData->levelOrder; }
    int GetLastRandomLevelID() const { return _saveData->lastRandomLevelID; }
    int GetLastLevelID() const { return _saveData->lastLevelID; }
    int GetPreviousLevelID() const { return _saveData->previousLevelID; }
    const std::vector<int>& GetNewOrOrderChangedLevels() const { return _saveData->newOrOrderChangedLevels; }
    void IncreaseLevelCounter() { ++_saveData->levelCounter; }
    void ClearNewOrOrderChangedLevelsFromSaveData() { _saveData->newOrOrderChangedLevels.clear(); }
    void RemoveLevelFromNewOrOrderChangedLevels(int levelID);
    // Appends each id not queued yet.
    void AddNewOrOrderChangedLevels(const std::vector<int>& levelIDs);
    void SetLevelPrefabs(const std::vector<engine::Ref<Level>>& prefabs) { levelPrefabs = prefabs; }
    void SetExcludedLevelIDs(const std::vector<int>& ids) { excludedLevelIDsAfterGameFinished = ids; }
    void SetStartWithStartLevel(bool value, int levelID) {
        startWithStartLevel = value;
        startLevelID = levelID;
    }
    void SetReturnToStartWhenGameFinished(bool value) { returnToStartWhenGameFinished = value; }

protected:
    void SetCurrentLevelID(int id) { _currentLevelID = id; }

private:
    int PositionInOrder(int levelID) const;
    bool IsExcluded(int levelID) const;
    // Rules of the choices (see the .cpp).
    void QueueUnplayedLevels(int bound);
    int LevelByCounter() const;
    int FirstNotExcludedFrom(int index) const;
    int RandomLevel();
    int RandomLevelAvoiding(int avoided);
    int DrawFromOrder();

    Level* FindLevelPrefab(int levelID) const;
    void CreateLevel(Level* levelTemplate);
    void CancelPendingCreation();
    engine::Routine CreateLevelAfterDelay(engine::Ref<Level> levelTemplate);
    void KeepDamagedRecord(const std::string& storedText, const std::string& reason);

    engine::Ref<Level> _currentLevel;
    int _currentLevelID = 0;
    std::string _levelOrderText;
    std::shared_ptr<LevelManagerSaveData> _saveData;
    std::vector<int> _tempLevelOrderForNewlyAddedOrNotPlayedLevels;
    std::vector<int> _tempLevelOrderForSelectingRandomLevel;
    engine::RoutineHandle _pendingCreation;
};

}  // namespace Brindle::LevelManager
