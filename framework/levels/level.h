#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"

namespace Brindle::LevelManager {

// What a level may be told when it is reset; each kind of level defines its own.
class ILevelResetProperties {
public:
    virtual ~ILevelResetProperties() = default;
};

// One level of the order: the game's planets derive from it. Its id is how the order names it.
class Level : public engine::Component {
public:
    int levelID = 0;

    static void Describe(engine::Settings<Level>& s) { s.Field("levelID", &Level::levelID); }

    int LevelID() const { return levelID; }
    void SetLevelID(int id) { levelID = id; }

    virtual void ResetLevel(ILevelResetProperties* /*properties*/) {}
};

}  // namespace Brindle::LevelManager
