#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "table/settlement.h"

// One finished hand as the table played it, enough to play it again: the
// seats dealt in with their stacks and cards, every event in order (the
// blinds and actions, the streets turned), and how the pot was paid.
struct HandRecord {
    static constexpr int kVersion = 1;
    static constexpr int kNoClass = 2147483647;

    struct Seat {
        int seat = 0;  // index at the table
        std::string name;
        int startChips = 0;                // before the blinds
        int endChips = 0;                  // once the pot was paid
        std::array<int, 2> cards{-1, -1};  // card ids
        int shownAfter = -1;               // the events before the cards were turned up; -1 never
        int handClass = kNoClass;          // at the showdown; kNoClass otherwise
    };
    // A blind, bet or fold of a seat (seat >= 0), or a street turned (seat -1).
    struct Event {
        int seat = -1;
        int street = 0;  // 0 before the flop ... 3 the river
        int amount = 0;  // chips added; 0 with a fold or a check
        bool fold = false;
    };

    int number = 0;     // hands recorded since the history began, from 1
    int seatCount = 0;  // seats at the table (the pot's odd chips go round them)
    int dealer = 0;
    int bigBlind = 0;
    std::vector<Seat> seats;  // in seat order
    std::vector<int> board;   // card ids in dealing order
    std::vector<Event> events;
    std::vector<int> payouts;  // per entry of seats

    // The entry of the seat at index seat, or nullptr.
    const Seat* SeatAt(int seat) const;
    int Index(int seat) const;

    std::string Encode() const;
    static std::optional<HandRecord> Decode(const std::string& text, std::string* why = nullptr);
};

// The last hands in the settings store, one key each, kept in a ring of
// kKept keys so the oldest is overwritten by the newest.
class HandHistory {
public:
    static constexpr int kKept = 50;
    static constexpr const char* kCountKey = "HandHistoryCount";
    static std::string KeyOf(int number);  // "HandHistory" followed by the ring slot

    // Gives the hand its number and stores it.
    static void Append(HandRecord& hand);
    // The kept hands, newest first; records that cannot be read are left out
    // (with one log line each).
    static std::vector<HandRecord> Load();
};

// A hand played again through the table's rules, event by event: the bets
// of each street, the pot swept at each street, and at the end the pot
// divided as the table divides it, on the hands the recorded cards make.
class HandReplay {
public:
    struct SeatState {
        int chips = 0;     // behind
        int bet = 0;       // in front, this street
        int totalBet = 0;  // in the pot from earlier streets
        bool folded = false;
        bool shown = false;  // its cards were face up at the table by now
        int won = 0;         // at the end: what the pot paid it
    };
    struct State {
        std::vector<SeatState> seats;  // per entry of the record's seats
        int street = 0;
        int boardShown = 0;
        int pot = 0;  // swept from earlier streets
        bool finished = false;
    };

    explicit HandReplay(const HandRecord& hand) : hand_(hand) {}

    int steps() const { return static_cast<int>(hand_.events.size()); }
    // After the first `step` events; steps() also settles the pot.
    State At(int step) const;
    // Every seat's stack once the pot is paid.
    std::vector<int> FinalStacks() const;
    // The hint line's sentence for the action of the step-th event (1 is the
    // first), told by the rules the table told it; empty for a street's cards.
    std::string Line(int step) const;
    // The table's announcement of the settlement, from the recorded hand.
    std::string Announcement() const;

private:
    // The pot division's view of the table's seats at the end of the hand.
    std::vector<PotShare> Shares(const State& end) const;

    const HandRecord& hand_;
};
