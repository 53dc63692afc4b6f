#include "bots/advanced.h"

#include "platform/store.h"
#include "table/game_manager.h"

using eng::Prefs;

int Advanced::GetDifficultyLevel() { return Prefs::GetInt("DifficultyLevel", 2); }
void Advanced::SetDifficultyLevel(int val) { Prefs::SetInt("DifficultyLevel", val); }
int Advanced::GetBlindsLevel() { return Prefs::GetInt("BlindsLevel", 1); }
void Advanced::SetBlindsLevel(int val) { Prefs::SetInt("BlindsLevel", val); }

int Advanced::StakeLevel() {
    if (GameManager::isDefaultGame) return 2;
    // A level no set-up screen can store counts as the default game's.
    const int level = GetDifficultyLevel();
    return level >= 0 && level < 5 ? level : 2;
}

void Advanced::ApplyPresets() {
    const int stakes = Prefs::GetInt("DifficultyLevel", 2);
    if (stakes >= 0 && stakes < 5) {
        const Preset& p = kStakes[stakes];
        Prefs::SetInt("StartingChips", p.startingChips);
        Prefs::SetInt("AIAggro", p.aiAggro);
        Prefs::SetInt("AIBluff", p.aiBluff);
    }
    const int blinds = Prefs::GetInt("BlindsLevel", 1);
    if (blinds >= 0 && blinds < 3) {
        Prefs::SetInt("BigBlind", Prefs::GetInt("StartingChips", 10000) / kBlindsDivisor[blinds]);
    }
}
