/*
 * Writes a finished hand as text and reads it back, keeps the latest hands in the settings store,
 * and plays a recorded hand again to get its bets, pots and sentences. The two halves depend on
 * each other: Decode accepts a record only when HandReplay, run to its last event, arrives at the
 * recorded payouts and stacks. Append numbers a hand before encoding it, and Load compares that
 * number with the one its key should hold. The replay keeps no running state, so each query starts
 * again from the opening stacks through At.
 */
#include "table/hand_history.h"

#include <algorithm>

#include "engine/prefs.h"
#include "eval/equity.h"
#include "os/log.h"
#include "table/game_manager.h"
#include "table/record_text.h"
#include "table/settlement.h"
#include "table/table_lines.h"

namespace {

constexpr const char* kMagic = "AceHighHand";
constexpr int kMostEvents = 4096;
constexpr int kIntMax = 2147483647;

}  // namespace

const HandRecord::Seat* HandRecord::SeatAt(int seat) const {
    const int i = Index(seat);
    return i < 0 ? nullptr : &seats[static_cast<std::size_t>(i)];
}

int HandRecord::Index(int seat) const {
    for (std::size_t i = 0; i < seats.size(); ++i) {
        if (seats[i].seat == seat) return static_cast<int>(i);
    }
    return -1;
}

// The order of the fields is the format: Decode reads them back in this same order, so a change
// here needs the same change there and a new kVersion.
std::string HandRecord::Encode() const {
    RecordWriter w;
    w.Str(kMagic).Int(kVersion).Int(number).Int(seatCount).Int(dealer).Int(bigBlind);
    w.Int(static_cast<long long>(seats.size()));
    for (const Seat& s : seats) {
        w.Int(s.seat)
            .Name(s.name)
            .Int(s.startChips)
            .Int(s.endChips)
            .Int(s.cards[0])
            .Int(s.cards[1]);
        w.Int(s.shownAfter).Int(s.handClass);
    }
    w.Int(static_cast<long long>(board.size()));
    for (int c : board) w.Int(c);
    w.Int(static_cast<long long>(events.size()));
    for (const Event& e : events) w.Int(e.seat).Int(e.street).Int(e.amount).Int(e.fold);
    // No count goes before the payouts. Decode reads one for each seat, so payouts must be as long
    // as seats.
    for (int p : payouts) w.Int(p);
    return w.text();
}

std::optional<HandRecord> HandRecord::Decode(const std::string& text, std::string* why) {
    auto fail = [why](const std::string& what) -> std::optional<HandRecord> {
        if (why != nullptr) *why = what;
        return std::nullopt;
    };
    RecordReader r(text);
    if (r.Str(32) != kMagic) return fail("not a hand record");
    if (r.Int(0, kIntMax) != kVersion || r.failed()) return fail("a version that is not ours");
    HandRecord h;
    h.number = static_cast<int>(r.Int(1, kIntMax));
    // Read before the seats because it bounds both how many there may be and their indexes.
    h.seatCount = static_cast<int>(r.Int(2, GameManager::kSeatCount));
    h.dealer = static_cast<int>(r.Int(0, GameManager::kSeatCount - 1));
    h.bigBlind = static_cast<int>(r.Int(1, GameManager::kMaxStartingChips));
    const auto n = static_cast<std::size_t>(r.Int(2, h.seatCount));
    std::uint64_t used = 0;
    // One bit per card id, shared by the hole cards and the board, so a card that turns up in both
    // is refused too. Card 5 sets bit 5, and a second 5 finds it set.
    auto card = [&r, &used]() {
        const int c = static_cast<int>(r.Int(0, 51));
        if ((used >> c) & 1) r.Fail();  // a card twice
        used |= std::uint64_t{1} << c;
        return c;
    };
    for (std::size_t i = 0; i < n && !r.failed(); ++i) {
        Seat s;
        s.seat = static_cast<int>(r.Int(0, h.seatCount - 1));
        s.name = r.Name();
        s.startChips = static_cast<int>(r.Int(1, GameManager::kMaxTableChips));
        s.endChips = static_cast<int>(r.Int(0, GameManager::kMaxTableChips));
        // A braced list is evaluated left to right, so the two cards are read in the order Encode
        // wrote them.
        s.cards = {card(), card()};
        s.shownAfter = static_cast<int>(r.Int(-1, kMostEvents));
        s.handClass = static_cast<int>(r.Int(1, kNoClass));
        // Strictly rising indexes keep seats in seat order and rule out the same seat twice.
        if (!h.seats.empty() && s.seat <= h.seats.back().seat) r.Fail();
        h.seats.push_back(std::move(s));
    }
    const auto boardSize = static_cast<std::size_t>(r.Int(0, 5));
    for (std::size_t i = 0; i < boardSize && !r.failed(); ++i) h.board.push_back(card());
    const auto events = static_cast<std::size_t>(r.Int(0, kMostEvents));
    for (std::size_t i = 0; i < events && !r.failed(); ++i) {
        Event e;
        e.seat = static_cast<int>(r.Int(-1, h.seatCount - 1));
        e.street = static_cast<int>(r.Int(0, 3));
        e.amount = static_cast<int>(r.Int(0, GameManager::kMaxTableChips));
        e.fold = r.Int(0, 1) == 1;
        if (e.seat >= 0 && h.Index(e.seat) < 0) r.Fail();  // a seat not dealt in
        h.events.push_back(e);
    }
    for (std::size_t i = 0; i < n && !r.failed(); ++i)
        h.payouts.push_back(static_cast<int>(r.Int(0, GameManager::kMaxTableChips)));
    if (!r.Finished()) return fail("a value is missing or out of range");
    // Chips only change hands: stacks of 1000 and 1000 ending at 1200 and 800 give 200 - 200 = 0.
    // The sum is a long long so that adding several stacks cannot overflow it.
    long long bets = 0;
    for (const Seat& s : h.seats) {
        bets -= s.startChips;
        bets += s.endChips;
    }
    if (bets != 0) return fail("its chips do not add up");
    // Played again through the table's rules, its actions must pay what it
    // says was paid: a replay must never show another result.
    const HandReplay::State end = HandReplay(h).At(static_cast<int>(h.events.size()));
    for (std::size_t i = 0; i < h.seats.size(); ++i) {
        if (end.seats[i].won != h.payouts[i] || end.seats[i].chips != h.seats[i].endChips)
            return fail("its actions do not give its payouts");
    }
    return h;
}

