#pragma once

#include <string>

// Stored values of the profile and the shop, held within what the game can
// use: a file edited by hand, or written by another version, may hold any
// number. Each value read out of range is said once in the log with what the
// game uses instead; the store keeps the value as it is.

// The item number under key (an avatar, deck, back, table set...) when it
// names one of count items, else item 0.
int StoredItem(const std::string& key, int count);

// An amount under key (gold, level) that is never below 0.
int StoredAmount(const std::string& key);
