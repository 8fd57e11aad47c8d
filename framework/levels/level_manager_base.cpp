/*
 * Chooses which level is played from a configured order and a stored progress record, then opens
 * it as a copy of a template or as a scene. Waking can load the record;
 * CheckLevelChangesAndChangeLevel then picks the starting level by comparing the configured order
 * with the stored one, and ChangeToNextLevel picks the following ones. Both work on _saveData,
 * which Load replaces, so loading has to come first. Both leave their choice in _currentLevelID,
 * which OpenCurrentLevel reads. A lastRandomLevelID of zero or more marks the phase after the
 * ordered run, when levels are drawn at random or the order loops. Saving turns the record into
 * encrypted XML in the preferences, and loading reverses that.
 */
#include "framework/levels/level_manager_base.h"

#include <algorithm>
#include <optional>

#include "engine/content/scene_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/type_info.h"
#include "engine/storage/preferences.h"
#include "framework/levels/md5_encryption_utility.h"
#include "framework/levels/xml_serialization_utility.h"

ENGINE_REGISTER_COMPONENT(Brindle::LevelManager::LevelManagerBase);

namespace Brindle::LevelManager {

namespace {

// A function-local static is built on first use, so it does not depend on the initialization order
// of other source files.
engine::Ref<LevelManagerBase>& InstanceRef() {
    static engine::Ref<LevelManagerBase> instance;
    return instance;
}

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Ids keep the order of their first insertion, so the queue built with this is played in the order
// it was filled.
void AddOnce(std::vector<int>& ids, int id) {
    if (!Contains(ids, id)) ids.push_back(id);
}

// Ids position by position; names do not count.
bool SameIds(const std::vector<LevelOrderIndex>& a, const std::vector<LevelOrderIndex>& b) {
    // The four-iterator form compares lengths too: orders of different size are unequal and
    // neither is read past its end.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const LevelOrderIndex& x, const LevelOrderIndex& y) { return x.LevelID == y.LevelID; });
}

// With a duplicated id the first position counts; -1 means the id is not in the order.
int PositionIn(const std::vector<LevelOrderIndex>& order, int levelID) {
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i].LevelID == levelID) return static_cast<int>(i);
    return -1;
}

// Index of the counter's level in an order of `n`: the counter-th entry, wrapping past the end.
int CounterIndex(int counter, int n) {
    // The second modulo keeps negative counters in range, and a remainder of 0 stands for the last
    // entry. With n = 3, counter 3 gives index 2, counter 4 gives 0 and counter 5 gives 1. n must
    // be above 0.
    const int rest = ((counter % n) + n) % n;
    return (rest == 0 ? n : rest) - 1;
}

}  // namespace

// The record exists from construction on, and the loading paths replace it with another one
// instead of clearing it, so the accessors dereference _saveData without a check.
LevelManagerBase::LevelManagerBase() : _saveData(std::make_shared<LevelManagerSaveData>()) {}

LevelManagerBase* LevelManagerBase::Instance() { return InstanceRef().get(); }

void LevelManagerBase::Awake() {
    // The first manager to wake keeps the place; a later one still runs the rest of its wake
    // handler but is not returned by Instance().
    if (!InstanceRef()) InstanceRef() = this;
    CreateLevelOrderText();
    // Loading a scene would otherwise destroy this object together with the scene it came from.
    if (useWithScenes) engine::DontDestroyOnLoad(gameObject());
    if (loadOnAwake) Load();
}

void LevelManagerBase::OnDestroy() {
    // A manager that is not the registered one must leave the reference alone when it goes.
    if (InstanceRef().get() == this) InstanceRef().reset();
}

// ---- order text ----

std::string LevelManagerBase::CreateLevelOrderText() {
    _levelOrderText = FormatLevelOrder(levelOrder);
    return _levelOrderText;
}

