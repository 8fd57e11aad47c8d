/*
 * Leads the player through a list of quests one at a time and keeps the progress in a saved
 * record. A level transition starts the chain: the list is built, the record loaded, finished
 * quests put away and the rest subscribed to. From then on progress events write the record, and a
 * claim moves the index, saves, and announces the next quest after a pause. The base class holds
 * these rules; the derived class supplies the record's key, the storage and the announcement.
 */
#include "progression/quests/level_quest_manager.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/tween/tween.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/levels/level_manager_base.h"
#include "framework/save/save_manager.h"
#include "progression/quests/quest.h"
#include "world/planet/planet.h"

ENGINE_REGISTER_COMPONENT(VerimoLevelQuestManager);
ENGINE_REGISTER_RECORD(QuestManagerSettings, "QuestManagerSettings");
ENGINE_REGISTER_RECORD(QuestSaveData, "QuestSaveData");
ENGINE_REGISTER_RECORD(QuestManagerSaveData, "QuestManagerSaveData");

namespace {

engine::Ref<LevelQuestManager>& InstanceRef() {
    static engine::Ref<LevelQuestManager> instance;
    return instance;
}

}  // namespace

LevelQuestManager* LevelQuestManager::Instance() { return InstanceRef().get(); }

const QuestManagerSettings& LevelQuestManager::GetQuestManagerSettings() const {
    // Static, so the returned reference stays valid when no asset is set.
    static const QuestManagerSettings defaults;
    return settings ? *settings : defaults;
}

void LevelQuestManager::Awake() {
    if (LevelQuestManager* active = Instance(); active && active != this) {
        engine::Destroy(gameObject());
        return;
    }
    InstanceRef() = this;
}

void LevelQuestManager::OnDestroy() {
    // Unsubscribe accepts null, so quests destroyed before the manager need no check here.
    for (const engine::Ref<Quest>& q : _quests) Unsubscribe(q.get());
    if (InstanceRef().get() == this) InstanceRef().reset();
}

bool LevelQuestManager::IsCurrentQuest(const Quest* quest) const {
    return quest && currentQuest && currentQuest.get() == quest;
}

void LevelQuestManager::Subscribe(Quest* quest) {
    if (!quest) return;
    // Removing first keeps a single handler per event when the chain is initialized again over the
    // same list.
    Unsubscribe(quest);
    quest->QuestProgressUpdated.Add(this, &LevelQuestManager::OnQuestProgressUpdated);
    quest->RewardCollected.Add(this, &LevelQuestManager::OnQuestRewardCollected);
}

void LevelQuestManager::Unsubscribe(Quest* quest) {
    if (!quest) return;
    quest->QuestProgressUpdated.Remove(this, &LevelQuestManager::OnQuestProgressUpdated);
    quest->RewardCollected.Remove(this, &LevelQuestManager::OnQuestRewardCollected);
}

void LevelQuestManager::SkipCollectedQuests() {
    // A reference into the record, so each step forward changes the index that is saved later. The
    // record must exist before this is called.
    int& index = questManagerSaveData->currentQuestIndex;
    while (index >= 0 && index < static_cast<int>(_quests.size())) {
        Quest* quest = _quests[static_cast<size_t>(index)].get();
        if (quest) {
            const std::shared_ptr<QuestSaveData>& record = quest->QuestSaveData();
            // Both flags are needed to move on: a completed quest whose reward is unclaimed stays
            // current.
            if (!record->isCompleted || !record->isRewardCollected) return;
            Unsubscribe(quest);
            quest->gameObject()->SetActive(false);
        }
        // Destroyed quests are passed over too. With index 1, quests 1 and 2 claimed and quest 3
        // open, the index ends at 3.
        ++index;
    }
}

