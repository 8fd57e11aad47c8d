/*
 * Counts a quest's progress in a shared save record, settles its reward and drives its camera pan.
 * Progress is clamped and stored, completion is flagged, and listeners are told afterwards; a
 * claim then works from the same record. A pan is a chain of callbacks running from PanActions
 * through OnCameraArrived, OnPanWaitEnded and OnCameraBack to EndPan. The _isPanning flag ties the
 * chain together: callbacks that arrive after it is cleared do nothing, and OnDisable uses it to
 * cut a running pan short.
 */
#include "progression/quests/quest.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/tween/tween.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/levels/level_manager_base.h"
#include "framework/sequences/game_sequence_controller.h"
#include "progression/quests/level_quest_manager.h"
#include "services/analytics/game_event_manager.h"
#include "world/camera/camera_controller.h"
#include "world/flow/game_manager.h"
#include "world/flow/level_manager.h"
#include "world/planet/planet.h"
#include "world/planet/planet_data_entry.h"
#include "world/rendering/curved_world_manager.h"

ENGINE_REGISTER_COMPONENT(QuestIndicator);

namespace {

float PlayTime() {
    const GameManager* game = GameManager::Instance();
    return game ? game->GetTotalPlaytime() : 0.0f;
}

// The open planet's world bend, or the bend as it stands without one.
float PlanetCurve() {
    if (LevelManager* levels = LevelManager::Instance())
        if (Planet* planet = levels->CurrentPlanet())
            if (const PlanetDataEntry* data = planet->GetPlanetDataEntry()) return data->curveAmount;
    CurvedWorldManager* bend = CurvedWorldManager::Instance();
    return bend ? bend->CurveAmount() : 0.0f;
}

}  // namespace

// ---- marker ----

void QuestIndicator::OnEnable() {
    Brindle::EventManager::Get<LevelTransitionStarted>().AddListener(this, &QuestIndicator::OnLevelTransitionStarted);
}

// Mirrors OnEnable so the event bus does not keep a listener for a marker that is disabled or
// destroyed.
void QuestIndicator::OnDisable() {
    Brindle::EventManager::Get<LevelTransitionStarted>().RemoveListener(this,
                                                                        &QuestIndicator::OnLevelTransitionStarted);
}

void QuestIndicator::OnLevelTransitionStarted() { engine::Destroy(gameObject()); }

// ---- bend rule ----

QuestPanBend QuestPanBend::For(float distance, float curve) {
    // With a curve of 20, a target at 12 is far and eases the bend to 8, while one at 50 is
    // clamped to 20 and eases it to 0. A target at 3 is near, and PanActions then ignores
    // outbound. A curve of 5 or less never gives a far pan.
    const float clamped = std::min(distance, curve);
    QuestPanBend bend;
    bend.far = clamped > 5.0f;
    bend.outbound = curve - clamped;
    return bend;
}

// ---- quest ----

void Quest::Awake() {
    // Replaces whatever record is held, so a saved record has to be loaded after Awake or it is
    // lost.
    _questSaveData = std::make_shared<::QuestSaveData>();
    _questReward = gameObject()->GetComponent<::QuestReward>();
}

int Quest::LevelId() const {
    const Brindle::LevelManager::LevelManagerBase* levels = Brindle::LevelManager::LevelManagerBase::Instance();
    return levels ? levels->CurrentLevelID() : 0;
}

void Quest::IncreaseQuestProgress(int amount) {
    // Leaving here once complete keeps the completion report and the progress event from
    // repeating.
    if (_questSaveData->isCompleted) return;
    LevelQuestManager* manager = LevelQuestManager::Instance();
    const bool isCurrent = manager && manager->IsCurrentQuest(this);
    if (!isCurrent && !canUpdatedOnBackground) return;
    // std::clamp needs its lower bound to be no greater than its upper one, so a negative amount
    // is raised to 0 first.
    const int target = std::max(amountForCompletion, 0);
    // Overshoot is cut off: progress 3 plus 4 toward a target of 5 stores 5. A negative amount can
    // lower progress, but not below 0.
    _questSaveData->progress = std::clamp(_questSaveData->progress + amount, 0, target);
    if (_questSaveData->progress >= amountForCompletion) {
        if (_questIndicator) engine::Destroy(_questIndicator.get());
        _questIndicator = {};
        _questSaveData->isCompleted = true;
        GameEventManager::Instance()->QuestCompleted(LevelId(), questName, PlayTime());
    }
    // Raised after the flag is set, so a listener that asks IsCompleted on the last step already
    // gets true.
    QuestProgressUpdated.Raise(engine::Ref<Quest>(this));
    engine::Log::Info("Quest Progress Increased!");
}

