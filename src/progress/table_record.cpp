/*
 * Turns what happens at the table into updates of the stored statistics and achievements. Counters
 * are read, raised by one with a saturating add and written back, while records change only when
 * the new value beats the stored one. Neither class here has fields of its own: the numbers stay
 * in StatManager, and the picture calls pass straight on to SkinManager and Avatar.
 */
#include "progress/table_record.h"

#include "os/store.h"
#include "progress/achievement_manager.h"
#include "progress/avatar.h"
#include "progress/skin_manager.h"
#include "progress/stat_manager.h"

using AM = AchievementManager;
using SM = StatManager;

TableRecord& TableRecord::Shared() {
    static TableRecord record;
    return record;
}

ResultBaseline TableRecord::Baseline() {
    // Fills ResultBaseline by position, so the order here must follow its fields.
    return {SM::GetShowdownsPlayed(), SM::GetShowdownsWon(), SM::GetNumFolds(), SM::GetNumAllIns()};
}

void TableRecord::OnHumanHandPlayed() {
    SM::SetHandsPlayed(eng::SaturatingAdd(SM::GetHandsPlayed(), 1));
}

void TableRecord::OnHumanShowdown() {
    SM::SetShowdownsPlayed(eng::SaturatingAdd(SM::GetShowdownsPlayed(), 1));
}

void TableRecord::OnHumanShowdownWon(int stakeLevel) {
    SM::SetShowdownsWon(eng::SaturatingAdd(SM::GetShowdownsWon(), 1));
    SM::SetStakesWon(stakeLevel);
}

void TableRecord::OnHumanBet() {
    SM::SetNumBets(eng::SaturatingAdd(SM::GetNumBets(), 1));
}

void TableRecord::OnHumanAllIn() {
    SM::SetNumAllIns(eng::SaturatingAdd(SM::GetNumAllIns(), 1));
}

void TableRecord::OnHumanFold() {
    SM::SetNumFolds(eng::SaturatingAdd(SM::GetNumFolds(), 1));
}

void TableRecord::OnHumanHandWon(int experience, bool allIn, int streak) {
    AM::CompleteAchievement(AM::Achi_WinRepetable, experience);
    if (allIn) SM::SetNumAllInWins(eng::SaturatingAdd(SM::GetNumAllInWins(), 1));
    // The range is built by adding 4 to the first id, so the streak achievements must keep
    // consecutive ids.
    AM::CheckRange(AM::Achi_WinStreak0, AM::Achi_WinStreak0 + 4, streak);
    SM::SetHandsWon(eng::SaturatingAdd(SM::GetHandsWon(), 1));
}

void TableRecord::OnHumanChips(int total) {
    if (SM::GetHighestChipsTotal() < total) SM::SetHighestChipsTotal(total);
}

void TableRecord::OnHumanChipsWon(int amount) {
    if (SM::GetHighestChipsWon() < amount) SM::SetHighestChipsWon(amount);
}

// A lower rank is the better hand: with 10 stored, 10 and 12 are passed over, while 9 replaces
// rank and cards together.
void TableRecord::OnHumanBestHand(int rank, const std::string& hand) {
    // A hand without its cards (none ranked yet) is no record to keep.
    if (rank >= SM::GetBestHandRank() || hand.empty()) return;
    SM::SetBestHandRank(rank);
    SM::SetBestHand(hand);
}

void TableRecord::OnPlayersRemoved(int count) {
    AM::CheckRange(AM::Achi_RemovePlayers0, AM::Achi_RemovePlayers0 + 4, count);
}

void TableRecord::OnStakesPlayed(int level) {
    SM::SetStakesPlayed(level);
}

void TableRecord::OnMatchTime(float seconds) {
    // A match of 200 seconds against a longest of 300 adds to the total and leaves the longest
    // alone.
    SM::SetTimeTotal(SM::GetTimeTotal() + seconds);
    if (seconds > SM::GetTimeLongest()) SM::SetTimeLongest(seconds);
}

const ProfileArt& ProfileArt::Shared() {
    static const ProfileArt art;
    return art;
}

eng::SpriteRef ProfileArt::ChipsSprite(int level) const {
    return SkinManager::GetChipsSprite(level);
}

eng::SpriteRef ProfileArt::AvatarSprite(int id) const {
    return Avatar::GetAvatarSprite(id);
}

std::string ProfileArt::PlayerName() const {
    return Avatar::GetPlayerName();
}

int ProfileArt::PlayerAvatar() const {
    return Avatar::GetAvatar();
}