void LevelQuestManager::InitializeQuestManager() {
    // The list is built once, from children active at that time. Finished quests are deactivated
    // later, so a rebuild would drop them and shift the positions the saved index refers to.
    if (!_listBuilt) {
        _listBuilt = true;
        for (engine::Transform* child : transform()->children()) {
            if (!child->gameObject()->activeInHierarchy()) continue;
            if (Quest* quest = child->gameObject()->GetComponent<Quest>()) _quests.emplace_back(quest);
        }
    }
    LoadQuestManagerSaveData();
    // A load that leaves no record must not stop the chain, as everything below dereferences it.
    if (!questManagerSaveData) questManagerSaveData = std::make_shared<QuestManagerSaveData>();
    if (questManagerSaveData->currentQuestIndex < 0) questManagerSaveData->currentQuestIndex = 0;
    const int count = static_cast<int>(_quests.size());
    if (questManagerSaveData->currentQuestIndex < count) {
        for (int i = 0; i < count; ++i) {
            Quest* quest = _quests[static_cast<size_t>(i)].get();
            if (!quest) continue;
            // Quests before the index are put away without loading their entries; the entries
            // themselves stay in the record.
            if (i < questManagerSaveData->currentQuestIndex) {
                Unsubscribe(quest);
                quest->gameObject()->SetActive(false);
                continue;
            }
            auto entry = questManagerSaveData->questsSaveData.find(quest->QuestId());
            if (entry != questManagerSaveData->questsSaveData.end() && entry->second) {
                quest->LoadQuestSaveData(entry->second);
                // A quest claimed ahead of the index is put away now, and SkipCollectedQuests
                // steps over it when the index gets there.
                if (entry->second->isCompleted && entry->second->isRewardCollected) {
                    Unsubscribe(quest);
                    quest->gameObject()->SetActive(false);
                    continue;
                }
            }
            Subscribe(quest);
        }
        // Runs after the loop because it reads the state just loaded into the quests.
        SkipCollectedQuests();
    }
    // Tested again because the skip may have moved the index past the last quest.
    if (questManagerSaveData->currentQuestIndex < count) {
        currentQuest = _quests[static_cast<size_t>(questManagerSaveData->currentQuestIndex)];
        // Called directly, this announces the current quest and saves the record with the
        // corrected index.
        OnQuestProgressUpdated(currentQuest);
    } else {
        for (const engine::Ref<Quest>& q : _quests) {
            if (!q) continue;
            Unsubscribe(q.get());
            q->gameObject()->SetActive(false);
        }
        currentQuest = {};
    }
}

void LevelQuestManager::OnQuestProgressUpdated(engine::Ref<Quest> quest) {
    if (!quest) return;
    // Progress of a quest that is not current is saved without an announcement.
    if (IsCurrentQuest(quest.get())) UpdateQuestPanel();
    ChangeQuestSaveDataAndSave(quest.get());
}

void LevelQuestManager::OnQuestRewardCollected(engine::Ref<Quest> quest) {
    if (!quest || !questManagerSaveData) return;
    Unsubscribe(quest.get());
    quest->gameObject()->SetActive(false);
    questManagerSaveData->currentQuestIndex += 1;
    questManagerSaveData->questsSaveData[quest->QuestId()] = quest->QuestSaveData();
    // The index may now point at a quest claimed earlier; those are passed before the next current
    // quest is chosen.
    SkipCollectedQuests();
    const int index = questManagerSaveData->currentQuestIndex;
    currentQuest = index < static_cast<int>(_quests.size()) ? _quests[static_cast<size_t>(index)] : engine::Ref<Quest>{};
    // Saving comes after the index has settled, so a restart resumes at the next quest and not at
    // the claimed one.
    ChangeQuestSaveDataAndSave(quest.get());
    StartRoutine(WaitAndUpdateQuestPanelAndShowIndicator(engine::Ref<LevelQuestManager>(this)));
}

void LevelQuestManager::ChangeQuestSaveDataAndSave(Quest* quest) {
    if (!quest || !questManagerSaveData) return;
    // The map shares the quest's own record and does not copy it.
    questManagerSaveData->questsSaveData[quest->QuestId()] = quest->QuestSaveData();
    SaveQuestManagerSaveData();
}