void Quest::LoadQuestSaveData(std::shared_ptr<::QuestSaveData> record) {
    if (!record) return;
    // The record is adopted, not copied: later progress and claims are written into the object
    // that other holders of the pointer see.
    _questSaveData = std::move(record);
    _questSaveData->progress = std::clamp(_questSaveData->progress, 0, std::max(amountForCompletion, 0));
    // Completes silently, with no report or event. The flag is only ever set here, so a record
    // saved as complete stays so even if the required amount has since grown.
    if (_questSaveData->progress >= amountForCompletion) _questSaveData->isCompleted = true;
}

void Quest::GiveReward() {
    // A second claim (the HUD can offer one while its entry animation still runs) must not pay twice.
    if (_questSaveData->isRewardCollected || !_questSaveData->isCompleted) return;
    if (_questReward) {
        _questReward->GiveReward({});
        _questSaveData->isRewardCollected = true;
        GameEventManager::Instance()->QuestRewardCollected(LevelId(), questName, PlayTime());
    } else {
        // A quest without a reward component still closes its claim and raises RewardCollected,
        // but reports no collected reward.
        _questSaveData->isRewardCollected = true;
    }
    RewardCollected.Raise(engine::Ref<Quest>(this));
}

void Quest::Pan(bool isFirstPan) {
    if (isFirstPan) {
        if (!objectToPan) return;
        engine::Ref<Quest> self(this);
        // The queued step checks the quest again when its turn comes, because it may have been
        // destroyed or disabled while waiting.
        GameSequenceController::AddNewGameSequence(std::make_shared<GameSequence>(
            [self] {
                if (!self) return;
                // A quest put away while it waited gives its turn back at once.
                if (!self->gameObject()->activeInHierarchy() || !self->enabled()) {
                    self->SequenceCompleteCallback.Raise();
                    return;
                }
                self->PanActions();
            },
            engine::Ref<ISequenceable>(this)));
        return;
    }
    CameraController* camera = CameraController::Instance();
    // A later pan that cannot start now is dropped, not queued.
    if (_isPanning || !objectToPan || !LevelQuestManager::Instance() || !camera || !camera->CanFollow()) return;
    PanActions();
}

void Quest::PanActions() {
    CameraController* camera = CameraController::Instance();
    if (!objectToPan || !camera) {
        engine::Log::Error("Quest => \"{}\" cannot pan: {}", questName, !camera ? "no camera rig" : "no target");
        // Raised on failure too, since a queued first pan would otherwise keep its turn in the
        // sequence queue.
        SequenceCompleteCallback.Raise();
        return;
    }
    const LevelQuestManager* manager = LevelQuestManager::Instance();
    static const QuestManagerSettings defaults;
    const QuestManagerSettings& s = manager ? manager->GetQuestManagerSettings() : defaults;
    CurvedWorldManager* bend = CurvedWorldManager::Instance();
    // Kept for the whole pan, because the way back and OnDisable both restore the bend to this
    // value.
    _panCurve = PlanetCurve();
    const engine::Vector3 target = objectToPan->position();
    // Without a bend manager the distance is 0, which makes the pan near and leaves the bend
    // alone.
    const float distance = bend ? engine::Vector3::Distance(bend->PivotPosition(), target) : 0.0f;
    const QuestPanBend rule = QuestPanBend::For(distance, _panCurve);
    _panIsFar = rule.far;

    // Set before the event goes out, so that a listener which disables this quest makes OnDisable
    // clean up. The check after the event then sees the cleared flag and stops before the camera
    // moves.
    _isPanning = true;
    GameEventManager::Instance()->QuestPanClicked(LevelId(), questName);
    Brindle::EventManager::Get<QuestPanSequenceCallback>().Execute(true);
    if (!_isPanning) return;
    if (_panIsFar && bend) bend->SetCurveAmount(rule.outbound, s.panMoveDuration);
    engine::Ref<Quest> self(this);
    camera->MoveToPoint(target + panOffset, s.panMoveDuration, [self] {
        // A camera move may finish after the pan was cut short; the flag keeps that late arrival
        // from starting the wait.
        if (self && self->_isPanning) self->OnCameraArrived();
    });
}

