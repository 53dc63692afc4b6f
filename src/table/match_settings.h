#pragma once

// Every value a match plays by, read once when the match starts (a continued
// match has had its snapshot's values stored first). The table works on this
// value; GameManager's static accessors are the store behind it, for the
// set-up screen and tests.
// Bot levels a match can be played at (0 Classic).
inline constexpr int kBotLevels = 3;

struct MatchSettings {
    bool defaultGame = true;
    int numPlayers = 6;
    int startingChips = 10000;
    int bigBlind = 200;
    bool openTable = false;
    bool potLimit = false;
    int timeLimit = 0;  // seconds per turn of the human; 0 none
    int aiBluff = 1000;
    int aiAggro = 3000;
    // The bots' level ("BotLevel"): 0 Classic (the bluff and aggression rule),
    // then the stronger levels; kept in the snapshot, not a default-game value.
    int botLevel = 0;
    bool fastGame = false;
    // The level the statistics and rewards use: 2 in a default game.
    int stakeLevel = 2;
    // The set-up screen's levels as stored (clamped to their ranges), for the snapshot.
    int difficultyLevel = 2;
    int blindsLevel = 1;

    // The values in force now: the defaults in a default game, the stored ones otherwise.
    static MatchSettings Read();
    // The stake level of the stored choice, 2 in a default game or outside the levels.
    static int StoredStakeLevel();
    // A wait of the table at this game speed.
    float Pace(float seconds) const { return fastGame ? seconds * 0.5f : seconds; }
};
