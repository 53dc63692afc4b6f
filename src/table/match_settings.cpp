// The stored match values behind GameManager's static accessors. In a default
// game each returns its default without reading the store. Values no set-up
// screen can store are mended here so the table never sees them: the seat
// count is kept within the table's seats, a big blind or starting stack below
// 1 reads as its default and a negative time limit as none. Stacks are capped
// so that the chips of nine seats, and any bet made of them, fit in an int,
// and the big blind is at most a stack.
#include <algorithm>

#include "engine/prefs.h"
#include "os/log.h"
#include "table/game_manager.h"

using eng::Prefs;

namespace {

constexpr int kDefaultPlayers = 6;
constexpr int kDefaultChips = 10000;
constexpr int kDefaultBigBlind = 200;
constexpr int kDefaultBluff = 1000;
constexpr int kDefaultAggro = 3000;

bool StoredFlag(const char* key, bool def) {
    return Prefs::GetInt(key, def ? 1 : 0) == 1;
}

// A stored value below 1 where the table needs at least one chip.
int AtLeastOne(const char* key, int def) {
    const int v = Prefs::GetInt(key, def);
    if (v >= 1) return v;
    eng::Log(std::string("Stored ") + key + " " + std::to_string(v) + " is below 1; using " +
             std::to_string(def));
    return def;
}

// A stored value above the largest that is used.
int AtMost(const char* key, int v, int most) {
    if (v <= most) return v;
    eng::Log(std::string("Stored ") + key + " " + std::to_string(v) + " is above " +
             std::to_string(most) + "; using " + std::to_string(most));
    return most;
}

}  // namespace

int GameManager::GetNumPlayers() {
    if (isDefaultGame) return kDefaultPlayers;
    const int v = Prefs::GetInt("NumPlayers", kDefaultPlayers);
    const int clamped = std::clamp(v, 2, kSeatCount);
    if (clamped != v) {
        eng::Log("Stored NumPlayers " + std::to_string(v) + " is outside 2.." +
                 std::to_string(kSeatCount) + "; using " + std::to_string(clamped));
    }
    return clamped;
}
void GameManager::SetNumPlayers(int val) {
    Prefs::SetInt("NumPlayers", val);
}

int GameManager::GetStartingChips() {
    if (isDefaultGame) return kDefaultChips;
    return AtMost("StartingChips", AtLeastOne("StartingChips", kDefaultChips), kMaxStartingChips);
}
void GameManager::SetStartingChips(int val) {
    Prefs::SetInt("StartingChips", val);
}

int GameManager::GetBigBlind() {
    if (isDefaultGame) return kDefaultBigBlind;
    return AtMost("BigBlind", AtLeastOne("BigBlind", kDefaultBigBlind), GetStartingChips());
}
void GameManager::SetBigBlind(int val) {
    Prefs::SetInt("BigBlind", val);
}

bool GameManager::GetOpenTable() {
    return isDefaultGame ? false : StoredFlag("OpenTable", false);
}
void GameManager::SetOpenTable(bool val) {
    Prefs::SetInt("OpenTable", val ? 1 : 0);
}

bool GameManager::GetPotLimit() {
    return isDefaultGame ? false : StoredFlag("PotLimit", false);
}
void GameManager::SetPotLimit(bool val) {
    Prefs::SetInt("PotLimit", val ? 1 : 0);
}

int GameManager::GetTimeLimit() {
    if (isDefaultGame) return 0;
    return std::max(0, Prefs::GetInt("TimeLimit", 0));
}
void GameManager::SetTimeLimit(int val) {
    Prefs::SetInt("TimeLimit", val);
}

int GameManager::GetAIBluff() {
    return isDefaultGame ? kDefaultBluff : Prefs::GetInt("AIBluff", kDefaultBluff);
}
void GameManager::SetAIBluff(int val) {
    Prefs::SetInt("AIBluff", val);
}

int GameManager::GetAIAggro() {
    return isDefaultGame ? kDefaultAggro : Prefs::GetInt("AIAggro", kDefaultAggro);
}
void GameManager::SetAIAggro(int val) {
    Prefs::SetInt("AIAggro", val);
}

int GameManager::GetBotLevel() {
    const int v = Prefs::GetInt("BotLevel", 0);
    return v >= 0 && v < kBotLevels ? v : 0;
}
void GameManager::SetBotLevel(int val) {
    Prefs::SetInt("BotLevel", val);
}

bool GameManager::IsFastGame() {
    return StoredFlag("GameSpeed", false);
}
void GameManager::ToggleGameSpeed() {
    Prefs::SetInt("GameSpeed", IsFastGame() ? 0 : 1);
}
float GameManager::Pace(float seconds) {
    MatchSettings now;
    now.fastGame = IsFastGame();
    return now.Pace(seconds);
}
bool GameManager::IsWinCheer() {
    return StoredFlag("WinCheer", true);
}
void GameManager::ToggleWinCheer() {
    Prefs::SetInt("WinCheer", IsWinCheer() ? 0 : 1);
}

int MatchSettings::StoredStakeLevel() {
    if (GameManager::isDefaultGame) return 2;
    // A level no set-up screen can store counts as the default game's.
    const int level = Prefs::GetInt("DifficultyLevel", 2);
    return level >= 0 && level < 5 ? level : 2;
}

MatchSettings MatchSettings::Read() {
    MatchSettings m;
    m.defaultGame = GameManager::isDefaultGame;
    m.numPlayers = GameManager::GetNumPlayers();
    m.startingChips = GameManager::GetStartingChips();
    m.bigBlind = GameManager::GetBigBlind();
    m.openTable = GameManager::GetOpenTable();
    m.potLimit = GameManager::GetPotLimit();
    m.timeLimit = GameManager::GetTimeLimit();
    m.aiBluff = GameManager::GetAIBluff();
    m.aiAggro = GameManager::GetAIAggro();
    m.botLevel = GameManager::GetBotLevel();
    m.fastGame = GameManager::IsFastGame();
    m.stakeLevel = StoredStakeLevel();
    m.difficultyLevel = std::clamp(Prefs::GetInt("DifficultyLevel", 2), 0, 4);
    m.blindsLevel = std::clamp(Prefs::GetInt("BlindsLevel", 1), 0, 2);
    return m;
}
