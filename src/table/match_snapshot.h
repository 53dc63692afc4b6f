#pragma once

#include <optional>
#include <string>
#include <vector>

// A match as it stood at the start of a hand, kept in the settings store
// under one key so that a match the system ends without warning can be
// continued. Written before the blinds of every hand (never in the
// tutorial), removed when the match ends.
struct MatchSnapshot {
    // Version 2 added the bot level and the deal of the hand (all its cards,
    // or none); a version 1 text has no deal (its hand is dealt afresh) and
    // reads as Classic.
    static constexpr int kVersion = 2;
    static constexpr int kVersionWithoutDeal = 1;
    static constexpr const char* kKey = "MatchSnapshot";

    struct Seat {
        bool inPlay = false;
        std::string name;
        int avatar = 0;  // the picture's number
        int chips = 0;
        int bot = -1;  // the bot's identity (index of its name); -1 for the human
    };

    // Tells one match from the next (drawn outside the game's random source).
    long long matchId = 0;
    // The settings in force.
    bool defaultGame = true;
    int numPlayers = 0, startingChips = 0, bigBlind = 0, timeLimit = 0, aiBluff = 0, aiAggro = 0;
    bool openTable = false, potLimit = false;
    int difficultyLevel = 0, blindsLevel = 0;
    int botLevel = 0;
    // The table.
    std::vector<Seat> seats;
    int dealer = -1, smallBlindSeat = -1, bigBlindSeat = -1;  // of the hand before this one
    std::vector<int> bots;  // the shuffled identities refills are drawn from
    int botID = 0;
    int handsDealt = 0;
    // The match's own record.
    float matchTime = 0;
    int statShowdownsPlayed = 0, statShowdownsWon = 0, statFolds = 0, statAllIns = 0;
    int winStreak = 0, knockOuts = 0;
    // The hand's cards: the order (52 distinct card ids) in which the deal
    // and the board take them, so a continued hand gets its own cards back.
    // Empty in a snapshot of the older version: that hand is dealt afresh.
    std::vector<int> deal;

    int TableChips() const;
    std::string Encode() const;
    // Nothing when the text is no snapshot this game can continue; why says what is wrong.
    static std::optional<MatchSnapshot> Decode(const std::string& text, std::string* why = nullptr);

    // The stored snapshot; one that cannot be read is deleted with one log line.
    static std::optional<MatchSnapshot> Load();
    void Save() const;
    static void Remove();
};
