#include "services/game_state.h"

namespace game_state {
namespace {

class GameManagersSource final : public ISource {
public:
    int CurrentLevelId() const override { return 0; }
    float TotalPlaytime() const override { return 0.0f; }
    bool IsHapticActive() const override { return true; }
    std::optional<engine::DateTime> ApplicationFirstEnterTime() const override { return std::nullopt; }
};

const ISource*& Current() {
    static const ISource* source = nullptr;
    return source;
}

const ISource& Source() {
    static const GameManagersSource managers;
    return Current() ? *Current() : managers;
}

}  // namespace

int CurrentLevelId() { return Source().CurrentLevelId(); }
float TotalPlaytime() { return Source().TotalPlaytime(); }
bool IsHapticActive() { return Source().IsHapticActive(); }
std::optional<engine::DateTime> ApplicationFirstEnterTime() { return Source().ApplicationFirstEnterTime(); }

const ISource* SetSource(const ISource* source) {
    const ISource* previous = Current();
    Current() = source;
    return previous;
}

}  // namespace game_state
