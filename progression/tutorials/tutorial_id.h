#pragma once

#include "engine/core/enum_names.h"

// The ids under which tutorials are recorded. Stored by number, so a new id keeps older records valid.
enum class TutorialID : int { BreakResourceProviders = 0, IncreaseDomeSize = 1, RepairSpaceship = 2, Orientation = 3,
                              BreakTree = 4 };
ENGINE_ENUM_NAMES(TutorialID, {TutorialID::BreakResourceProviders, "BreakResourceProviders"},
                  {TutorialID::IncreaseDomeSize, "IncreaseDomeSize"}, {TutorialID::RepairSpaceship, "RepairSpaceship"},
                  {TutorialID::Orientation, "Orientation"}, {TutorialID::BreakTree, "BreakTree"});