void LevelManagerBase::UpdateLevelOrderFromLevelOrderText() {
    if (_levelOrderText.empty()) return;
    levelOrder.clear();
    // Empty pieces are dropped, so doubled or trailing separators do no harm. "3_Intro,,7" gives
    // "3_Intro" and "7", and these become id 3 named "Intro" and id 7 without a name. The pieces
    // are views into the order text, which must stay unchanged while they are in use.
    const auto split = [](std::string_view text, char sep) {
        std::vector<std::string_view> pieces;
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find(sep, start);
            if (end == std::string_view::npos) end = text.size();
            if (end > start) pieces.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return pieces;
    };
    for (std::string_view piece : split(_levelOrderText, ',')) {
        const std::vector<std::string_view> parts = split(piece, '_');
        // A piece made only of underscores has no parts, and parts[0] would not exist.
        if (parts.empty()) continue;
        const std::optional<int> id = ParseLevelNumber(parts[0]);
        if (!id) {
            engine::Log::Error("Level order text: \"{}\" does not start with a level id; the entry is left out", piece);
            continue;
        }
        std::optional<std::string> name;
        // Only the second part becomes the name: "3_A_B" yields "A". It is copied because the part
        // is just a view into the text.
        if (parts.size() > 1) name = std::string(parts[1]);
        // An id without a template is dropped without a log entry. With no templates set, as scene
        // mode allows, the check is skipped and the id stays.
        if (!levelPrefabs.empty() && !FindLevelPrefab(*id)) continue;
        levelOrder.emplace_back(*id, std::move(name));
    }
}

// ---- the start decision ----

void LevelManagerBase::CheckLevelChangesAndChangeLevel(bool openLevelImmediately) {
    LevelManagerSaveData& d = *_saveData;
    const auto open = [&] {
        if (openLevelImmediately) OpenCurrentLevel();
    };

    // This case comes before the check for an empty order because it needs no order. It opens the
    // level whatever openLevelImmediately says, and it leaves the first-play flag as it was.
    if (startWithStartLevel) {
        d.lastLevelID = startLevelID;
        d.previousLevelID = startLevelID;
        // Copies the configured order into the record; the next start compares against this copy.
        SetLevelOrder(levelOrder);
        SaveData();
        _currentLevelID = startLevelID;
        OpenCurrentLevel();
        return;
    }
    if (levelOrder.empty()) {
        engine::Log::Error("The level order is empty: no level can be chosen");
        return;
    }
    if (d.isFirstPlay) {
        // Clears the flag before the save below, so the next start with this record goes on to
        // compare orders.
        SetIsFirstPlay();
        d.lastLevelID = levelOrder.front().LevelID;
        d.previousLevelID = levelOrder.front().LevelID;
        SetLevelOrder(levelOrder);
        SaveData();
        _currentLevelID = levelOrder.front().LevelID;
        open();
        engine::Log::Info("Is First Play!");
        return;
    }

    const std::vector<LevelOrderIndex> saved = d.levelOrder;
    // Only ids are compared, so renaming a level does not count as a changed order.
    if (SameIds(saved, levelOrder)) {
        // The queue stays: a level queued by an earlier change is still to be played.
        _currentLevelID = d.lastLevelID;
        SaveData();
        open();
        return;
    }

    engine::Log::Info("Level Orders Not Same!");
    // Queued levels were chosen for the old order. The queue is refilled below only where
    // returnToStartWhenGameFinished is off.
    ClearNewOrOrderChangedLevelsFromSaveData();
    const int lastRandom = d.lastRandomLevelID;
    const bool backToStart = returnToStartWhenGameFinished;
    const int lastPosition = PositionInOrder(d.lastLevelID);
    int level = 0;

    if (!saved.empty() && lastPosition >= 0 && PositionIn(saved, d.lastLevelID) == lastPosition) {
        // The last level played stands where it stood: resume it.
        level = d.lastLevelID;
        // Saved order 1,2,3 with level 2 last and 1 completed, new order 1,2,4,3: level 2 is still
        // at index 1 and is resumed, while 2, 4 and 3 are queued. Finishing 2 removes it from the
        // queue, and 4 comes next.
        if (!backToStart) QueueUnplayedLevels(-1);
    } else if (lastRandom < 0 && backToStart) {
        level = LevelByCounter();
    } else if (lastRandom < 0 && lastPosition >= 0) {
        // The last level has moved, so only unplayed levels now in front of it are queued; the
        // normal walk reaches those behind it. Saved 1,2,3 with 2 last and 1 completed, new order
        // 5,1,2,3: 5 is queued and 2 is resumed, then 5 is played, then 3.
        QueueUnplayedLevels(lastPosition);
        level = d.lastLevelID;
    } else if (lastRandom < 0) {
        // The last level is no longer in the order, so there is no position to go on from and the
        // whole order is searched for unplayed levels.
        QueueUnplayedLevels(-1);
        if (!_tempLevelOrderForNewlyAddedOrNotPlayedLevels.empty()) {
            level = _tempLevelOrderForNewlyAddedOrNotPlayedLevels.front();
        } else {
            level = RandomLevel();
            // Setting this starts the random phase: ChangeToNextLevel tests it first.
            d.lastRandomLevelID = level;
        }
    } else if (!backToStart) {
        // In the random phase unplayed levels come first, then the last random level if the order
        // still holds it, and a new draw only after that.
        QueueUnplayedLevels(-1);
        if (!_tempLevelOrderForNewlyAddedOrNotPlayedLevels.empty()) {
            level = _tempLevelOrderForNewlyAddedOrNotPlayedLevels.front();
        } else if (PositionInOrder(lastRandom) >= 0) {
            level = lastRandom;
        } else if (excludedLevelIDsAfterGameFinished.empty()) {
            level = DrawFromOrder();
        } else {
            level = RandomLevel();
        }
        d.lastRandomLevelID = level;
    } else {
        // Wrapping by the saved size keeps the index the counter had in the old order. With 3
        // saved entries, 5 new ones and counter 5 the index is 1, where LevelByCounter would give
        // 4. A shorter new order may not have that index, so it wraps by its own size instead.
        if (!saved.empty() && levelOrder.size() >= saved.size()) {
            const int index = CounterIndex(d.levelCounter, static_cast<int>(saved.size()));
            level = levelOrder[static_cast<size_t>(index)].LevelID;
            if (IsExcluded(level)) level = FirstNotExcludedFrom(index);
        } else {
            level = LevelByCounter();
        }
        d.lastRandomLevelID = level;
    }
    // Whatever opens is what a restart with this order reopens.
    d.lastLevelID = level;
    _currentLevelID = level;
    open();
    // Storing the new order ends the changed-order rules: the next start finds equal ids and
    // resumes lastLevelID.
    SetLevelOrder(levelOrder);
    SaveData();
}

