#pragma once

#include <array>
#include <string>

#include "engine/node.h"
#include "engine/widgets.h"

// The end-of-match screen: a win or a lose background, this match's share of
// the lifetime statistics and the playing time, and the ways to the menu and
// to a new match. Leaving it always changes the scene.
class Result : public eng::Component {
public:
    // 0 showdowns played, 1 showdowns won, 2 folds, 3 all-ins, 4 playing time.
    std::array<eng::Text*, 5> stats{};
    eng::Node* bgWin = nullptr;
    eng::Node* bgLose = nullptr;

    // With --autoplay a new match starts by itself this long after the screen opens.
    static constexpr float kAutoplayRestart = 5;

    void Init(bool win, int showdowns, int showdownsWon, int folds, int allins, float time);
    void ToMenu();
    void Restart();

    void OnEnable() override { shownFor_ = 0; }
    void Update() override;

private:
    float shownFor_ = 0;
};

// "hh:mm:ss" of a playing time taken to the nearest millisecond, the fraction
// of a second dropped. Hours go on past 99 rather than wrap.
std::string FormatPlayTime(float seconds);
