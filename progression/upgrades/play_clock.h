#pragma once

// The game's total play time in seconds (what analytics events carry); 0 before the game manager wakes.
float CurrentTotalPlaytime();
