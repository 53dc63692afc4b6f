#include "tableui/result.h"

#include <cmath>
#include <cstdio>

#include "platform/time.h"
#include "shell/loading.h"
#include "table/game_manager.h"

std::string FormatPlayTime(float seconds) {
    const long long ms = std::llround(static_cast<double>(seconds) * 1000.0);
    const long long whole = ms > 0 ? ms / 1000 : 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    return buf;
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

void Result::ToMenu() { Loading::LoadMenu(); }

void Result::Restart() { Loading::LoadGameplay(); }

void Result::Update() {
    if (!GameManager::autoplay || shownFor_ >= kAutoplayRestart) return;
    shownFor_ += eng::Time::unscaledDeltaTime();
    if (shownFor_ >= kAutoplayRestart) Restart();
}
