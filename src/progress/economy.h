#pragma once

#include <array>

// The numbers of the meta-game, designed together: achievements pay the only
// gold there is, the level is the experience of won hands, and the shop and
// the avatar strip spend them. Early goals pay for a first purchase within the
// first hour; the last items need tens of hours of play. The career
// simulation in the progress tests prints the pace these numbers give.
namespace economy {

// Threshold of each achievement id 0..39 (chip stacks in thousands of chips;
// the stake achievements 6 and 7 complete on their own and keep 1). A default
// game (six seats of 10,000 chips) never holds more than 60,000 chips, so the
// two largest stacks, like the stake achievements, ask for custom games.
inline constexpr std::array<int, 40> kAchiVal = {
    25,  250,  750,               // folds
    100, 1200, 4500,              // chips put into the pot
    1,   1,                       // every stake level played / won
    1,   35,                      // hands won all-in
    10,  100,  350,  800,  1700,  // hands played
    2,   3,    4,    5,    6,     // hands won in a row in one match
    20,  35,   55,   100,  250,   // biggest stack, thousands of chips
    10,  75,   250,  550,  1100,  // hands won
    25,  200,  700,  1250, 2200,  // level
    1,   2,    3,    4,    5,     // bots knocked out in one match
};

// Gold paid by each achievement id 0..39, growing with the play a goal
// takes: 25,950 in all, 22,150 of it within reach of default games, which is
// more than the whole shop costs (19,450).
inline constexpr std::array<int, 40> kAchiReward = {
    75,   375,  1000, 75,  450, 1575, 500,  1000, 100, 1725, 50,   150,  425, 900,
    1850, 100,  125,  150, 325, 550,  125,  175,  400, 800,  1500, 75,   200, 550,
    1125, 2200, 75,   250, 750, 1300, 2250, 175,  175, 200,  725,  1400,
};

// The achievements only a set-up match reaches (the stake levels played and
// won, the two largest stacks); the achievements screen says how for each.
inline constexpr std::array<int, 4> kCustomGameAchi = {6, 7, 23, 24};

// Level each of the 24 avatars needs; avatar 0 is everyone's. A won hand
// gives 1 to 5 experience, about 50 an hour in default games.
inline constexpr std::array<int, 24> kAvatarsCost = {
    0,   10,  25,  45,  70,   100,  140,  185,  240,  300,  370,  450,
    540, 640, 750, 870, 1000, 1150, 1300, 1475, 1650, 1850, 2050, 2300,
};

// Gold prices of the shop's items; item 0 of each strip is owned from the start.
inline constexpr std::array<int, 6> kDecksCost = {0, 350, 500, 750, 1000, 1400};
inline constexpr std::array<int, 6> kBacksCost = {0, 150, 300, 450, 700, 950};
// Table set k costs 100 + 35 k.
inline constexpr std::array<int, 25> kTablesCost = {
    0,   135, 170, 205, 240, 275, 310, 345, 380, 415, 450, 485, 520,
    555, 590, 625, 660, 695, 730, 765, 800, 835, 870, 905, 940,
};

// The gold of all achievements, and of those a default game can reach.
constexpr int TotalReward() {
    int sum = 0;
    for (int gold : kAchiReward) sum += gold;
    return sum;
}
constexpr int QuickPlayReward() {
    int sum = TotalReward();
    for (int id : kCustomGameAchi) sum -= kAchiReward[static_cast<std::size_t>(id)];
    return sum;
}

// The gold the whole shop costs.
constexpr int ShopTotal() {
    int sum = 0;
    for (int gold : kDecksCost) sum += gold;
    for (int gold : kBacksCost) sum += gold;
    for (int gold : kTablesCost) sum += gold;
    return sum;
}

}  // namespace economy
