#pragma once

#include <cstdint>
#include <memory>

#include "platform/sprite.h"

// One playing card. Records are created with the deck and never changed, so
// views and seats share them by reference.
struct Card {
    int32_t rank;  // 0 = two ... 12 = ace
    int32_t suit;  // 0..3; only equality matters to the evaluator
    eng::SpriteRef face;
    eng::SpriteRef back;

    // 0..51; the form written into hand strings and statistics.
    int id() const { return rank + 13 * suit; }
};

using CardRef = std::shared_ptr<const Card>;
