#pragma once

#include <cassert>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "eval/card.h"

// Cards written as rank then suit: "As", "Td", "2c". Suits c, d, h, s are 0..3.
inline Card ParseCard(std::string_view text) {
    constexpr std::string_view kRanks = "23456789TJQKA";
    constexpr std::string_view kSuits = "cdhs";
    assert(text.size() == 2 && kRanks.find(text[0]) != std::string_view::npos &&
           kSuits.find(text[1]) != std::string_view::npos);
    return Card{static_cast<int32_t>(kRanks.find(text[0])),
                static_cast<int32_t>(kSuits.find(text[1]))};
}

// Space-separated cards, e.g. "As Ks Qs Js Ts".
inline std::vector<Card> ParseCards(const std::string& text) {
    std::vector<Card> cards;
    std::istringstream in(text);
    std::string word;
    while (in >> word) cards.push_back(ParseCard(word));
    return cards;
}

// The 52 cards, indexed by id.
inline std::vector<Card> FullDeck() {
    std::vector<Card> deck;
    for (int id = 0; id < 52; ++id) deck.push_back(Card::FromId(id));
    return deck;
}
