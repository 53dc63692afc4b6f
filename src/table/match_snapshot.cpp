/*
 * Stores a match at the start of a hand as one line of words in the settings store, and rebuilds
 * it from there. Save puts the text from Encode under one key, and Load passes that text to
 * Decode. Decode reads the fields in exactly the order Encode writes them, checks each against its
 * range, and then tests whether the seats together form a match that can go on. The reader's
 * failure flag stays set once raised, so Decode can read straight through and test it at a few
 * points.
 */
#include "table/match_snapshot.h"

#include <climits>
#include <cstdint>

#include "engine/prefs.h"
#include "os/log.h"
#include "table/game_manager.h"
#include "table/record_text.h"

namespace {

constexpr const char* kMagic = "AceHighMatch";
constexpr int kBotNames = 20;
constexpr int kAvatars = 64;
constexpr int kDeckSize = 52;

}  // namespace

int MatchSnapshot::TableChips() const {
    long long chips = 0;
    for (const Seat& s : seats) chips += s.chips;
    return static_cast<int>(chips);
}

// The order of these calls is the format: the words carry no names, so a field added, dropped or
// moved here needs the same change in Decode and a new version number. Each list is preceded by
// its length, which tells Decode how many entries to read.
std::string MatchSnapshot::Encode() const {
    RecordWriter w;
    w.Str(kMagic).Int(kVersion).Int(matchId);
    w.Int(defaultGame)
        .Int(numPlayers)
        .Int(startingChips)
        .Int(bigBlind)
        .Int(timeLimit)
        .Int(aiBluff)
        .Int(aiAggro);
    w.Int(openTable).Int(potLimit).Int(difficultyLevel).Int(blindsLevel);
    w.Int(static_cast<long long>(seats.size()));
    for (const Seat& s : seats) w.Int(s.inPlay).Name(s.name).Int(s.avatar).Int(s.chips).Int(s.bot);
    w.Int(dealer).Int(smallBlindSeat).Int(bigBlindSeat);
    w.Int(static_cast<long long>(bots.size()));
    for (int b : bots) w.Int(b);
    w.Int(botID).Int(handsDealt);
    // The clock in whole milliseconds: exact in text, and ample.
    w.Int(static_cast<long long>(matchTime * 1000.f));
    w.Int(statShowdownsPlayed)
        .Int(statShowdownsWon)
        .Int(statFolds)
        .Int(statAllIns)
        .Int(winStreak)
        .Int(knockOuts);
    w.Int(botLevel).Int(static_cast<long long>(deal.size()));
    for (const int id : deal) w.Int(id);
    return w.text();
}

