/*
 * Holds the cards twice, as an ordered list and as a bit mask of ids; every removal goes through
 * RemoveAt, which keeps the two in step.
 */
#include "eval/deck.h"

#include <bit>

void Deck::Fill(std::uint64_t leftOut) {
    cards_.clear();
    held_ = 0;
    reserved_ = 0;
    for (int rank = 0; rank < 13; ++rank) {
        for (int suit = 0; suit < 4; ++suit) {
            if ((leftOut & Bit(rank, suit)) != 0) continue;
            cards_.push_back(Card{rank, suit});
            held_ |= Bit(rank, suit);
        }
    }
}

int Deck::drawable() const {
    // A reserved id may already have left the deck, so only reserved cards still held are
    // subtracted.
    return std::popcount(held_ & ~reserved_);
}

std::optional<Card> Deck::Draw(int k) {
    if (k < 0 || k >= drawable()) return std::nullopt;
    // With no held card reserved, k is directly an index into cards_.
    if ((held_ & reserved_) == 0) return RemoveAt(static_cast<std::size_t>(k));
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        if ((reserved_ & Bit(cards_[i].rank, cards_[i].suit)) != 0) continue;
        if (k-- == 0) return RemoveAt(i);
    }
    return std::nullopt;
}

std::optional<Card> Deck::DrawFirst(const std::vector<int>& order) {
    for (const int id : order) {
        if (Contains(id) && ((reserved_ >> id) & 1) == 0) return Take(id % 13, id / 13);
    }
    return std::nullopt;
}

std::optional<Card> Deck::Take(int rank, int suit) {
    // Ranges are checked before Bit, since rank 13 of suit 0 would alias id 13, rank 0 of suit 1.
    if (rank < 0 || rank > 12 || suit < 0 || suit > 3 || (held_ & Bit(rank, suit)) == 0)
        return std::nullopt;
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        if (cards_[i] == Card{rank, suit}) return RemoveAt(i);
    }
    return std::nullopt;
}

Card Deck::RemoveAt(std::size_t index) {
    const Card card = cards_[index];
    // Erasing in place preserves the order that Draw counts k through.
    cards_.erase(cards_.begin() + static_cast<std::ptrdiff_t>(index));
    held_ &= ~Bit(card.rank, card.suit);
    return card;
}
