#pragma once

// The stored choices of the match set-up screen and the presets its Play
// turns them into. The screen itself comes with the menu.
class Advanced {
public:
    struct Preset {
        int startingChips;
        int aiAggro;
        int aiBluff;
    };
    // By stakes level 0..4.
    static constexpr Preset kStakes[5] = {
        {1000, 2600, 500}, {5000, 2800, 750}, {10000, 3000, 1000}, {25000, 3200, 1250}, {50000, 3400, 1500}};
    // The big blind is the starting chips divided by this, by blinds level 0..2.
    static constexpr int kBlindsDivisor[3] = {100, 50, 20};

    static int GetDifficultyLevel();  // "DifficultyLevel", default 2
    static void SetDifficultyLevel(int val);
    static int GetBlindsLevel();      // "BlindsLevel", default 1
    static void SetBlindsLevel(int val);

    // The level the statistics and rewards use: 2 in a default game.
    static int StakeLevel();

    // Stores the chips, bot values and big blind of the chosen levels; a level
    // outside the tables stores nothing for its part.
    static void ApplyPresets();
};