std::string HandHistory::KeyOf(int number) {
    // Hand 1 goes to slot 0, hand 50 to slot 49, and hand 51 to slot 0 again, over hand 1.
    return "HandHistory" + std::to_string((number - 1) % kKept);
}

void HandHistory::Append(HandRecord& hand) {
    const int count = std::max(0, eng::Prefs::GetInt(kCountKey, 0));
    hand.number = count == kIntMax ? 1 : count + 1;
    // The record is stored before the count. Should only the record get written, say hand 51 while
    // the count is still 50, Load finds 51 in the slot where it expects hand 1 and passes over it.
    eng::Prefs::SetString(KeyOf(hand.number), hand.Encode());
    eng::Prefs::SetInt(kCountKey, hand.number);
}

std::vector<HandRecord> HandHistory::Load() {
    std::vector<HandRecord> out;
    const int count = std::max(0, eng::Prefs::GetInt(kCountKey, 0));
    // With a count of 120 this visits 120 down to 71; with a count of 3, just 3, 2 and 1.
    for (int number = count; number >= 1 && number > count - kKept; --number) {
        const std::string key = KeyOf(number);
        if (!eng::Prefs::HasKey(key)) continue;
        std::string why;
        std::optional<HandRecord> h = HandRecord::Decode(eng::Prefs::GetString(key, ""), &why);
        if (h && h->number != number) continue;  // left from before a reset of the count
        if (!h) {
            eng::Log("Hand history: leaving out " + key + ": " + why);
            continue;
        }
        out.push_back(std::move(*h));
    }
    return out;
}

HandReplay::State HandReplay::At(int step) const {
    State st;
    // The values go by position: chips, bet, totalBet, folded, shown, won. Reordering SeatState's
    // fields means changing this line.
    for (const HandRecord::Seat& s : hand_.seats)
        st.seats.push_back({s.startChips, 0, 0, false, false, 0});
    // Moves the street's bets into the pot, but also keeps each seat's own total, which the
    // division at the end needs.
    auto sweep = [&st] {
        for (SeatState& s : st.seats) {
            s.totalBet += s.bet;
            st.pot += s.bet;
            s.bet = 0;
        }
    };
    step = std::clamp(step, 0, steps());
    for (int i = 0; i < step; ++i) {
        const HandRecord::Event& e = hand_.events[static_cast<std::size_t>(i)];
        if (e.seat < 0) {
            sweep();
            st.street = e.street;
            // Streets 1, 2 and 3 show 3, 4 and 5 board cards.
            st.boardShown = e.street == 1 ? 3 : e.street + 2;
            continue;
        }
        // The event's seat must be among the record's seats, or the index is -1. Decode checks
        // this for the records it reads.
        SeatState& s = st.seats[static_cast<std::size_t>(hand_.Index(e.seat))];
        if (e.fold) {
            s.folded = true;
            continue;
        }
        // An event may ask for more than the seat has: a blind of 200 from a stack of 150 puts in
        // 150.
        const int val = std::min(e.amount, s.chips);
        s.chips -= val;
        s.bet += val;
    }
    for (std::size_t i = 0; i < st.seats.size(); ++i) {
        const HandRecord::Seat& s = hand_.seats[i];
        st.seats[i].shown = s.shownAfter >= 0 && step >= s.shownAfter;
    }
    if (step < steps()) return st;

    // The end: the pot divided among the seats still in, on their best hands.
    sweep();
    st.finished = true;
    const std::vector<PotShare> shares = Shares(st);
    const std::vector<int> payouts = DividePot(shares, (hand_.dealer + 1) % hand_.seatCount);
    for (std::size_t i = 0; i < st.seats.size(); ++i) {
        // Payouts are indexed by seat at the table, st.seats by entry. With seats 0, 2 and 5 dealt
        // in, entry 1 takes payouts[2].
        st.seats[i].won = payouts[static_cast<std::size_t>(hand_.seats[i].seat)];
        st.seats[i].chips += st.seats[i].won;
    }
    st.pot = 0;
    return st;
}

