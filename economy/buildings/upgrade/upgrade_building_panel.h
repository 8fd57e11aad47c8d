#pragma once

// The panel lives with the interface now; kept for the buildings that include it from here.
#include "interface/panels/upgrade_building/upgrade_building_panel.h"