// Queues, once each, the order's levels before `bound` (the whole order for -1) that are neither
// excluded nor completed.
void LevelManagerBase::QueueUnplayedLevels(int bound) {
    // This list outlives the call: CheckLevelChangesAndChangeLevel reads its front to choose the
    // level. It may hold an id twice; the queue in the record does not take the second one.
    _tempLevelOrderForNewlyAddedOrNotPlayedLevels.clear();
    const size_t end = bound < 0 ? levelOrder.size() : std::min(levelOrder.size(), static_cast<size_t>(bound));
    for (size_t i = 0; i < end; ++i) {
        const int id = levelOrder[i].LevelID;
        if (IsExcluded(id) || IsLevelCompleted(id)) continue;
        _tempLevelOrderForNewlyAddedOrNotPlayedLevels.push_back(id);
    }
    AddNewOrOrderChangedLevels(_tempLevelOrderForNewlyAddedOrNotPlayedLevels);
}

// The level counter's entry of the order, wrapping past its end; an excluded one gives way to the
// next that is not.
int LevelManagerBase::LevelByCounter() const {
    const int n = static_cast<int>(levelOrder.size());
    const int counter = _saveData->levelCounter;
    // The order must not be empty here, since CounterIndex divides by n; the start decision
    // returns early on an empty order.
    const int index = counter >= 1 && n >= counter ? counter - 1 : CounterIndex(counter, n);
    const int id = levelOrder[static_cast<size_t>(index)].LevelID;
    if (!excludedLevelIDsAfterGameFinished.empty() && IsExcluded(id)) return FirstNotExcludedFrom(index);
    return id;
}

// The first level from `index` on that is not excluded, wrapping to the start; the first entry when
// every level is excluded.
int LevelManagerBase::FirstNotExcludedFrom(int index) const {
    const int n = static_cast<int>(levelOrder.size());
    // With order 1,2,3,4, level 4 excluded and index 3, this loop finds nothing and the one below
    // wraps round to level 1.
    for (int i = std::max(0, index); i < n; ++i)
        if (!IsExcluded(levelOrder[static_cast<size_t>(i)].LevelID)) return levelOrder[static_cast<size_t>(i)].LevelID;
    for (int i = 0; i < std::min(index, n); ++i)
        if (!IsExcluded(levelOrder[static_cast<size_t>(i)].LevelID)) return levelOrder[static_cast<size_t>(i)].LevelID;
    return levelOrder.front().LevelID;
}

