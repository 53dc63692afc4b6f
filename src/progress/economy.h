#pragma once

#include <array>

// The numbers of the meta-game, designed together: achievements pay the only
// gold there is, the level is the experience of won hands, and the shop and
// the avatar strip spend them. Early goals pay for a first purchase within the
// first hour; the last items need tens of hours of play. The career
// simulation in the progress tests prints the pace these numbers give.
namespace economy {

// Threshold of each achievement id 0..39 (chip stacks in thousands of chips;
// the stake achievements 6 and 7 complete on their own and keep 1).
inline constexpr std::array<int, 40> kAchiVal = {
    25, 250, 1500,                // folds
    50, 500, 3000,                // chips put into the pot
    1, 1,                         // every stake level played / won
    1, 25,                        // hands won all-in
    10, 100, 500, 1500, 4000,     // hands played
    2, 3, 4, 5, 6,                // hands won in a row in one match
    15, 25, 40, 60, 100,          // biggest stack, thousands of chips
    5, 50, 250, 750, 2000,        // hands won
    10, 50, 150, 400, 1000,       // level
    1, 2, 3, 4, 5,                // bots knocked out in one match
};

// Gold paid by each achievement id 0..39.
inline constexpr std::array<int, 40> kAchiReward = {
    50, 150, 400,
    50, 150, 400,
    400, 600,
    75, 300,
    25, 100, 250, 500, 1000,
    50, 100, 200, 350, 500,
    100, 150, 250, 400, 700,
    50, 150, 300, 600, 1200,
    50, 150, 300, 600, 1000,
    50, 100, 200, 350, 600,
};

// Level each of the 24 avatars needs; avatar 0 is everyone's.
inline constexpr std::array<int, 24> kAvatarsCost = {
    0, 3, 6, 10, 15, 20, 30, 40, 50, 65, 80, 100,
    120, 150, 180, 220, 260, 300, 350, 400, 500, 600, 800, 1000,
};

// Gold prices of the shop's items; item 0 of each strip is owned from the start.
inline constexpr std::array<int, 6> kDecksCost = {0, 300, 600, 1000, 1500, 2000};
inline constexpr std::array<int, 6> kBacksCost = {0, 200, 400, 700, 1000, 1400};
inline constexpr std::array<int, 25> kTablesCost = {
    0, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 750, 800,
    850, 900, 950, 1000, 1050, 1100, 1150, 1200, 1250, 1300, 1400, 1500,
};

}  // namespace economy
