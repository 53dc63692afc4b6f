/*
 * Fills the end-of-match screen from figures handed over in one call and leaves it by loading
 * another scene; under autoplay Update starts the new match itself.
 */
#include "tableui/result.h"

#include "engine/time.h"
#include "progress/stat_manager.h"
#include "shell/loading.h"
#include "table/game_manager.h"

std::string FormatPlayTime(float seconds) {
    return StatManager::DurationText(seconds);
}

void Result::Init(bool win, int showdowns, int showdownsWon, int folds, int allins, float time) {
    if (bgWin != nullptr) bgWin->SetActive(win);
    if (bgLose != nullptr) bgLose->SetActive(!win);
    const int figures[4] = {showdowns, showdownsWon, folds, allins};
    for (std::size_t i = 0; i < 4; ++i) {
        if (stats[i] != nullptr) stats[i]->SetText(std::to_string(figures[i]));
    }
    if (stats[4] != nullptr) stats[4]->SetText(FormatPlayTime(time));
}

void Result::ToMenu() {
    Loading::LoadMenu();
}

void Result::Restart() {
    Loading::LoadGameplay();
}

void Result::Update() {
    // Past the limit this returns early, so Restart is called once for each showing.
    if (!GameManager::autoplay || shownFor_ >= kAutoplayRestart) return;
    // Unscaled, so the countdown does not depend on game time running.
    shownFor_ += eng::Time::unscaledDeltaTime();
    if (shownFor_ >= kAutoplayRestart) Restart();
}
