/*
 * Reads a level number from text and writes a level order as text, besides registering the order
 * entry with the engine. The two functions share no state, and reading reports failure through an
 * empty optional without logging.
 */
#include "framework/levels/level_order_index.h"

#include <charconv>

#include "engine/core/field_json.h"

ENGINE_REGISTER_RECORD(Brindle::LevelManager::LevelOrderIndex, "Brindle.LevelManager.LevelOrderIndex");

namespace Brindle::LevelManager {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::optional<int> ParseLevelNumber(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // from_chars takes a minus but not a plus.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this check "+-1" would reach from_chars as "-1" and be accepted.
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use, so "12three" ends early and is
    // refused; a value beyond int sets ec.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string FormatLevelOrder(const std::vector<LevelOrderIndex>& order) {
    std::string text;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(order[i].LevelID);
        // An empty name counts as none: {4, ""} becomes "4", not "4_".
        if (order[i].LevelName && !order[i].LevelName->empty()) text += '_' + *order[i].LevelName;
    }
    return text;
}

}  // namespace Brindle::LevelManager
