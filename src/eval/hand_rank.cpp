/*
 * Scores two-card starting hands by formula, looks up classes from five-card prime-product keys,
 * and turns classes into category text. GetKey builds the keys GetClass reads, while the five-card
 * scoring in the header works on card ids instead. Evaluations and reports overwrite one
 * process-wide hand string, so it has to be read before the next one.
 */
#include "eval/hand_rank.h"

#include "eval/hand_tables.h"
#include "os/log.h"

namespace {

HandRank::Translator gTranslator = nullptr;

constexpr int kAce = 12;
constexpr int kKing = 11;

}  // namespace

HandRank::HandRank() : tables_(&HandTables::Shared()), ids_(&HandEval::Five()) {}

int32_t HandRank::ReportImpossible(const Card* const* cards, int count) {
    hasHandString_ = false;
    ++impossibleHands_;
    std::string line = "Impossible hand, ranked below every hand:";
    for (int i = 0; i < count; ++i) {
        const Card* c = cards[i];
        line += i == 0 ? " " : ";";
        line += c == nullptr ? std::string("none")
                             : "r" + std::to_string(c->rank) + "s" + std::to_string(c->suit);
    }
    eng::Log(line);
    return kImpossibleHand;
}

int32_t HandRank::GetRank(const Card& c0, const Card& c1) const {
    hasHandString_ = false;
    const Card* cards[2] = {&c0, &c1};
    // Must come before the product, since the ranks index kRankPrimes.
    if (!Distinct(cards, 2)) return ReportImpossible(cards, 2);
    const int32_t p = kRankPrimes[c0.rank] * kRankPrimes[c1.rank];
    int32_t tier;
    if (p >= kRankPrimes[10] * kRankPrimes[10]) {
        tier = 5;
    } else if (p >= kRankPrimes[8] * kRankPrimes[8]) {
        tier = 6;
    } else if (p >= kRankPrimes[6] * kRankPrimes[6]) {
        tier = 7;
    } else if (p >= kRankPrimes[4] * kRankPrimes[4]) {
        tier = 8;
    } else {
        tier = c0.rank == c1.rank ? 9 : 10;
    }
    // Pairs skip the adjustments below: two aces give 41 * 41 = 1681, tier 5 and 840 - 840 = 0.
    if (c0.rank == c1.rank) return (tier - 4) * 840 - p / 2;

    // Each step down is worth 840 points: ace-king suited drops from 5 to 1 and scores 840 - 1517
    // / 2 = 82.
    int32_t s = tier;
    if (c0.suit == c1.suit) --s;
    const bool aceTwo = (c0.rank == kAce && c1.rank == 0) || (c1.rank == kAce && c0.rank == 0);
    if (c0.rank - c1.rank == 1 || c1.rank - c0.rank == 1 || aceTwo) --s;
    if (c0.rank == kAce || c1.rank == kAce) {
        s -= 2;
    } else if (c0.rank == kKing || c1.rank == kKing) {
        s -= 1;
    }
    return s * 840 - p / 2;
}

int32_t HandRank::GetKey(const Card& c0, const Card& c1, const Card& c2, const Card& c3,
                         const Card& c4) {
    // Ranks are checked because RankProduct indexes by them; suits are only compared with each
    // other.
    for (const Card* c : {&c0, &c1, &c2, &c3, &c4}) {
        if (c->rank < 0 || c->rank > 12) return 0;
    }
    const int32_t product = RankProduct(c0, c1, c2, c3, c4);
    return OneSuit(c0, c1, c2, c3, c4) ? -product : product;
}

int32_t HandRank::GetClass(int32_t key) const {
    // The key is widened before negating because the lowest int32_t has no positive counterpart.
    if (key < 0) {
        // A suited key must be five different rank primes; the flush table
        // holds 0 for every other mask.
        const int mask = RankMaskOfProduct(-int64_t{key});
        return mask >= 0 ? tables_->flush[mask] : 0;
    }
    const auto product = static_cast<uint32_t>(key);
    const int slot = tables_->SlotOf(product);
    // An unknown product also hashes to some slot, so the class counts only if the stored key
    // matches.
    return key != 0 && tables_->slotKey[slot] == key ? tables_->slotClass[slot] : 0;
}

std::string HandRank::GetHandString() {
    std::string s;
    if (!hasHandString_) return s;
    for (size_t i = 0; i < handIds_.size(); ++i) {
        if (i > 0) s += ';';
        s += std::to_string(handIds_[i]);
    }
    return s;
}

std::string HandRank::GetRankStringID(int32_t rank) {
    // Last class of each category, strongest first; royal flush is class 1 alone.
    static constexpr std::array<int32_t, 9> kLastClass = {1,    10,   166,  322, 1599,
                                                          1609, 2467, 3325, 6185};
    // Class 323 passes 1, 10, 166 and 322 and stops at category 4; everything above 6185,
    // including kImpossibleHand, ends at 9.
    size_t category = 0;
    while (category < kLastClass.size() && rank > kLastClass[category]) ++category;
    return "TID_RANKING_" + std::to_string(category);
}

std::string HandRank::GetRankString(int32_t rank) {
    std::string id = GetRankStringID(rank);
    return gTranslator != nullptr ? gTranslator(id) : id;
}

void HandRank::SetTranslator(Translator translator) {
    gTranslator = translator;
}
