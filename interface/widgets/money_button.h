/*
 * Adds a sprite swap to a button with texts: SetInteractable sets both whether the button takes
 * clicks and which of two sprites it shows.
 */
#pragma once

#include "engine/core/asset_ref.h"
#include "engine/render/sprite.h"
#include "interface/widgets/button_with_texts.h"

// A price button that greys out while the player cannot pay.
class MoneyButton : public Brindle::UIManager::Utilities::ButtonWithTexts {
public:
    engine::AssetRef<engine::Sprite> normalButtonSprite;
    engine::AssetRef<engine::Sprite> grayedOutButtonSprite;

    static void Describe(engine::Settings<MoneyButton>& s) {
        // Brings in the base's settings, which are not listed again here.
        s.Inherit<Brindle::UIManager::Utilities::ButtonWithTexts>();
        s.Field("normalButtonSprite", &MoneyButton::normalButtonSprite);
        s.Field("grayedOutButtonSprite", &MoneyButton::grayedOutButtonSprite);
    }

    // Does nothing while button is unset.
    void SetInteractable(bool value);
};
