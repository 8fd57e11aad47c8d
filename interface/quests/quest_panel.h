#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"

// The quest part of the HUD; the quest holders fill it.
class QuestPanel : public engine::Component {
public:
    static void Describe(engine::Settings<QuestPanel>&) {}
};
