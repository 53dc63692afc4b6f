#pragma once

#include <vector>

#include "platform/node.h"

// The scripted first match. The table asks the phase predicates and shows
// pages through ShowTutorial; without a Tutorial in the scene every predicate
// is false and ShowTutorial does nothing, so the match is a normal game.
// Until the tutorial panel is built, a present Tutorial keeps only its page
// number (which drives the table's scripted cards and bots) and the pages it
// was asked to show.
class Tutorial : public eng::Component {
public:
    static constexpr int tutIntro1 = 0;
    static constexpr int tutIntro2 = 1;
    static constexpr int tutIntro3 = 2;
    static constexpr int tutBlinds = 3;
    static constexpr int tutCall1 = 4;
    static constexpr int tutBet1 = 5;
    static constexpr int tutBet2 = 6;
    static constexpr int tutCall2 = 7;
    static constexpr int tutEnd1 = 8;
    static constexpr int tutFold = 9;
    static constexpr int tutEnd2 = 10;

    static inline Tutorial* instance = nullptr;

    int state = tutEnd2;
    std::vector<int> shown;  // every page asked for, in order

    static void ShowTutorial(int id);
    static bool IsTutorial();      // running: state below 10
    static bool IsWinTutorial();   // intro pages or the first, won hand
    static bool IsLoseTutorial();  // the second hand, which teaches folding
    static bool IsTutorialOn();    // "TutorialCompleted" is 0
    static void ToggleTutorial();

    // Runs only in a default game that has not completed the tutorial.
    void Awake() override;
    ~Tutorial() override {
        if (instance == this) instance = nullptr;
    }
};
