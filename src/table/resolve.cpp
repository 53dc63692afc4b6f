// The end of a hand: the pot divided and paid, streak, rewards, busts, and
// either the next deal or the end of the match.
#include <algorithm>

#include "lang/language_pack.h"
#include "platform/markup.h"
#include "table/game_manager.h"
#include "table/player.h"
#include "table/settlement.h"

namespace {

std::string T(const char* id) {
    return LanguagePack::GetTranslatedString(id, "default");
}

// "A, B and C": the names in order, the last two joined by the language's "and".
std::string NameList(const std::vector<std::string>& names) {
    if (names.size() == 1) return names[0];
    std::string head = names[0];
    for (std::size_t i = 1; i + 1 < names.size(); ++i) head += ", " + names[i];
    return LanguagePack::Format(T("TID_LIST_AND"), head, names.back());
}

}  // namespace

std::string GameManager::Announcement(const PotSplit& split) const {
    const auto name = [&](int i) { return eng::EscapeMarkup(seat(i).GetName()); };
    // A pot that more than one seat could win went to a showdown: its line
    // says the hand that won it.
    const auto withHand = [&](const Pot& pot, const std::string& line) {
        if (pot.eligible.size() < 2 || pot.winners.empty()) return line;
        return LanguagePack::Format(T("TID_LINE_WITH_HAND"), line,
                                    HandRank::GetRankString(seat(pot.winners[0]).currRank));
    };
    std::vector<std::string> lines;
    // Each pot with its own winners, the main pot first: what a line says a
    // seat won is that pot's share, so the lines add up to the pot shown.
    for (std::size_t k = 0; k < split.pots.size(); ++k) {
        const Pot& pot = split.pots[k];
        bool even = true;
        for (const int share : pot.shares) even = even && share == pot.shares[0];
        if (k == 0 && pot.winners.size() > 1 && even) {
            std::vector<std::string> names;
            names.reserve(pot.winners.size());
            for (int w : pot.winners) names.push_back(name(w));
            lines.push_back(withHand(pot, LanguagePack::Format(T("TID_LINE_SPLIT"), NameList(names),
                                                               std::to_string(pot.shares[0]))));
            continue;
        }
        for (std::size_t w = 0; w < pot.winners.size(); ++w) {
            const char* id = k == 0 ? "TID_LINE_WINS" : "TID_LINE_WINS_SIDE";
            lines.push_back(withHand(pot, LanguagePack::Format(T(id), name(pot.winners[w]),
                                                               std::to_string(pot.shares[w]))));
        }
    }
    // A bet nobody matched was never in a pot: it goes back.
    for (std::size_t i = 0; i < split.returned.size(); ++i) {
        if (split.returned[i] <= 0) continue;
        lines.push_back(LanguagePack::Format(T("TID_LINE_RETURNED"), name(static_cast<int>(i)),
                                             std::to_string(split.returned[i])));
    }
    std::string text;
    for (const std::string& line : lines) text += text.empty() ? line : " \u00b7 " + line;
    return text;
}

eng::Sequence GameManager::Resolve(std::vector<int> list) {
    const int n = SeatCount();
    if (Scripted())
        playerWonRound = 0;
    else
        playerWonRound = list[0] == 0 ? CountOneMore(playerWonRound) : 0;

    std::vector<int> winners;
    for (int i : list) {
        if (seat(i).currRank == seat(list[0]).currRank) winners.push_back(i);
    }

    std::vector<PotShare> shares(static_cast<std::size_t>(n));
    for (int i : list) shares[static_cast<std::size_t>(i)].contender = true;
    for (int i = 0; i < n; ++i) {
        shares[static_cast<std::size_t>(i)].totalBet = seat(i).totalBet;
        shares[static_cast<std::size_t>(i)].rank = seat(i).currRank;
    }
    const PotSplit split = SplitPots(shares, (dealer + 1) % n, true);
    const std::vector<int>& payouts = split.paid;
    Emit(&TableListener::OnPayout, *this, payouts);
    for (int i = 0; i < n; ++i) seat(i).PotToBet(payouts[static_cast<std::size_t>(i)]);
    if (potObj != nullptr) potObj->SetActive(false);
    ReportSound(potSound);

    if (playerWonRound > 0) {
        // A hand won at the showdown earns by the stakes, one won by folds the least.
        const int exp = state != State::River ? 1 : settings_.stakeLevel + 1;
        const bool allIn = seat(0).isAllIn();
        const int streak = playerWonRound;
        Emit(&TableListener::OnHumanHandWon, exp, allIn, streak);
    }
    co_await eng::Wait(settings_.Pace(1));

    for (int w : winners) {
        seat(w).PlayWinAnimation();
        if (w == 0) ReportSound(winSound);
    }
    ReportLine(Announcement(split));
    co_await eng::Wait(settings_.Pace(2));

    for (Player* p : players) p->ReturnBet();
    if (recording_) {
        for (HandRecord::Seat& s : hand_.seats) {
            s.endChips = seat(s.seat).currChips;
            hand_.payouts.push_back(payouts[static_cast<std::size_t>(s.seat)]);
            if (list.size() > 1 && std::find(list.begin(), list.end(), s.seat) != list.end()) {
                s.handClass = seat(s.seat).currRank;
            }
        }
        {
            const eng::Prefs::Provisional held(handOpen_);
            HandHistory::Append(hand_);
        }
        recording_ = false;
    }
    co_await eng::Wait(settings_.Pace(1));

    for (Player* p : players) p->Reset();
    for (CardPlace* c : communityCards) c->Reset();
    for (int i = 0; i < n; ++i) {
        Player& p = seat(i);
        if (!p.isActive() || p.currChips != 0) continue;
        if (i != 0 && playerWonRound > 0) {
            playersLose = CountOneMore(playersLose);
            const int removed = playersLose;
            Emit(&TableListener::OnPlayersRemoved, removed);
        }
        p.SetActive(false);
        ReportHint(19);
    }
    co_await eng::Wait(settings_.Pace(1));

    gameOver = CheckGameOver();
    if (gameOver > 0) {
        MatchSnapshot::Remove();
        handOpen_ = false;
        Emit(&TableListener::OnHandEnd, *this);
        if (seatInput != nullptr) seatInput->ShowResult(gameOver == 2, resultBaseline, totalTime);
        co_return;
    }

    const int refillEnd = std::min(settings_.numPlayers, n);
    for (int i = 1; i < refillEnd; ++i) {
        if (seat(i).isActive() || !settings_.openTable) continue;
        NextBot();
        // A new bot's chips never take the table beyond what a bet can hold.
        const int chips = std::min(settings_.startingChips, kMaxTableChips - TableChips());
        if (chips < 1) continue;
        SeatBot(i, true, chips);
        Emit(&TableListener::OnRefill, *this, i, chips);
    }
    Emit(&TableListener::OnHandEnd, *this);

    ReportMoment(TableMoment::HandEnd);
    ReportHint(18);
    co_await eng::Wait(settings_.Pace(1.5));
    Chain(DealCards());
}
