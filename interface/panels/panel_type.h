/*
 * Lists the identifiers that panels are registered and opened by, and gives each one a text name.
 * The enum and the name table are separate lists kept in step by hand, so a new panel needs an
 * entry in both. Each value is written out, which lets entries be inserted or reordered without
 * changing the numbers of the others.
 */
#pragma once

#include "engine/core/enum_names.h"

namespace Brindle::UIManager {

// What a panel registers under. The numbers are stored in scenes: never renumber them.
enum class PanelType : int {
    // The default of a panel or an open button whose type was not set.
    None = 0,
    // The numbers have gaps, so a loop counting from one value to the next would pass through
    // numbers that name no panel, such as 3.
    Test = 2,
    Main = 5,
    Game = 10,
    Upgrade = 15,
    Revive = 16,
    WheelOfFortune = 20,
    ChestRoom = 25,
    LevelCompleted = 30,
    FailedLevel = 40,
    Continue = 45,
    SingleChest = 50,
    Tutorial = 60,
    Rate = 70,
    LockUI = 160,
    Empty = 170,
    Shop = 190,
    ItemUnlockedPanel = 210,
    Settings = 220,
    LevelSelection = 250,
    Loading = 260,
    Progress = 270,
    Fade = 280,
    PlanetSelection = 290,
    PowerUpOffer = 300,
    MoneySpecialOffer = 310,
    // A new entry needs a number that no other entry has: the language accepts duplicates
    // silently, and two panels would then share one identity.
    HouseUpgrade = 330,
};

}  // namespace Brindle::UIManager

// Each text equals its enumerator's name. The table stands outside the namespace, so its values
// are written fully qualified.
ENGINE_ENUM_NAMES(Brindle::UIManager::PanelType, {Brindle::UIManager::PanelType::None, "None"},
                  {Brindle::UIManager::PanelType::Test, "Test"}, {Brindle::UIManager::PanelType::Main, "Main"},
                  {Brindle::UIManager::PanelType::Game, "Game"},
                  {Brindle::UIManager::PanelType::Upgrade, "Upgrade"},
                  {Brindle::UIManager::PanelType::Revive, "Revive"},
                  {Brindle::UIManager::PanelType::WheelOfFortune, "WheelOfFortune"},
                  {Brindle::UIManager::PanelType::ChestRoom, "ChestRoom"},
                  {Brindle::UIManager::PanelType::LevelCompleted, "LevelCompleted"},
                  {Brindle::UIManager::PanelType::FailedLevel, "FailedLevel"},
                  {Brindle::UIManager::PanelType::Continue, "Continue"},
                  {Brindle::UIManager::PanelType::SingleChest, "SingleChest"},
                  {Brindle::UIManager::PanelType::Tutorial, "Tutorial"},
                  {Brindle::UIManager::PanelType::Rate, "Rate"}, {Brindle::UIManager::PanelType::LockUI, "LockUI"},
                  {Brindle::UIManager::PanelType::Empty, "Empty"}, {Brindle::UIManager::PanelType::Shop, "Shop"},
                  {Brindle::UIManager::PanelType::ItemUnlockedPanel, "ItemUnlockedPanel"},
                  {Brindle::UIManager::PanelType::Settings, "Settings"},
                  {Brindle::UIManager::PanelType::LevelSelection, "LevelSelection"},
                  {Brindle::UIManager::PanelType::Loading, "Loading"},
                  {Brindle::UIManager::PanelType::Progress, "Progress"},
                  {Brindle::UIManager::PanelType::Fade, "Fade"},
                  {Brindle::UIManager::PanelType::PlanetSelection, "PlanetSelection"},
                  {Brindle::UIManager::PanelType::PowerUpOffer, "PowerUpOffer"},
                  {Brindle::UIManager::PanelType::MoneySpecialOffer, "MoneySpecialOffer"},
                  {Brindle::UIManager::PanelType::HouseUpgrade, "HouseUpgrade"});
