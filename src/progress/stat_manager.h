#pragma once

#include <cstdint>
#include <string>

// The human's lifetime statistics in the settings store. Setters store the
// value given (callers add to the old value) and hand it to the achievement
// checks where a counter drives achievements. The statistics screen comes
// with the menu.
class StatManager {
public:
    static constexpr int32_t kNoHand = 2147483647;

    static int GetHandsPlayed();
    static void SetHandsPlayed(int val);
    static int GetHandsWon();
    static void SetHandsWon(int val);
    static int GetShowdownsPlayed();
    static void SetShowdownsPlayed(int val);
    static int GetShowdownsWon();
    static void SetShowdownsWon(int val);
    static int GetNumFolds();
    static void SetNumFolds(int val);
    static int GetNumBets();
    static void SetNumBets(int val);
    static int GetNumAllIns();
    static void SetNumAllIns(int val);
    static int GetNumAllInWins();
    static void SetNumAllInWins(int val);
    static int GetHighestChipsTotal();
    static void SetHighestChipsTotal(int val);
    static int GetHighestChipsWon();
    static void SetHighestChipsWon(int val);
    static int GetBestHandRank();
    static void SetBestHandRank(int val);
    static std::string GetBestHand();
    static void SetBestHand(const std::string& val);
    // Mark stake level val (0..4) in a five-character "0"/"1" string.
    static void SetStakesPlayed(int val);
    static void SetStakesWon(int val);
    static std::string GetStakesPlayed();
    static std::string GetStakesWon();
    static float GetTimeTotal();
    static void SetTimeTotal(float val);
    static float GetTimeLongest();
    static void SetTimeLongest(float val);
};