// Gives one share per table seat, with the seats not dealt in left at their defaults. Only
// totalBet and folded are read from the state, so Announcement can pass one that is already
// settled.
std::vector<PotShare> HandReplay::Shares(const State& end) const {
    std::vector<PotShare> shares(static_cast<std::size_t>(hand_.seatCount));
    int contenders = 0;
    for (const SeatState& s : end.seats) contenders += s.folded ? 0 : 1;
    for (std::size_t i = 0; i < end.seats.size(); ++i) {
        PotShare& p = shares[static_cast<std::size_t>(hand_.seats[i].seat)];
        p.totalBet = end.seats[i].totalBet;
        p.contender = !end.seats[i].folded;
        p.rank = 0;
        // Hands are ranked only when two or more seats remain and the board is complete; otherwise
        // the rank stays 0.
        if (p.contender && contenders > 1 && hand_.board.size() == 5) {
            const auto& c = hand_.seats[i].cards;
            const auto& b = hand_.board;
            p.rank = equity::SevenCardClass({c[0], c[1], b[0], b[1], b[2], b[3], b[4]});
        }
    }
    return shares;
}

std::string HandReplay::Line(int step) const {
    if (step < 1 || step > steps()) return {};
    const HandRecord::Event& e = hand_.events[static_cast<std::size_t>(step - 1)];
    const int index = hand_.Index(e.seat);
    if (e.seat < 0 || index < 0) return {};
    const HandRecord::Seat& rec = hand_.seats[static_cast<std::size_t>(index)];
    // The kind of action depends on the stack and bets before it. A step below steps() is also
    // never settled, so the bets are still in front.
    const State before = At(step - 1);
    const SeatState& s = before.seats[static_cast<std::size_t>(index)];
    if (e.fold) return ActionLine(ActionKind::Fold, rec.name, 0, s.bet);
    // As the table puts chips in: never more than the stack; the hand's first
    // two bets are the blinds; a bet that empties the stack reads as all-in.
    const int added = std::min(e.amount, s.chips);
    int highest = 0;
    for (const SeatState& other : before.seats) highest = std::max(highest, other.bet);
    ActionKind kind = ActionKind::Check;
    // The order of the tests matters. A blind that takes the whole stack reads as all-in, and
    // without the blind case the small blind would read as a bet and the big blind as a raise.
    // With 400 highest and 200 in front, adding 200 is a call and adding 600 a raise to 800.
    if (added < 1)
        kind = ActionKind::Check;
    else if (added == s.chips)
        kind = ActionKind::AllIn;
    else if (step <= 2 && e.street == 0)
        kind = step == 1 ? ActionKind::SmallBlind : ActionKind::BigBlind;
    else if (s.bet + added <= highest)
        kind = ActionKind::Call;
    else
        kind = highest == 0 ? ActionKind::Bet : ActionKind::RaiseTo;
    return ActionLine(kind, rec.name, added, s.bet + added);
}

std::string HandReplay::Announcement() const {
    const State end = At(steps());
    const std::vector<PotShare> shares = Shares(end);
    // Uses the same shares and the same seat after the dealer as At, so the announcement follows
    // the division that was replayed.
    const PotSplit split = SplitPots(shares, (hand_.dealer + 1) % hand_.seatCount, true);
    return Announce(
        split,
        [&](int seat) {
            const HandRecord::Seat* s = hand_.SeatAt(seat);
            return s != nullptr ? s->name : std::string();
        },
        [&](int seat) { return shares[static_cast<std::size_t>(seat)].rank; });
}

std::vector<int> HandReplay::FinalStacks() const {
    std::vector<int> out;
    // The loop binds to a data member of the temporary State, which keeps the whole State alive
    // until the loop ends.
    for (const SeatState& s : At(steps()).seats) out.push_back(s.chips);
    return out;
}
