#pragma once

#include "engine/core/enum_names.h"
#include "framework/events/game_events.h"

// The mounts the player can ride. Stored by number in the player record.
enum class MountType : int { None = 0, Dino1 = 1, HorseTest = 2, MotorBike = 3 };

ENGINE_ENUM_NAMES(MountType, {MountType::None, "None"}, {MountType::Dino1, "Dino1"},
                  {MountType::HorseTest, "HorseTest"}, {MountType::MotorBike, "MotorBike"});
