/*
 * Holds the values that outlive a session, with the defaults a new record starts from.
 * GameSaveDataController owns the live record and changes it; Describe names the fields for the
 * engine's settings, and equality lets two records be compared whole.
 */
#pragma once

#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/settings.h"
#include "engine/platform/date_time.h"

// A play-time milestone, reported once per installation.
enum class PTEvent : int { PT180Sec = 0, PT600Sec = 1, PT1800Sec = 2, PT3600Sec = 3 };
ENGINE_ENUM_NAMES(PTEvent, {PTEvent::PT180Sec, "PT180Sec"}, {PTEvent::PT600Sec, "PT600Sec"},
                  {PTEvent::PT1800Sec, "PT1800Sec"}, {PTEvent::PT3600Sec, "PT3600Sec"});

// The game-wide record, saved whole under "GameSaveData". Field order is the stored order.
struct GameSaveData {
    bool isPlanetSelectionButtonActivated = false;
    bool isPlanetSelectionPanelFirstTimeOpened = false;
    bool isHapticActive = true;
    // Zero means never.
    engine::DateTime applicationLastExitTime;
    // In seconds, added up over all sessions.
    float totalPlayTime = 0.0f;
    bool rateUsShown = false;
    // Zero means unset.
    engine::DateTime applicationFirstEnterTime;
    // Can hold the same event more than once, as the controller appends without checking.
    std::vector<PTEvent> sentPtEvents;
    int collectedBagCapacityOffer = 0;

    // Lists the fields in the order of their declaration, each under its own name. A new field
    // needs a line here as well.
    static void Describe(engine::Settings<GameSaveData>& s) {
        s.Field("isPlanetSelectionButtonActivated", &GameSaveData::isPlanetSelectionButtonActivated);
        s.Field("isPlanetSelectionPanelFirstTimeOpened", &GameSaveData::isPlanetSelectionPanelFirstTimeOpened);
        s.Field("isHapticActive", &GameSaveData::isHapticActive);
        s.Field("applicationLastExitTime", &GameSaveData::applicationLastExitTime);
        s.Field("totalPlayTime", &GameSaveData::totalPlayTime);
        s.Field("rateUsShown", &GameSaveData::rateUsShown);
        s.Field("applicationFirstEnterTime", &GameSaveData::applicationFirstEnterTime);
        s.Field("sentPtEvents", &GameSaveData::sentPtEvents);
        s.Field("collectedBagCapacityOffer", &GameSaveData::collectedBagCapacityOffer);
    }

    // Compares every member, so a new field takes part without a change here.
    friend bool operator==(const GameSaveData&, const GameSaveData&) = default;
};
