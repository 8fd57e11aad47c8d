#include "actors/weapons/weapon_controller.h"

#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(WeaponController);
