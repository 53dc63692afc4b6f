#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/widgets.h"

// The human's lifetime statistics in the settings store. Setters store the
// value given (callers add to the old value) and hand it to the achievement
// checks where a counter drives achievements. The statistics screen comes
// with the menu: on it, the component fills its labels on its first frame.
class StatManager : public eng::Component {
public:
    static constexpr int32_t kNoHand = 2147483647;

    // Highest stack, biggest win, showdowns played and won, folds, all-ins,
    // longest match, total playing time.
    std::array<eng::Text*, 8> stats{};
    // More of the record: hands played, hands won, win ratio, bets, all-in wins.
    std::array<eng::Text*, 5> more{};
    // The best hand's cards in the chosen deck, and its name ("-" before one).
    std::array<eng::Image*, 5> bestCards{};
    eng::Text* bestText = nullptr;
    // One mark per stake level, lit once a match was played (won) there.
    std::array<eng::Image*, 5> stakesPlayed{};
    std::array<eng::Image*, 5> stakesWon{};
    eng::Color markOn = eng::Color::White();
    eng::Color markOff = eng::Color{1, 1, 1, 0.2f};

    void Start() override;

    // "hh:mm:ss" of a duration to the nearest millisecond; hours go on past a day.
    static std::string DurationText(float seconds);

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
    // The five card ids of the stored best hand, or none while no hand, or no
    // readable one (five ids 0..51 and a class 1..7462), is stored.
    static std::vector<int> GetBestHandCards();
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
