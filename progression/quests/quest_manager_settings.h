/*
 * Holds the tunable values of the quest chain with working defaults, and registers each under a
 * name so that content can set it.
 */
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/settings.h"

// Timings of the quest chain's camera pans and claims, and the marker left at a quest's target.
struct QuestManagerSettings {
    // With the defaults a whole pan lasts 0.75 + 1.5 + 0.75 = 3 seconds.
    float panMoveDuration = 0.75f;
    float panWaitingDuration = 1.5f;
    float panMoveBackDuration = 0.75f;
    float delayBetweenQuests = 1.5f;
    bool giveQuestRewardAutomatically = false;
    engine::Ref<engine::GameObject> questIndicatorPrefab;

    static void Describe(engine::Settings<QuestManagerSettings>& s) {
        // The quoted name is independent of the member's name, so renaming the member leaves
        // existing settings readable, while changing the string does not.
        s.Field("panMoveDuration", &QuestManagerSettings::panMoveDuration);
        s.Field("panWaitingDuration", &QuestManagerSettings::panWaitingDuration);
        s.Field("panMoveBackDuration", &QuestManagerSettings::panMoveBackDuration);
        s.Field("delayBetweenQuests", &QuestManagerSettings::delayBetweenQuests);
        s.Field("giveQuestRewardAutomatically", &QuestManagerSettings::giveQuestRewardAutomatically);
        s.Field("questIndicatorPrefab", &QuestManagerSettings::questIndicatorPrefab);
    }
};
