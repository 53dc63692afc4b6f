#pragma once

#include <utility>
#include <vector>

#include "platform/node.h"

// Achievements and experience. Until the achievements screen and popup are
// built, a present manager only records what it was asked, and without one
// every call does nothing, so the table can report its events either way.
class AchievementManager : public eng::Component {
public:
    static constexpr int Achi_WinRepetable = -1;
    static constexpr int Achi_Fold0 = 0;
    static constexpr int Achi_Raise0 = 3;
    static constexpr int Achi_PlayStakes = 6;
    static constexpr int Achi_WinStakes = 7;
    static constexpr int Achi_WinAllIn0 = 8;
    static constexpr int Achi_PlayHands0 = 10;
    static constexpr int Achi_WinStreak0 = 15;
    static constexpr int Achi_HaveChips0 = 20;
    static constexpr int Achi_WinHands0 = 25;
    static constexpr int Achi_ReachLevel0 = 30;
    static constexpr int Achi_RemovePlayers0 = 35;
    static constexpr int AchiCount = 40;

    static inline AchievementManager* instance = nullptr;

    // (id, value) of every CheckAchi and (id, exp) of every CompleteAchievement, in order.
    std::vector<std::pair<int, int>> checks;
    std::vector<std::pair<int, int>> completions;

    static void CheckAchi(int id, int value);
    static void CompleteAchievement(int id, int exp);
    // Calls CheckAchi(id, value) for the ids first..last, ascending.
    static void CheckRange(int first, int last, int value);

    void Awake() override { instance = this; }
    ~AchievementManager() override {
        if (instance == this) instance = nullptr;
    }
};
