#include "bots/advanced.h"

#include "platform/store.h"
#include "table/game_manager.h"

using eng::Prefs;

int Advanced::GetDifficultyLevel() { return Prefs::GetInt("DifficultyLevel", 2); }
void Advanced::SetDifficultyLevel(int val) { Prefs::SetInt("DifficultyLevel", val); }
int Advanced::GetBlindsLevel() { return Prefs::GetInt("BlindsLevel", 1); }
void Advanced::SetBlindsLevel(int val) { Prefs::SetInt("BlindsLevel", val); }

int Advanced::StakeLevel() { return GameManager::isDefaultGame ? 2 : GetDifficultyLevel(); }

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