// A level drawn from those not excluded; from the whole order when all are.
int LevelManagerBase::RandomLevel() {
    _tempLevelOrderForSelectingRandomLevel.clear();
    for (const LevelOrderIndex& e : levelOrder)
        if (!IsExcluded(e.LevelID)) _tempLevelOrderForSelectingRandomLevel.push_back(e.LevelID);
    if (_tempLevelOrderForSelectingRandomLevel.empty()) return DrawFromOrder();
    const int n = static_cast<int>(_tempLevelOrderForSelectingRandomLevel.size());
    // The draw relies on the upper bound of Range being exclusive, as n is not a valid index.
    return _tempLevelOrderForSelectingRandomLevel[static_cast<size_t>(engine::Random::Range(0, n))];
}

// A level drawn from those that are neither `avoided`, nor the current level, nor excluded. With no
// such level: `avoided` when some levels are excluded, else any level of the order.
int LevelManagerBase::RandomLevelAvoiding(int avoided) {
    _tempLevelOrderForSelectingRandomLevel.clear();
    for (const LevelOrderIndex& e : levelOrder) {
        // _currentLevelID must still hold the finished level when this runs. With order 1,2,3,
        // avoided 1 and current 2, only 3 is left to draw; with order 1,2 nothing is left and the
        // fallback below may repeat a level.
        if (e.LevelID == avoided || e.LevelID == _currentLevelID || IsExcluded(e.LevelID)) continue;
        _tempLevelOrderForSelectingRandomLevel.push_back(e.LevelID);
    }
    if (_tempLevelOrderForSelectingRandomLevel.empty())
        return excludedLevelIDsAfterGameFinished.empty() ? DrawFromOrder() : avoided;
    const int n = static_cast<int>(_tempLevelOrderForSelectingRandomLevel.size());
    return _tempLevelOrderForSelectingRandomLevel[static_cast<size_t>(engine::Random::Range(0, n))];
}

int LevelManagerBase::DrawFromOrder() {
    const int n = static_cast<int>(levelOrder.size());
    return levelOrder[static_cast<size_t>(engine::Random::Range(0, n))].LevelID;
}

// ---- changing level ----

void LevelManagerBase::ChangeToNextLevel(bool changeLevelImmediately) {
    if (levelOrder.empty()) {
        engine::Log::Error("The level order is empty: no next level can be chosen");
        return;
    }
    LevelManagerSaveData& d = *_saveData;
    // Taken before previousLevelID is overwritten, so that a random choice can avoid the level
    // played before the current one as well.
    const int previousBefore = d.previousLevelID;
    const int current = _currentLevelID;

    // The finish is recorded before the choice: the search below skips completed levels, and the
    // front of the queue must not be the level just finished.
    IncreaseLevelCounter();
    AddLevelToCompletedLevels(current);
    RemoveLevelFromNewOrOrderChangedLevels(current);
    SaveData();

    // A current level missing from the order gives -1, so position + 1 starts at the first entry.
    const int position = PositionInOrder(current);
    const int n = static_cast<int>(levelOrder.size());
    const bool isLast = levelOrder.back().LevelID == current;
    const bool anyExcluded = !excludedLevelIDsAfterGameFinished.empty();
    // The entry after `index`, or the first from there that is not excluded.
    const auto entryFrom = [&](int index) {
        return anyExcluded ? FirstNotExcludedFrom(index) : levelOrder[static_cast<size_t>(index)].LevelID;
    };
    // The next level is chosen before this runs, so the choice still sees the finished level in
    // _currentLevelID. Setting lastRandomLevelID keeps later changes in the phase after the
    // ordered run, even when the level came from the queue.
    const auto becomeRandom = [&](int next) {
        d.lastLevelID = next;
        d.lastRandomLevelID = next;
        _currentLevelID = next;
    };
    const auto becomeOrdered = [&](int next) {
        d.lastLevelID = next;
        _currentLevelID = next;
    };

    if (d.lastRandomLevelID >= 0) {
        d.previousLevelID = current;
        int next = 0;
        if (returnToStartWhenGameFinished) {
            next = isLast ? entryFrom(0) : entryFrom(position + 1);
        } else if (!d.newOrOrderChangedLevels.empty()) {
            // The level stays in the queue until it is finished, so a restart in between does not
            // lose it.
            next = d.newOrOrderChangedLevels.front();
        } else {
            next = RandomLevelAvoiding(current);
        }
        becomeRandom(next);
    } else if (!d.newOrOrderChangedLevels.empty()) {
        // Queued levels come before the end-of-order check, so they are played before the random
        // or looping phase begins.
        d.previousLevelID = current;
        becomeOrdered(d.newOrOrderChangedLevels.front());
    } else if (isLast) {
        d.previousLevelID = current;
        becomeRandom(returnToStartWhenGameFinished ? entryFrom(0) : RandomLevelAvoiding(previousBefore));
    } else if (!returnToStartWhenGameFinished) {
        std::optional<int> next;
        // Exclusions are not applied during the ordered run. With order 1,2,3,4, levels 1 to 3
        // completed and 2 current, the next is 4. If nothing later is unplayed, the random phase
        // begins.
        for (int i = position + 1; i < n && !next; ++i) {
            const int id = levelOrder[static_cast<size_t>(i)].LevelID;
            if (!IsLevelCompleted(id)) next = id;
        }
        d.previousLevelID = current;
        if (next) {
            becomeOrdered(*next);
        } else {
            becomeRandom(RandomLevelAvoiding(previousBefore));
        }
    } else {
        d.previousLevelID = current;
        // The index is valid: if the current level stood at the last position, isLast would have
        // taken the branch above.
        becomeOrdered(levelOrder[static_cast<size_t>(position + 1)].LevelID);
    }

    SaveData();
    if (changeLevelImmediately) OpenCurrentLevel();
}

