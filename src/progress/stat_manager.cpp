/*
 * Keeps play statistics in the settings store and fills the statistics screen from them. The
 * setters write first, then some pass their counter to CheckRange, while the stake setters mark
 * one level and complete an achievement when all five are marked. The best hand is stored as a
 * class and a string of card ids under separate keys, and GetBestHandCards accepts them only
 * together. Start reads the figures once, so later changes to the store do not reach the numbers
 * already shown.
 */
#include "progress/stat_manager.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "engine/prefs.h"
#include "eval/hand_rank.h"
#include "lang/numbers.h"
#include "lang/set_label_text.h"
#include "os/log.h"
#include "progress/achievement_manager.h"
#include "progress/skin_manager.h"

using eng::Prefs;
using AM = AchievementManager;

namespace {

// Returns true when every level is now marked.
bool MarkLevel(const std::string& key, int level) {
    // One character per stake level: marking level 2 in "10000" gives "10100".
    std::string marks = Prefs::GetString(key, "00000");
    // A stored string of another length starts over, which also keeps the index below within the
    // string.
    if (marks.size() != 5) marks = "00000";
    if (level < 0 || level > 4) {
        eng::Log("Stake level " + std::to_string(level) + " has no mark in " + key);
        return false;
    }
    marks[static_cast<std::size_t>(level)] = '1';
    Prefs::SetString(key, marks);
    // Stays true on later marks once all five are set, so the caller completes the achievement
    // again each time.
    return marks == "11111";
}

std::string CountOrDash(int v) {
    return v > 0 ? numbers::Grouped(v) : "-";
}

// The five card ids of a stored best hand, or none when the string is not five ids.
std::vector<int> HandCards(const std::string& hand) {
    std::vector<int> ids;
    std::istringstream in(hand);
    std::string part;
    while (std::getline(in, part, ';')) {
        char* end = nullptr;
        const long id = std::strtol(part.c_str(), &end, 10);
        // strtol stops at the first character that is not part of the number, so "12x" leaves end
        // on the x and the whole hand is refused. An empty part would read as 0, a valid id, and
        // therefore has its own test.
        if (part.empty() || *end != '\0' || id < 0 || id > 51) return {};
        ids.push_back(static_cast<int>(id));
    }
    // Four or six good ids give an empty list as well, so callers can index all five cards after
    // one empty() test.
    return ids.size() == 5 ? ids : std::vector<int>{};
}

void ShowMarks(const std::array<eng::Image*, 5>& marks, const std::string& levels, eng::Color on,
               eng::Color off) {
    for (std::size_t i = 0; i < marks.size(); ++i) {
        // Levels past the end of a short string count as not marked.
        if (marks[i] != nullptr) marks[i]->color = i < levels.size() && levels[i] == '1' ? on : off;
    }
}

}  // namespace

int StatManager::GetHandsPlayed() {
    return Prefs::GetInt("StatHandsPlayed", 0);
}
void StatManager::SetHandsPlayed(int val) {
    Prefs::SetInt("StatHandsPlayed", val);
    // The ids from Achi_PlayHands0 to four above it share this one counter, so their values must
    // stay consecutive.
    AM::CheckRange(AM::Achi_PlayHands0, AM::Achi_PlayHands0 + 4, val);
}
int StatManager::GetHandsWon() {
    return Prefs::GetInt("StatHandsWon", 0);
}
void StatManager::SetHandsWon(int val) {
    Prefs::SetInt("StatHandsWon", val);
    AM::CheckRange(AM::Achi_WinHands0, AM::Achi_WinHands0 + 4, val);
}
int StatManager::GetShowdownsPlayed() {
    return Prefs::GetInt("StatShowdownsPlayed", 0);
}
void StatManager::SetShowdownsPlayed(int val) {
    Prefs::SetInt("StatShowdownsPlayed", val);
}
int StatManager::GetShowdownsWon() {
    return Prefs::GetInt("StatShowdownsWon", 0);
}
void StatManager::SetShowdownsWon(int val) {
    Prefs::SetInt("StatShowdownsWon", val);
}
int StatManager::GetNumFolds() {
    return Prefs::GetInt("StatNumFolds", 0);
}
void StatManager::SetNumFolds(int val) {
    Prefs::SetInt("StatNumFolds", val);
    AM::CheckRange(AM::Achi_Fold0, AM::Achi_Fold0 + 2, val);
}
int StatManager::GetNumBets() {
    return Prefs::GetInt("StatNumBets", 0);
}
void StatManager::SetNumBets(int val) {
    Prefs::SetInt("StatNumBets", val);
    AM::CheckRange(AM::Achi_Raise0, AM::Achi_Raise0 + 2, val);
}
int StatManager::GetNumAllIns() {
    return Prefs::GetInt("StatNumAllIns", 0);
}
void StatManager::SetNumAllIns(int val) {
    Prefs::SetInt("StatNumAllIns", val);
}
int StatManager::GetNumAllInWins() {
    return Prefs::GetInt("StatNumAllInWins", 0);
}
void StatManager::SetNumAllInWins(int val) {
    Prefs::SetInt("StatNumAllInWins", val);
    AM::CheckRange(AM::Achi_WinAllIn0, AM::Achi_WinAllIn0 + 1, val);
}
int StatManager::GetHighestChipsTotal() {
    return Prefs::GetInt("StatHighestChipsTotal", 0);
}
void StatManager::SetHighestChipsTotal(int val) {
    Prefs::SetInt("StatHighestChipsTotal", val);
    // The chip achievements are checked in whole thousands: 4999 chips are passed as 4.
    AM::CheckRange(AM::Achi_HaveChips0, AM::Achi_HaveChips0 + 4, val / 1000);
}
int StatManager::GetHighestChipsWon() {
    return Prefs::GetInt("StatHighestChipsWon", 0);
}
void StatManager::SetHighestChipsWon(int val) {
    Prefs::SetInt("StatHighestChipsWon", val);
}
int StatManager::GetBestHandRank() {
    // A class no hand can have (0 or below would block every later best hand) reads as none yet.
    const int rank = Prefs::GetInt("StatBestHandRank", kNoHand);
    // kNoHand is greater than every valid class, and a lower class is better, so a first real hand
    // beats it.
    return rank >= 1 && rank <= 7462 ? rank : kNoHand;
}
void StatManager::SetBestHandRank(int val) {
    Prefs::SetInt("StatBestHandRank", val);
}
std::string StatManager::GetBestHand() {
    return Prefs::GetString("StatBestHand", "");
}
std::vector<int> StatManager::GetBestHandCards() {
    // Both keys must hold good values: five ids under a class outside 1 to 7462 still give no
    // hand.
    return GetBestHandRank() != kNoHand ? HandCards(GetBestHand()) : std::vector<int>{};
}
void StatManager::SetBestHand(const std::string& val) {
    Prefs::SetString("StatBestHand", val);
}