void Quest::OnCameraArrived() {
    // The marker outlives the pan, so a repeated pan reuses it until completion or a level
    // transition removes it.
    if (!_questIndicator) CreateQuestIndicator();
    CameraArrivedToPanDestinationActions();
    const LevelQuestManager* manager = LevelQuestManager::Instance();
    const float wait = manager ? manager->GetQuestManagerSettings().panWaitingDuration : 1.5f;
    // Runs on unscaled time, so a slowed or paused game does not hold the camera at the target.
    engine::Tween::DelayedCall(wait, this, &Quest::OnPanWaitEnded).SetIgnoreTimeScale(true);
}

void Quest::OnPanWaitEnded() {
    if (!_isPanning) return;
    const LevelQuestManager* manager = LevelQuestManager::Instance();
    const float back = manager ? manager->GetQuestManagerSettings().panMoveBackDuration : 0.75f;
    if (_panIsFar)
        if (CurvedWorldManager* bend = CurvedWorldManager::Instance()) bend->SetCurveAmount(_panCurve, back);
    CameraController* camera = CameraController::Instance();
    if (!camera) {
        // With no camera to move back, the chain is finished directly so that input and the
        // sequence are still released.
        OnCameraBack();
        return;
    }
    engine::Ref<Quest> self(this);
    camera->MoveToFollowPosition(back, [self] {
        if (self && self->_isPanning) self->OnCameraBack();
    });
}

void Quest::OnCameraBack() {
    if (CameraController* camera = CameraController::Instance()) camera->SetCanFollow(true, 0.0f);
    EndPan();
}

void Quest::EndPan() {
    engine::Ref<Quest> self(this);
    Brindle::EventManager::Get<QuestPanSequenceCallback>().Execute(false);
    // A listener may have destroyed the quest during the event, so its members are touched only if
    // the reference still holds.
    if (!self) return;
    _isPanning = false;
    PanSequenceCompletedActions();
    SequenceCompleteCallback.Raise();
}

void Quest::OnDisable() {
    // A pan cut short (the quest claimed or its planet left) still hands the camera and input back
    // and ends its sequence, so later camera sequences are not held up.
    if (!_isPanning) return;
    if (CameraController* camera = CameraController::Instance()) camera->SetCanFollow(true, 0.0f);
    // A duration of 0 restores the bend at once, where a normal return eases it over
    // panMoveBackDuration.
    if (_panIsFar)
        if (CurvedWorldManager* bend = CurvedWorldManager::Instance()) bend->SetCurveAmount(_panCurve, 0.0f);
    EndPan();
}

void Quest::CreateQuestIndicator() {
    // The marker point is optional: without one the pan runs with no marker and no error, while a
    // missing template is logged.
    if (!objectToPan || !questIndicatorCreationPoint) return;
    const LevelQuestManager* manager = LevelQuestManager::Instance();
    const engine::GameObject* prefab = manager ? manager->GetQuestManagerSettings().questIndicatorPrefab.get() : nullptr;
    if (!prefab) {
        engine::Log::Error("Quest => \"{}\" has a marker point but the quest settings name no marker template", questName);
        return;
    }
    _questIndicator = engine::Instantiate(prefab, questIndicatorCreationPoint->position(),
                                          questIndicatorCreationPoint->rotation());
}
