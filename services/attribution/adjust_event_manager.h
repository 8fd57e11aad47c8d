#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/settings.h"

// One-time attribution events. The numbers are stored, so they never change.
enum class AdjustEventId { Ret600Sec = 10, Ret180Sec = 11, Ret1800Sec = 12, Ret3600Sec = 13, D1Ret = 30 };
ENGINE_ENUM_NAMES(AdjustEventId, {AdjustEventId::Ret600Sec, "Ret600Sec"}, {AdjustEventId::Ret180Sec, "Ret180Sec"},
                  {AdjustEventId::Ret1800Sec, "Ret1800Sec"}, {AdjustEventId::Ret3600Sec, "Ret3600Sec"},
                  {AdjustEventId::D1Ret, "D1Ret"});

// The attribution service's token of one event.
struct AdjustEventIdTokenEntry {
    AdjustEventId adjustEventId = AdjustEventId::Ret600Sec;
    std::string token;

    static void Describe(engine::Settings<AdjustEventIdTokenEntry>& s) {
        s.Field("adjustEventId", &AdjustEventIdTokenEntry::adjustEventId);
        s.Field("token", &AdjustEventIdTokenEntry::token);
    }
    friend bool operator==(const AdjustEventIdTokenEntry&, const AdjustEventIdTokenEntry&) = default;
};

// "AdjustSaveData": every event already sent, each once.
struct AdjustEventsSaveData {
    std::vector<AdjustEventId> sentAdjustEvents;

    static void Describe(engine::Settings<AdjustEventsSaveData>& s) {
        s.Field("sentAdjustEvents", &AdjustEventsSaveData::sentAdjustEvents);
    }
    friend bool operator==(const AdjustEventsSaveData&, const AdjustEventsSaveData&) = default;
};

// Sends retention events to the attribution service, each at most once per installation: the four
// play-time milestones the play clock asks for, and day one, checked when the manager starts.
//
// Instance() is never null: with no manager in the scene a stand-by manager without tokens answers
// (nothing is sent, nothing recorded).
class AdjustEventManager : public engine::Component {
public:
    static constexpr const char* kSaveId = "AdjustSaveData";

    std::vector<AdjustEventIdTokenEntry> adjustEventTokens;

    static void Describe(engine::Settings<AdjustEventManager>& s) {
        s.Field("adjustEventTokens", &AdjustEventManager::adjustEventTokens);
    }

    static AdjustEventManager* Instance();

    bool IsAdjustEventSent(AdjustEventId id) const;
    // Sends without asking whether it was sent before (callers ask IsAdjustEventSent first). An id
    // without a token sends nothing and stays unrecorded.
    void SendOneTimeAdjustEvent(AdjustEventId id);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CheckDayOneRetention();

    std::shared_ptr<AdjustEventsSaveData> _saveData = std::make_shared<AdjustEventsSaveData>();
};