void LevelManagerBase::ChangeToLevel(int levelId) {
    // The target, not the level being left, is marked completed. The level counter and the queue
    // stay as they are, and the id is not checked against the order.
    AddLevelToCompletedLevels(levelId);
    // Has to come before _currentLevelID is changed, or the level being left would be lost.
    _saveData->previousLevelID = _currentLevelID;
    _saveData->lastLevelID = levelId;
    _currentLevelID = levelId;
    SaveData();
    OpenCurrentLevel();
}

bool LevelManagerBase::IsLevelCompleted(int levelID) const { return Contains(_saveData->completedLevels, levelID); }

void LevelManagerBase::AddLevelToCompletedLevels(int levelID) { AddOnce(_saveData->completedLevels, levelID); }

void LevelManagerBase::RemoveLevelFromNewOrOrderChangedLevels(int levelID) {
    std::vector<int>& q = _saveData->newOrOrderChangedLevels;
    q.erase(std::remove(q.begin(), q.end(), levelID), q.end());
}

void LevelManagerBase::AddNewOrOrderChangedLevels(const std::vector<int>& levelIDs) {
    for (int id : levelIDs) AddOnce(_saveData->newOrOrderChangedLevels, id);
}

int LevelManagerBase::PositionInOrder(int levelID) const { return PositionIn(levelOrder, levelID); }

bool LevelManagerBase::IsExcluded(int levelID) const { return Contains(excludedLevelIDsAfterGameFinished, levelID); }

// ---- opening ----

Level* LevelManagerBase::FindLevelPrefab(int levelID) const {
    // Empty slots are skipped, and the first template with the id wins.
    for (const engine::Ref<Level>& prefab : levelPrefabs)
        if (prefab && prefab->LevelID() == levelID) return prefab.get();
    return nullptr;
}

void LevelManagerBase::OpenCurrentLevel() {
    if (useWithScenes) {
        OpenCurrentLevelScene();
        return;
    }
    // Looked up before anything is destroyed, so a missing template leaves the open level
    // standing.
    Level* levelTemplate = FindLevelPrefab(_currentLevelID);
    if (!levelTemplate) {
        // A level still waiting to be created is not the current one any more.
        CancelPendingCreation();
        engine::Log::Error("Level Prefab Not Found!");
        return;
    }
    if (_pendingCreation || _currentLevel) {
        // One creation at a time: a newer opening replaces the waiting one and waits in its turn.
        CancelPendingCreation();
        if (_currentLevel) {
            engine::Destroy(_currentLevel->gameObject());
            _currentLevel.reset();
        }
        // The wait starts afresh with each opening: with nothing open yet replaced, openings at 0
        // s and 0.4 s create only the second level, at about 1.4 s.
        _pendingCreation = StartRoutine(CreateLevelAfterDelay(levelTemplate));
        // Without a handle no routine would create the level later, so it is created at once
        // below.
        if (_pendingCreation) return;
    }
    CreateLevel(levelTemplate);
}

void LevelManagerBase::OpenCurrentLevelScene() {
    // The id serves as a build index: with 5 scenes in the build, ids 0 to 4 can be loaded.
    if (_currentLevelID >= 0 && _currentLevelID < engine::SceneManager::sceneCountInBuild()) {
        engine::SceneManager::LoadScene(_currentLevelID);
        return;
    }
    engine::Log::Error("Current Level Is Not In The Build Settings! LevelID => {}", _currentLevelID);
}

