/*
 * Fills the placeholder in a power-up's description; a running time above 0 takes precedence, and
 * "{value}" then stays as written.
 */
#include "progression/powerups/power_up_data.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"

ENGINE_REGISTER_RECORD(PowerUpData, "PowerUpData");
ENGINE_REGISTER_RECORD(PowerUpIDPowerUpDataEntry, "PowerUpIDPowerUpDataEntry");

namespace {

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    // The search resumes after the inserted text, so a replacement containing the placeholder
    // cannot loop forever.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

std::string PowerUpData::GetDescription() const {
    std::string text = description;
    if (duration > 0.0f) {
        ReplaceAll(text, "{duration}", fmt::format("{} SEC.", duration));
    } else if (value > 0) {
        ReplaceAll(text, "{value}", fmt::format("{}", value));
    }
    return text;
}
