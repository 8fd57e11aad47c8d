/*
 * Holds the tunable values for the currency row's animations, with defaults that also serve a
 * panel without an asset, and describes them by name to the settings system.
 */
#pragma once

#include "engine/core/color.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "engine/tween/ease.h"

// How a currency row animates: text pulses, the count, icon pulses and the flying-icon burst. A data
// asset, one per panel.
struct PanelWithCurrencyAmountsSettings {
    float textScaleIncreaseAmount = 1.1f;
    float textAnimDurationScaleUp = 0.3f;
    float textAnimDurationScaleDown = 0.15f;
    engine::Color textIncreaseColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color textDecreaseColor{1.0f, 0.0f, 0.0f, 1.0f};
    float countDuration = 1.0f;
    float imageScaleIncreaseAmount = 1.1f;
    float imageAnimationDuration = 0.3f;
    float waitingDurationBeforeAmountChangeOnNormalAnim = 0.25f;
    // With 0 or less no icon is created, and the flight ends and calls back at once.
    int flyingCurrencyAmountToBeCreated = 15;
    float randomPositionRadius = 250.0f;
    float randomPositionMoveDuration = 0.7f;
    // x is the lower and y the upper bound of the random wait before an icon spreads.
    engine::Vector2 randomPositionMoveDelayRange{0.01f, 0.15f};
    // With the defaults an icon's whole trip takes from 0.01 + 0.7 + 0.01 + 0.6 = 1.32 s to 0.15 +
    // 0.7 + 0.15 + 0.6 = 1.6 s.
    float currencyImagePositionMoveDuration = 0.6f;
    engine::Vector2 currencyImagePositionMoveDelayRange{0.01f, 0.15f};
    // Icons start the move into the slot at scale 1, so the default of 1 keeps their size.
    float flyingCurrencyImageReachScale = 1.0f;
    // Shared by the spread and the move into the slot.
    engine::Ease movingEase = engine::Ease::InOutSine;

    // A new field needs its own entry here, or the settings system is not told about it.
    static void Describe(engine::Settings<PanelWithCurrencyAmountsSettings>& s) {
        using S = PanelWithCurrencyAmountsSettings;
        s.Field("textScaleIncreaseAmount", &S::textScaleIncreaseAmount);
        s.Field("textAnimDurationScaleUp", &S::textAnimDurationScaleUp);
        s.Field("textAnimDurationScaleDown", &S::textAnimDurationScaleDown);
        s.Field("textIncreaseColor", &S::textIncreaseColor);
        s.Field("textDecreaseColor", &S::textDecreaseColor);
        s.Field("countDuration", &S::countDuration);
        s.Field("imageScaleIncreaseAmount", &S::imageScaleIncreaseAmount);
        s.Field("imageAnimationDuration", &S::imageAnimationDuration);
        s.Field("waitingDurationBeforeAmountChangeOnNormalAnim", &S::waitingDurationBeforeAmountChangeOnNormalAnim);
        s.Field("flyingCurrencyAmountToBeCreated", &S::flyingCurrencyAmountToBeCreated);
        s.Field("randomPositionRadius", &S::randomPositionRadius);
        s.Field("randomPositionMoveDuration", &S::randomPositionMoveDuration);
        s.Field("randomPositionMoveDelayRange", &S::randomPositionMoveDelayRange);
        s.Field("currencyImagePositionMoveDuration", &S::currencyImagePositionMoveDuration);
        s.Field("currencyImagePositionMoveDelayRange", &S::currencyImagePositionMoveDelayRange);
        s.Field("flyingCurrencyImageReachScale", &S::flyingCurrencyImageReachScale);
        s.Field("movingEase", &S::movingEase);
    }
};
