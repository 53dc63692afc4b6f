#pragma once

#include <cstdint>

// One playing card, a plain value: what a card looks like is the views'
// business (they take the pictures from the chosen deck and back), so the
// evaluator and the table pass cards around as two small numbers.
struct Card {
    int32_t rank;  // 0 = two ... 12 = ace
    int32_t suit;  // 0..3; only equality matters to the evaluator

    // 0..51; the form written into hand strings and statistics.
    constexpr int id() const { return rank + 13 * suit; }
    // The card of an id 0..51.
    static constexpr Card FromId(int id) { return Card{id % 13, id / 13}; }

    friend constexpr bool operator==(const Card&, const Card&) = default;
};