std::optional<MatchSnapshot> MatchSnapshot::Decode(const std::string& text, std::string* why) {
    auto fail = [why](const std::string& what) -> std::optional<MatchSnapshot> {
        if (why != nullptr) *why = what;
        return std::nullopt;
    };
    // The reader keeps a reference to text rather than a copy, so text has to stay alive until
    // Decode returns.
    RecordReader r(text);
    if (r.Str(32) != kMagic) return fail("not a match snapshot");
    const long long version = r.Int(0, LLONG_MAX);
    if (r.failed() || (version != kVersion && version != kVersionWithoutDeal))
        return fail("its version is not ours");
    constexpr int kMax = GameManager::kMaxStartingChips;
    constexpr int kIntMax = 2147483647;
    MatchSnapshot s;
    s.matchId = r.Int(0, LLONG_MAX);
    s.defaultGame = r.Int(0, 1) == 1;
    s.numPlayers = static_cast<int>(r.Int(2, GameManager::kSeatCount));
    s.startingChips = static_cast<int>(r.Int(1, kMax));
    s.bigBlind = static_cast<int>(r.Int(1, kMax));
    s.timeLimit = static_cast<int>(r.Int(0, 3600));
    s.aiBluff = static_cast<int>(r.Int(-kIntMax, kIntMax));
    s.aiAggro = static_cast<int>(r.Int(-kIntMax, kIntMax));
    s.openTable = r.Int(0, 1) == 1;
    s.potLimit = r.Int(0, 1) == 1;
    s.difficultyLevel = static_cast<int>(r.Int(0, 4));
    s.blindsLevel = static_cast<int>(r.Int(0, 2));
    const auto seatCount =
        static_cast<std::size_t>(r.Int(GameManager::kSeatCount, GameManager::kSeatCount));
    // After a failed read the values are just 0 or empty, so the loop stops at once; the Finished
    // test further down then refuses the whole text.
    for (std::size_t i = 0; i < seatCount && !r.failed(); ++i) {
        Seat seat;
        seat.inPlay = r.Int(0, 1) == 1;
        seat.name = r.Name();
        seat.avatar = static_cast<int>(r.Int(0, kAvatars - 1));
        seat.chips = static_cast<int>(r.Int(0, GameManager::kMaxTableChips));
        seat.bot = static_cast<int>(r.Int(-1, kBotNames - 1));
        s.seats.push_back(std::move(seat));
    }
    const int last = GameManager::kSeatCount - 1;
    s.dealer = static_cast<int>(r.Int(-1, last));
    s.smallBlindSeat = static_cast<int>(r.Int(-1, last));
    s.bigBlindSeat = static_cast<int>(r.Int(-1, last));
    const auto botCount = static_cast<std::size_t>(r.Int(1, kBotNames));
    for (std::size_t i = 0; i < botCount && !r.failed(); ++i)
        s.bots.push_back(static_cast<int>(r.Int(0, kBotNames - 1)));
    // Keeps botID a valid index into bots: with 20 entries it may be 0 to 19.
    s.botID = static_cast<int>(r.Int(0, static_cast<long long>(botCount) - 1));
    s.handsDealt = static_cast<int>(r.Count(kIntMax));
    // Undoes the millisecond form: 12.5 s is written as 12500 and read back as 12.5. A larger
    // count than an int holds is clamped, not refused.
    s.matchTime = static_cast<float>(r.Count(kIntMax)) / 1000.f;
    s.statShowdownsPlayed = static_cast<int>(r.Count(kIntMax));
    s.statShowdownsWon = static_cast<int>(r.Count(kIntMax));
    s.statFolds = static_cast<int>(r.Count(kIntMax));
    s.statAllIns = static_cast<int>(r.Count(kIntMax));
    s.winStreak = static_cast<int>(r.Count(kIntMax));
    s.knockOuts = static_cast<int>(r.Count(kIntMax));
    // A version 1 text ends after knockOuts. Reading on would fail, so botLevel keeps its 0 and
    // deal stays empty.
    if (version == kVersion) {
        s.botLevel = static_cast<int>(r.Int(0, kBotLevels - 1));
        // The hand's cards, all of them or none (a snapshot from before the deal).
        const long long cards = r.Int(0, kDeckSize);
        if (cards != 0 && cards != kDeckSize) r.Fail();
        // One bit per card id; ids 0 to 51 fit in the 64 bits. A second card 7 finds bit 7 already
        // set and fails the read.
        std::uint64_t seen = 0;
        for (long long k = 0; k < cards && !r.failed(); ++k) {
            const int id = static_cast<int>(r.Int(0, kDeckSize - 1));
            if (((seen >> id) & 1) != 0) r.Fail();  // a card twice
            seen |= std::uint64_t{1} << id;
            s.deal.push_back(id);
        }
    }
    // Must come before the checks below: only a complete read guarantees that seats has all its
    // entries, and seats[0] is used without a size test.
    if (!r.Finished()) return fail("a value is missing or out of range");

    // The table it describes must be one a match can be in at a hand's start.
    long long chips = 0;
    int bots = 0;
    for (std::size_t i = 0; i < s.seats.size(); ++i) {
        const Seat& seat = s.seats[i];
        chips += seat.chips;
        if (seat.inPlay != (seat.chips > 0))
            return fail("seat " + std::to_string(i) + " is in play without chips");
        // Seat 0 must have bot -1, as the human, and each other seat an identity from 0 up, even
        // when it is out of play.
        if ((i == 0) != (seat.bot < 0))
            return fail("seat " + std::to_string(i) + " has the wrong player");
        if (i > 0 && seat.inPlay) ++bots;
        // With numPlayers 4, seats 4 and up must be out of play, and by the check above they then
        // hold no chips.
        if (static_cast<int>(i) >= s.numPlayers && seat.inPlay)
            return fail("a seat beyond the player count is in play");
    }
    if (!s.seats[0].inPlay || bots == 0) return fail("the match is already over");
    // The range check limits each stack alone; several stacks within it can still add up to too
    // much.
    if (chips > GameManager::kMaxTableChips) return fail("the table holds more chips than it can");
    if (s.bigBlind > s.startingChips) return fail("the big blind is above the starting chips");
    return s;
}

std::optional<MatchSnapshot> MatchSnapshot::Load() {
    // No stored match is the ordinary case, so it returns before anything is logged or deleted.
    if (!eng::Prefs::HasKey(kKey)) return std::nullopt;
    std::string why;
    std::optional<MatchSnapshot> s = Decode(eng::Prefs::GetString(kKey, ""), &why);
    if (!s) {
        eng::Log("Dropping the stored match, it cannot be continued: " + why);
        Remove();
    }
    return s;
}

// Both are save points: the hand just finished (its history and statistics)
// reaches the file in one transaction with the snapshot that follows it.
void MatchSnapshot::Save() const {
    eng::Prefs::SetString(kKey, Encode());
    eng::Prefs::SavePoint();
}

void MatchSnapshot::Remove() {
    eng::Prefs::DeleteKey(kKey);
    eng::Prefs::SavePoint();
}
