#pragma once

#include <functional>
#include <vector>

#include "platform/node.h"
#include "platform/widgets.h"

// The match set-up screen and the stored choices behind it. Six option
// groups, each a node whose child buttons are its options in index order;
// every option stores its value at once and Play turns the stakes and blinds
// levels into the chips, bot values and big blind of the match.
class Advanced : public eng::Component {
public:
    struct Preset {
        int startingChips;
        int aiAggro;
        int aiBluff;
    };
    // By stakes level 0..4.
    static constexpr Preset kStakes[5] = {{1000, 2600, 500},
                                          {5000, 2800, 750},
                                          {10000, 3000, 1000},
                                          {25000, 3200, 1250},
                                          {50000, 3400, 1500}};
    // The big blind is the starting chips divided by this, by blinds level 0..2.
    static constexpr int kBlindsDivisor[3] = {100, 50, 20};

    eng::Node* numPlayers = nullptr;  // option i: i + 2 seats
    eng::Node* stakes = nullptr;      // option i: stakes level i
    eng::Node* blinds = nullptr;      // option i: blinds level i
    eng::Node* openTable = nullptr;   // 0 open, 1 closed
    eng::Node* timeLimit = nullptr;   // option i: i x 5 seconds per turn, 0 none
    eng::Node* potLimit = nullptr;    // 0 pot limit, 1 no limit
    // Show the big blind each blinds option gives at the chosen stakes; by blinds level.
    std::vector<eng::Text*> blindsText;

    static int GetDifficultyLevel();  // "DifficultyLevel", default 2
    static void SetDifficultyLevel(int val);
    static int GetBlindsLevel();  // "BlindsLevel", default 1
    static void SetBlindsLevel(int val);

    // The level the statistics and rewards use: 2 in a default game.
    static int StakeLevel();

    // Stores the chips, bot values and big blind of the chosen levels; a level
    // outside the tables stores nothing for its part.
    static void ApplyPresets();

    // The big blind that a stakes and a blinds level give, or 0 outside the tables.
    static int PresetBigBlind(int stakesLevel, int blindsLevel);

    // A set-up match: the stored values count from now on.
    void OnEnable() override;

    // Marks the selected option of every group.
    void Refresh();
    // Option id of root opaque white, every other option transparent.
    static void SetButton(eng::Node* root, int id);

    // The option handlers, each called with the option's index.
    void SetNumPlayers(int i);
    void SetStakes(int i);  // "DifficultyLevel"
    void SetBlinds(int i);  // "BlindsLevel"
    void SetOpenTable(int i);
    void SetTimeLimit(int i);
    void SetPotLimit(int i);

    // Applies the presets and loads the table.
    void Play();
    // How Play loads the table; the scene sets it.
    std::function<void()> loadTable;
};

// The set-up screen's bot sliders: t shows "Bluff: " (or "Aggro: ") and the
// value, s edits it. Change stores the value truncated toward zero.
class AIBluffSlider : public eng::Component {
public:
    eng::Text* t = nullptr;
    eng::Slider* s = nullptr;

    void Start() override;
    void Change(float val);
};

class AILevelSlider : public eng::Component {
public:
    eng::Text* t = nullptr;
    eng::Slider* s = nullptr;

    void Start() override;
    void Change(float val);
};
