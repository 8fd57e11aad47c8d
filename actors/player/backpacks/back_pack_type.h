#pragma once

#include "engine/core/enum_names.h"
#include "framework/events/game_events.h"

// The backpack models the player can wear. Stored by number in the player record.
enum class BackPackType : int { Normal = 0, Dino = 1, Fluid = 2, Heart = 3, Neon = 4, Robot1 = 5, Robot2 = 6 };

ENGINE_ENUM_NAMES(BackPackType, {BackPackType::Normal, "Normal"}, {BackPackType::Dino, "Dino"},
                  {BackPackType::Fluid, "Fluid"}, {BackPackType::Heart, "Heart"}, {BackPackType::Neon, "Neon"},
                  {BackPackType::Robot1, "Robot1"}, {BackPackType::Robot2, "Robot2"});
