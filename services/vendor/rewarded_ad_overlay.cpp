/*
 * Puts a full-screen countdown over the game and reports once whether it was watched to the end.
 * Show builds the canvas and hands the callback to a countdown component, whose Update stops the
 * game and counts down in unscaled time. Running out, the Close button and destruction all meet in
 * End, which restores the time scale and removes the screen.
 */
#include "services/vendor/rewarded_ad_overlay.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace vendor {
namespace {

// The cast is unchecked, so the object must come from CreateUIObject.
engine::RectTransform* Rect(engine::GameObject* go) { return static_cast<engine::RectTransform*>(go->transform()); }

void Stretch(engine::GameObject* go) {
    engine::RectTransform* r = Rect(go);
    r->SetAnchors({0, 0}, {1, 1});
    r->SetOffsetMin({0, 0});
    r->SetOffsetMax({0, 0});
}

// Rounds up, so 2.1 seconds left shows 3 and 0 appears only at the end. The clamp keeps a long
// last frame from showing a negative number.
std::string CountdownText(float remaining) {
    return fmt::format("Rewarded ad\n{}", static_cast<int>(std::ceil(std::max(remaining, 0.0f))));
}

}  // namespace

void RewardedAdCountdown::Update() {
    if (_ended) return;
    if (!_stopped) {
        // The game stands still while the ad plays, as it would behind a phone's ad.
        _timeScaleBefore = engine::Time::timeScale();
        engine::Time::SetTimeScale(0.0f);
        _stopped = true;
    }
    // Scaled time is stopped by the lines above and would never finish the countdown.
    remaining -= engine::Time::unscaledDeltaTime();
    if (label) label->SetText(CountdownText(remaining));
    if (remaining <= 0.0f) End(true);
}

void RewardedAdCountdown::Close() { End(false); }

// Gone with the engine: nobody is left to hear the answer.
void RewardedAdCountdown::OnDestroy() {
    // Cleared first, so End restores the time scale but calls nobody.
    done = nullptr;
    End(false);
}

void RewardedAdCountdown::End(bool watched) {
    if (_ended) return;
    // Set before anything else, so a call coming back in from the destruction or the callback
    // returns at once.
    _ended = true;
    // Closed before its first Update, the countdown has saved no scale to restore.
    if (_stopped) engine::Time::SetTimeScale(_timeScaleBefore);
    // Moved to a local, so it survives OnDestroy clearing the member.
    auto callback = std::move(done);
    if (gameObject() && !gameObject()->IsDestroyed()) engine::Destroy(gameObject());
    if (callback) callback(watched);
}

void RewardedAdOverlay::Show(float seconds, std::function<void(bool)> done) {
    engine::GameObject* root = engine::CreateUIObject("Rewarded Ad (desktop)");
    engine::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(32000);
    root->AddComponent<engine::CanvasScaler>();
    root->AddComponent<engine::GraphicRaycaster>();

    engine::GameObject* shade = engine::CreateUIObject("Shade", root->transform());
    Stretch(shade);
    auto* image = shade->AddComponent<engine::Image>();
    image->SetColor({0.05f, 0.05f, 0.1f, 0.95f});  // catches every touch: the game cannot be played

    engine::GameObject* textObject = engine::CreateUIObject("Countdown", root->transform());
    Stretch(textObject);
    auto* text = textObject->AddComponent<engine::Text>();
    text->SetFontSize(72);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetColor({1, 1, 1, 1});
    text->SetText(CountdownText(seconds));

    engine::GameObject* closeObject = engine::CreateUIObject("Close", root->transform());
    engine::RectTransform* r = Rect(closeObject);
    r->SetAnchors({1, 1}, {1, 1});
    // With the pivot in the top right corner, the offset is the gap to the screen's corner.
    r->SetPivot({1, 1});
    r->SetAnchoredPosition({-40, -40});
    r->SetSizeDelta({220, 110});
    auto* closeImage = closeObject->AddComponent<engine::Image>();
    closeImage->SetColor({0.8f, 0.2f, 0.2f, 1});
    auto* button = closeObject->AddComponent<engine::Button>();
    engine::GameObject* closeLabel = engine::CreateUIObject("Label", closeObject->transform());
    Stretch(closeLabel);
    auto* closeText = closeLabel->AddComponent<engine::Text>();
    closeText->SetFontSize(40);
    closeText->SetAlignment(engine::TextAnchor::MiddleCenter);
    closeText->SetColor({1, 1, 1, 1});
    closeText->SetText("Close");

    auto* countdown = root->AddComponent<RewardedAdCountdown>();
    countdown->remaining = seconds;
    countdown->label = text;
    countdown->done = std::move(done);
    button->onClick.Add(countdown, &RewardedAdCountdown::Close);
    _countdown = countdown;
}

void RewardedAdOverlay::Close() {
    // Does nothing without a countdown, and one that has ended ignores it.
    if (RewardedAdCountdown* c = _countdown.get()) c->Close();
}

}  // namespace vendor