void StatManager::SetStakesPlayed(int val) {
    if (MarkLevel("StatStakesPlayed", val)) AM::CompleteAchievement(AM::Achi_PlayStakes, 0);
}
void StatManager::SetStakesWon(int val) {
    if (MarkLevel("StatStakesWon", val)) AM::CompleteAchievement(AM::Achi_WinStakes, 0);
}
std::string StatManager::GetStakesPlayed() {
    return Prefs::GetString("StatStakesPlayed", "00000");
}
std::string StatManager::GetStakesWon() {
    return Prefs::GetString("StatStakesWon", "00000");
}

float StatManager::GetTimeTotal() {
    return Prefs::GetFloat("StatTimeTotal", 0);
}
void StatManager::SetTimeTotal(float val) {
    Prefs::SetFloat("StatTimeTotal", val);
}
float StatManager::GetTimeLongest() {
    return Prefs::GetFloat("StatTimeLongest", 0);
}
void StatManager::SetTimeLongest(float val) {
    Prefs::SetFloat("StatTimeLongest", val);
}

std::string StatManager::DurationText(float seconds) {
    // Rounding to milliseconds before cutting to whole seconds keeps 59.9996 s from showing as 59:
    // it becomes 60000 ms and 00:01:00. With 3725.4 s the result is 01:02:05, and a negative
    // duration gives 00:00:00.
    const long long ms = std::llround(static_cast<double>(seconds) * 1000.0);
    const long long whole = ms > 0 ? ms / 1000 : 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                  whole % 60);
    return buf;
}

void StatManager::Start() {
    // The order must match the slots of stats, since the loop below pairs them by index.
    const std::string figures[8] = {
        CountOrDash(GetHighestChipsTotal()),
        CountOrDash(GetHighestChipsWon()),
        numbers::Grouped(GetShowdownsPlayed()),
        numbers::Grouped(GetShowdownsWon()),
        numbers::Grouped(GetNumFolds()),
        numbers::Grouped(GetNumAllIns()),
        GetTimeLongest() > 0 ? DurationText(GetTimeLongest()) : "-",
        DurationText(GetTimeTotal()),
    };
    for (std::size_t i = 0; i < stats.size(); ++i) {
        if (stats[i] != nullptr) stats[i]->SetText(figures[i]);
    }

    // For the ratio, 3 wins in 8 hands give 37.5, rounded to 38; the 100.0 makes the division a
    // floating-point one. With no hands played the ratio is a dash, which also avoids dividing by
    // zero.
    const int played = GetHandsPlayed();
    const int won = GetHandsWon();
    // Hands won while folded before the flop's betting ended are not played
    // hands, so the ratio can pass 100 %; it is capped there.
    const std::string ratio =
        played > 0 ? numbers::Percent(std::min(100.0, std::round(100.0 * won / played)), 0) : "-";
    const std::string record[5] = {numbers::Grouped(played), numbers::Grouped(won), ratio,
                                   numbers::Grouped(GetNumBets()),
                                   numbers::Grouped(GetNumAllInWins())};
    for (std::size_t i = 0; i < more.size(); ++i) {
        if (more[i] != nullptr) more[i]->SetText(record[i]);
    }

    const std::vector<int> cards = GetBestHandCards();
    const int rank = GetBestHandRank();
    // True only when the class is valid too, so GetRankStringID below never receives kNoHand.
    const bool hasHand = !cards.empty();
    for (std::size_t i = 0; i < bestCards.size(); ++i) {
        if (bestCards[i] == nullptr) continue;
        bestCards[i]->node().SetActive(hasHand);
        if (hasHand) bestCards[i]->SetSprite(SkinManager::GetCardSprite(cards[i]));
    }
    if (bestText != nullptr) {
        // A translated label, so that a language chosen later in the menu shows too.
        if (hasHand)
            SetLabelText::Add(bestText->node(), HandRank::GetRankStringID(rank));
        else
            bestText->SetText("-");
    }
    ShowMarks(stakesPlayed, GetStakesPlayed(), markOn, markOff);
    ShowMarks(stakesWon, GetStakesWon(), markOn, markOff);
}