engine::Routine LevelQuestManager::WaitAndUpdateQuestPanelAndShowIndicator(engine::Ref<LevelQuestManager> self) {
    // The manager may be destroyed during the pause, so the reference is tested again after it.
    co_await engine::Seconds(self ? self->GetQuestManagerSettings().delayBetweenQuests : 0.0f);
    if (self) self->UpdateQuestPanel();
}

// ---- the game's manager ----

std::string VerimoLevelQuestManager::SaveKey(int levelId) { return fmt::format("Level{}_QuestManagerSaveData", levelId); }

void VerimoLevelQuestManager::OnEnable() {
    Brindle::EventManager::Get<LevelTransitionCompleted>().AddListener(
        this, &VerimoLevelQuestManager::OnLevelTransitionCompleted);
}

void VerimoLevelQuestManager::OnDisable() {
    Brindle::EventManager::Get<LevelTransitionCompleted>().RemoveListener(
        this, &VerimoLevelQuestManager::OnLevelTransitionCompleted);
}

void VerimoLevelQuestManager::OnLevelTransitionCompleted(engine::Ref<Planet> planet) {
    // Another planet's reveal is not this chain's start.
    const Brindle::LevelManager::Level* own = gameObject()->GetComponentInParent<Brindle::LevelManager::Level>(true);
    // An empty planet, or a manager outside any level, passes this test and starts the chain.
    if (own && planet && own != static_cast<const Brindle::LevelManager::Level*>(planet.get())) return;
    InitializeQuestManager();
    // A second announcement, on unscaled time so that it also comes while the game is paused. For
    // a finished chain it is the first one, since initialization announces nothing then.
    engine::Tween::DelayedCall(2.0f, this, &VerimoLevelQuestManager::UpdateQuestPanel).SetIgnoreTimeScale(true);
}

void VerimoLevelQuestManager::InitializeQuestManager() {
    // Fixed at the first start: the level above this object, else the current level, else 0. Later
    // starts keep the id, so the record stays under one key even if the current level changes.
    if (_recordLevelId < 0) {
        if (const auto* own = gameObject()->GetComponentInParent<Brindle::LevelManager::Level>(true)) {
            _recordLevelId = own->LevelID();
        } else if (Brindle::LevelManager::LevelManagerBase* levels = Brindle::LevelManager::LevelManagerBase::Instance()) {
            _recordLevelId = levels->CurrentLevelID();
        } else {
            _recordLevelId = 0;
        }
    }
    // The base start loads the record, and its key needs the id set above.
    LevelQuestManager::InitializeQuestManager();
}

void VerimoLevelQuestManager::UpdateQuestPanel() {
    // The quest may be empty, which tells listeners that none is current.
    Brindle::EventManager::Get<QuestManagerStateUpdated>().Execute(currentQuest);
}

void VerimoLevelQuestManager::LoadQuestManagerSaveData() {
    Brindle::SaveManager::SaveManager* store = Brindle::SaveManager::SaveManager::Instance();
    if (!store) {
        engine::Log::Error("VerimoLevelQuestManager => no save store to load \"{}\" from; starting a new record",
                           SaveKey(_recordLevelId));
        questManagerSaveData = std::make_shared<QuestManagerSaveData>();
        return;
    }
    questManagerSaveData = store->LoadSaveData<QuestManagerSaveData>(SaveKey(_recordLevelId)).ValueOrNew();
}

void VerimoLevelQuestManager::SaveQuestManagerSaveData() {
    // Before the first start there is no record of its own to write.
    if (_recordLevelId < 0 || !questManagerSaveData) return;
    // Without a store the record stays in memory only.
    if (Brindle::SaveManager::SaveManager* store = Brindle::SaveManager::SaveManager::Instance())
        store->SaveData(SaveKey(_recordLevelId), questManagerSaveData);
}
