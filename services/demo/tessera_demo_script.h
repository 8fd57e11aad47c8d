#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"

// What the demo screen draws with: an immediate-mode toolkit (the developer overlay's, on the
// desktop). Rectangles are in pixels from the top left.
class ITesseraDemoGui {
public:
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
    };
    virtual ~ITesseraDemoGui() = default;
    virtual float screenWidth() const = 0;
    virtual float screenHeight() const = 0;
    virtual void SetBackground(engine::Color colour) = 0;
    virtual void SetFontSize(int size) = 0;
    // Draws a button; true in the pass in which it was clicked.
    virtual bool Button(const Rect& rect, const std::string& label) = 0;
};

// A developer's test screen for the SDK manager's rewarded ads and banner. It talks to the manager
// directly: no game event, no analytics.
class TesseraDemoScript : public engine::Component {
public:
    static constexpr const char* kShowRewarded = "Show Rewarded";
    static constexpr const char* kDestroyBanner = "Destroy Banner";

    // One interface pass: draws the screen and acts on a click in the same pass.
    void OnGUI(ITesseraDemoGui& gui);

    // The buttons' places for a screen of that size.
    static ITesseraDemoGui::Rect ShowRewardedRect(float width, float height);
    static ITesseraDemoGui::Rect DestroyBannerRect(float width, float height);
    static int FontSize(float width);

    void ShowRewarded();
    void DestroyBanner();
};
