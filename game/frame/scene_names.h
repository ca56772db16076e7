#pragma once

#include <array>

namespace game {

// The names scenes are loaded by. Note the three without " Scene" at the end.
namespace SceneNames {
inline constexpr const char* kSplash = "Splash Scene";  // where the game starts; never loaded by name
inline constexpr const char* kMainMenu = "MainMenuScene";
inline constexpr const char* kLoading = "LoadingScene";
inline constexpr const char* kSelection = "Selection Scene";

inline constexpr const char* kBoilingWater = "Boiling Water Scene";
inline constexpr const char* kTeaMaking = "Tea Making Scene";
inline constexpr const char* kTeaDrinking = "Tea Drinking Scene";

inline constexpr const char* kNoodlesBoiling = "Noodles Boiling Scene";
inline constexpr const char* kNoodlesStraining = "Noodles Straining Scene";
inline constexpr const char* kNoodlesFrying = "Noodles Frying Scene";
inline constexpr const char* kNoodlesEating = "Noodles Eating Scene";
inline constexpr const char* kSoupNoodlesBoiling = "Soup Noodles Boiling Scene";
inline constexpr const char* kSoupNoodlesStraining = "Soup Noodles Straining Scene";
inline constexpr const char* kSoupMaking = "Soup Making Scene";
inline constexpr const char* kSoupEat = "Soup Eat Scene";
inline constexpr const char* kSoupNoodlesEating = "Soup Noodles Eating Scene";

inline constexpr const char* kIngredients = "Ingredients Scene";
inline constexpr const char* kDumplingMaking = "Dumpling Making Scene";
inline constexpr const char* kDumplingBoiling = "Dumpling Boiling Scene";
inline constexpr const char* kDumplingEating = "Dumpling Eating Scene";
inline constexpr const char* kSpringRollsMaking = "Spring Rolls Making Scene";
inline constexpr const char* kSpringRollsFrying = "Spring Rolls Frying Scene";
inline constexpr const char* kSpringRollsEating = "Spring Rolls Eating Scene";

inline constexpr const char* kRiceMaking = "Rice Making Scene";
// The plate eating scenes: one controller, the dish set in each scene.
inline constexpr const char* kRiceEating = "Rice Eating Scene";
inline constexpr const char* kMarinating = "Marinating Scene";
inline constexpr const char* kChickenFrying = "Chicken Frying Scene";
inline constexpr const char* kFruitCutting = "Fruit Cutting Scene";
inline constexpr const char* kJuiceMaking = "Juice Making Scene";
inline constexpr const char* kChickenCooking = "Chicken Cooking Scene";
inline constexpr const char* kOrangeChickenEating = "Orange Chicken Eating Scene";
inline constexpr const char* kFriesFrying = "Fries Frying Scene";
inline constexpr const char* kFriesDressing = "FriesDressingScene";

// The order of the build list once every scene exists: the start, the frame, then the chains
// of the dishes, dish by dish. assets/scenes/build.json lists the
// ones built so far, in this order.
inline constexpr std::array kBuildOrder = {
    kSplash,            kMainMenu,          kLoading,           kSelection,         kBoilingWater,
    kTeaMaking,         kTeaDrinking,       kNoodlesBoiling,    kNoodlesStraining,  kSoupNoodlesBoiling,
    kSoupNoodlesStraining, kNoodlesFrying,  kNoodlesEating,     kSoupMaking,        kSoupEat,
    kSoupNoodlesEating, kIngredients,       kDumplingMaking,    kDumplingBoiling,   kDumplingEating,
    kSpringRollsMaking, kSpringRollsFrying, kSpringRollsEating, kRiceMaking,        kRiceEating,
    kMarinating,        kChickenFrying,     kFruitCutting,      kJuiceMaking,       kChickenCooking,
    kOrangeChickenEating, kFriesFrying,   kFriesDressing,
};
}  // namespace SceneNames

}  // namespace game
