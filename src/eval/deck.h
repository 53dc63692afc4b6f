#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "eval/card.h"

// The cards of one hand. A card can only leave the deck once: Draw and Take
// remove what they hand out and Fill makes each of the 52 cards at most once,
// so a table that takes every card it shows from here never shows one twice.
// Reserved cards stay in the deck but are left to Take: a script keeps the
// cards it will place later out of the random draws, and releases them when it
// no longer needs them.
class Deck {
public:
    // Starts a new hand: every card not in leftOut (a mask of card ids), in
    // rank order and suit order within a rank; nothing reserved.
    void Fill(std::uint64_t leftOut = 0);
    // Takes out the k-th card that is not reserved, 0 <= k < drawable();
    // none for any other k.
    std::optional<Card> Draw(int k);
    // Takes out the first card of `order` (card ids) that Draw can reach;
    // none when no card of it can.
    std::optional<Card> DrawFirst(const std::vector<int>& order);
    // Takes out the card (rank, suit), reserved or not; none when it is not
    // in the deck.
    std::optional<Card> Take(int rank, int suit);
    // Keeps the cards of a mask of card ids out of Draw while they are in the deck.
    void Reserve(std::uint64_t ids) { reserved_ |= ids; }
    void ReleaseAll() { reserved_ = 0; }

    int size() const { return static_cast<int>(cards_.size()); }
    // The cards Draw can reach.
    int drawable() const;
    bool Contains(int id) const { return id >= 0 && id < 52 && ((held_ >> id) & 1) != 0; }

    static std::uint64_t Bit(int rank, int suit) { return std::uint64_t{1} << (rank + 13 * suit); }

private:
    Card RemoveAt(std::size_t index);

    std::vector<Card> cards_;
    std::uint64_t held_ = 0;      // ids of the cards in cards_
    std::uint64_t reserved_ = 0;  // ids kept out of Draw
};
