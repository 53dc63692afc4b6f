#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/widgets.h"

class AIBluffSlider;
class AILevelSlider;

// The match set-up screen and the stored choices behind it. Seven option
// groups, each a node whose child buttons are its options in index order;
// every option stores its value at once. A stakes option also puts its
// preset's bluff and aggression on the two sliders (which store them), so a
// slider moved after that counts; Play turns the stakes and blinds levels into
// the chips and big blind of the match and stores what the sliders show. The
// sliders shape only the Classic bots and show only while Classic is chosen.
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
    eng::Node* botLevel = nullptr;    // option i: bot level i ("BotLevel")
    // The chosen level's one-line description.
    eng::Text* botLevelInfo = nullptr;
    // The slider rows, shown only with Classic, and their components.
    std::vector<eng::Node*> classicRows;
    AIBluffSlider* bluffSlider = nullptr;
    AILevelSlider* aggroSlider = nullptr;
    // Show the big blind each blinds option gives at the chosen stakes; by blinds level.
    std::vector<eng::Text*> blindsText;

    static int GetDifficultyLevel();  // "DifficultyLevel", default 2
    static void SetDifficultyLevel(int val);
    static int GetBlindsLevel();  // "BlindsLevel", default 1
    static void SetBlindsLevel(int val);

    // The level the statistics and rewards use: 2 in a default game.
    static int StakeLevel();

    // Stores the chips and big blind of the chosen levels; a level outside the
    // tables stores nothing for its part. The bot values are the sliders'.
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
    void SetStakes(int i);  // "DifficultyLevel", and the preset's bot values on the sliders
    void SetBlinds(int i);  // "BlindsLevel"
    void SetOpenTable(int i);
    void SetTimeLimit(int i);
    void SetPotLimit(int i);
    void SetBotLevel(int i);

    // Where value stands on a slider's five-step scale from min to max: 0 to 4,
    // each step a fifth of the range ("TID_SCALE_" followed by the step).
    static int SliderStep(int value, int min, int max);
    // A slider's label: the step's word, then the stored number, dimmer.
    static std::string SliderText(int value, int min, int max);

    // Stores what the sliders show, applies the presets and loads the table.
    void Play();
    // How Play loads the table; the scene sets it.
    std::function<void()> loadTable;
};

// The set-up screen's bot sliders: t shows the value's step in words and the
// value, s edits it. Change stores the value truncated toward zero.
class AIBluffSlider : public eng::Component {
public:
    eng::Text* t = nullptr;
    eng::Slider* s = nullptr;

    void Start() override;
    void Change(float val);
    // Puts the stored value on the slider and the label.
    void Show();
};

class AILevelSlider : public eng::Component {
public:
    eng::Text* t = nullptr;
    eng::Slider* s = nullptr;

    void Start() override;
    void Change(float val);
    void Show();
};
