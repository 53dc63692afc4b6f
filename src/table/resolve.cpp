// The end of a hand: the pot divided and paid, streak, rewards, busts, and
// either the next deal or the end of the match.
#include <algorithm>

#include "engine/prefs.h"
#include "table/game_manager.h"
#include "table/player.h"
#include "table/settlement.h"
#include "table/table_lines.h"

std::string GameManager::Announcement(const PotSplit& split) const {
    return Announce(
        split, [&](int i) { return seat(i).GetName(); }, [&](int i) { return seat(i).currRank; });
}

// Needs a list that is not empty and starts with a winner: the streak looks at list[0], and every
// seat sharing its rank gets the win animation. The bets must already be in totalBet, since the
// pot is divided from those sums alone.
eng::Sequence GameManager::Resolve(std::vector<int> list) {
    EndPlayOut();
    if (seatInput != nullptr) seatInput->OfferPlayOut(false);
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
    // Covers all seats, not just the contenders: a folded seat has no claim but its totalBet is
    // still part of the pot.
    for (int i = 0; i < n; ++i) {
        shares[static_cast<std::size_t>(i)].totalBet = seat(i).totalBet;
        shares[static_cast<std::size_t>(i)].rank = seat(i).currRank;
    }
    // The seat after the dealer, wrapping round: with 6 seats and dealer 5 it is seat 0.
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

    // Puts the payouts into the stacks, so it must precede the history's endChips and the search
    // for busted seats; an all-in winner would still show 0 chips before it.
    for (Player* p : players) p->ReturnBet();
    if (recording_) {
        for (HandRecord::Seat& s : hand_.seats) {
            s.endChips = seat(s.seat).currChips;
            // Payouts are added in the order of hand_.seats, so an entry pairs with the record's
            // seat at the same position, not with the seat number.
            hand_.payouts.push_back(payouts[static_cast<std::size_t>(s.seat)]);
            // With one seat left in the list there was no showdown, and handClass stays unset. The
            // rank has to be read before Reset below clears it.
            if (list.size() > 1 && std::find(list.begin(), list.end(), s.seat) != list.end()) {
                s.handClass = seat(s.seat).currRank;
            }
        }
        {
            // The braces end held right after Append; without them it would live on across the
            // waits that follow.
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
        // Counts bots that go out in a hand the human won, not those beaten by another bot.
        if (i != 0 && playerWonRound > 0) {
            playersLose = CountOneMore(playersLose);
            const int removed = playersLose;
            Emit(&TableListener::OnPlayersRemoved, removed);
        }
        p.SetActive(false);
        ReportHint(19);
    }
    co_await eng::Wait(settings_.Pace(1));

    // Judged before the refills, so a new bot cannot hide that the match has ended.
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
        // TableChips is asked again for each seat, so a bot seated earlier in this loop counts:
        // with room for 4000 and startingChips 10000, the next one gets 4000.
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