void LevelManagerBase::CreateLevel(Level* levelTemplate) {
    _currentLevel = engine::Instantiate(levelTemplate, engine::Vector3::zero(), engine::Quaternion::identity());
}

void LevelManagerBase::CancelPendingCreation() {
    if (!_pendingCreation) return;
    StopRoutine(_pendingCreation);
    _pendingCreation = {};
}

// The template is held as a Ref across the wait and tested again afterwards, because it may be
// gone by then.
engine::Routine LevelManagerBase::CreateLevelAfterDelay(engine::Ref<Level> levelTemplate) {
    co_await engine::Seconds(kLevelCreationDelay);
    // Cleared before either exit, so the manager does not go on reporting a pending creation once
    // the wait is over.
    _pendingCreation = {};
    if (!levelTemplate) {
        engine::Log::Error("Level Prefab Not Found!");
        co_return;
    }
    CreateLevel(levelTemplate.get());
}

// ---- the record ----

void LevelManagerBase::SaveData() { Save(); }

void LevelManagerBase::Save() {
    // Load has to use the same hashKeyForSaving to read this text back.
    const std::string text =
        Md5EncryptionUtility::Encrypt(XmlSerializationUtility::Serialize(*_saveData), hashKeyForSaving);
    try {
        engine::Preferences::SetString(kSaveKey, text);
        engine::Preferences::Flush();
    } catch (const engine::PreferencesError& e) {
        // The record stays in memory; the next save tries again.
        engine::Log::Error("Could not save \"{}\": {}", kSaveKey, e.what());
    }
}

void LevelManagerBase::Load() {
    std::string stored;
    try {
        if (!engine::Preferences::HasKey(kSaveKey)) {
            _saveData = std::make_shared<LevelManagerSaveData>();
            Save();
            return;
        }
        stored = engine::Preferences::GetString(kSaveKey);
    } catch (const engine::PreferencesError& e) {
        // Nothing is written over a record that could not be read.
        engine::Log::Error("Could not load \"{}\": {}; playing on a new record", kSaveKey, e.what());
        _saveData = std::make_shared<LevelManagerSaveData>();
        return;
    }
    // The stored text is kept unchanged next to the decoded form, because a failure in either step
    // hands the original to KeepDamagedRecord.
    engine::Result<std::string> xml = Md5EncryptionUtility::Decrypt(stored, hashKeyForSaving);
    if (!xml) {
        KeepDamagedRecord(stored, xml.error());
        return;
    }
    engine::Result<LevelManagerSaveData> record = XmlSerializationUtility::Deserialize(*xml);
    if (!record) {
        KeepDamagedRecord(stored, record.error());
        return;
    }
    // Reached only when both steps succeeded. The record is a new object, so references taken
    // earlier from GetLevelManagerSaveData must be fetched again. _currentLevelID does not change
    // until a level is chosen.
    _saveData = std::make_shared<LevelManagerSaveData>(std::move(*record));
}

void LevelManagerBase::KeepDamagedRecord(const std::string& storedText, const std::string& reason) {
    std::string kept = std::string(kSaveKey) + ".damaged";
    try {
        // An earlier damaged copy that differs is kept too.
        for (int n = 1; engine::Preferences::HasKey(kept) && engine::Preferences::GetString(kept) != storedText; ++n)
            kept = std::string(kSaveKey) + ".damaged." + std::to_string(n);
        // The key exists here only if it holds this very text, and then there is nothing to write.
        if (!engine::Preferences::HasKey(kept)) {
            engine::Preferences::SetString(kept, storedText);
            engine::Preferences::Flush();
        }
    } catch (const engine::PreferencesError& e) {
        engine::Log::Error("\"{}\" could not be read ({}) nor kept aside ({}); playing on a new record", kSaveKey,
                           reason, e.what());
        // Returns without saving, because Save would replace the only copy of the text that could
        // not be kept aside.
        _saveData = std::make_shared<LevelManagerSaveData>();
        return;
    }
    engine::Log::Error("\"{}\" could not be read: {}; its stored text is kept under \"{}\" and a new record is used",
                       kSaveKey, reason, kept);
    _saveData = std::make_shared<LevelManagerSaveData>();
    // Comes after the copy is stored, since it overwrites the damaged text under the main key.
    Save();
}

}  // namespace Brindle::LevelManager
