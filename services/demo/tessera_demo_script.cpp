/*
 * Draws a two-button test screen and passes its clicks to the SDK manager. OnGUI lays the screen
 * out anew from the current size in each pass and calls the handler of a clicked button directly.
 * Showing an ad takes two stages: the manager is first asked whether one is ready, and only its
 * success callback requests the show.
 */
#include "services/demo/tessera_demo_script.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "services/tessera/tessera.h"

ENGINE_REGISTER_COMPONENT(TesseraDemoScript);

ITesseraDemoGui::Rect TesseraDemoScript::ShowRewardedRect(float w, float h) {
    return {w * 0.10f, h * 0.15f, w * 0.80f, h * 0.08f};
}

ITesseraDemoGui::Rect TesseraDemoScript::DestroyBannerRect(float w, float h) {
    return {w * 0.55f, h * 0.35f, w * 0.35f, h * 0.08f};
}

// The fraction is cut, not rounded: a width of 1080 gives 37.8 and so size 37.
int TesseraDemoScript::FontSize(float width) { return static_cast<int>(std::trunc(width * 0.035f)); }

void TesseraDemoScript::OnGUI(ITesseraDemoGui& gui) {
    const float w = gui.screenWidth();
    const float h = gui.screenHeight();
    gui.SetBackground({0, 0, 1, 1});
    gui.SetFontSize(FontSize(w));
    if (gui.Button(ShowRewardedRect(w, h), kShowRewarded)) ShowRewarded();
    if (gui.Button(DestroyBannerRect(w, h), kDestroyBanner)) DestroyBanner();
}

void TesseraDemoScript::ShowRewarded() {
    engine::Log::Info("{} Show Rewarded clicked", name());
    Tessera* tessera = Tessera::Instance();
    if (!tessera) return;
    // The callbacks may run after this component is destroyed, so they hold a reference that can
    // be tested and log only while it is still set.
    engine::Ref<TesseraDemoScript> self(this);
    tessera->MEDIATION_HasRewarded(
        [self] {
            // The manager is looked up again because it may have gone by the time the answer
            // arrives.
            Tessera* t = Tessera::Instance();
            if (!t) return;
            t->MEDIATION_ShowRewarded(
                [self] {
                    if (self) engine::Log::Info("{} rewarded ad shown", self->name());
                },
                [self](const std::string& reason) {
                    if (self) engine::Log::Info("{} rewarded ad failed: {}", self->name(), reason);
                });
        },
        [self](const std::string& reason) {
            if (self) engine::Log::Info("{} rewarded ad not ready: {}", self->name(), reason);
        });
}

void TesseraDemoScript::DestroyBanner() {
    engine::Log::Info("{} Destroy Banner clicked", name());
    if (Tessera* tessera = Tessera::Instance()) tessera->MEDIATION_DestroyBanner();
}
