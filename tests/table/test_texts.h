#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "lang/language_pack.h"
#include "os/log.h"

// Installs a small English pack with the texts the table shows, so lookups
// hit and the log stays quiet. Every call installs it again: the pack is
// process-wide and each test starts without one.
inline void InstallTableTexts() {
    std::vector<std::pair<std::string, std::string>> texts = {
        {"TID_CHECK", "Check"},
        {"TID_BET", "Bet"},
        {"TID_ALLIN", "All in"},
        {"TID_FOLD", "Fold"},
        {"TID_CALL", "Call"},
        {"TID_RAISETO", "Raise to"},
        {"TID_LINE_SMALLBLIND", "{0} posts the small blind: {1}"},
        {"TID_LINE_BIGBLIND", "{0} posts the big blind: {1}"},
        {"TID_LINE_CHECK", "{0} checks"},
        {"TID_LINE_CALL", "{0} calls {1}"},
        {"TID_LINE_BET", "{0} bets {1}"},
        {"TID_LINE_RAISETO", "{0} raises to {1}"},
        {"TID_LINE_ALLIN", "{0} goes all-in with {1}"},
        {"TID_LINE_FOLD", "{0} folds"},
        {"TID_LINE_WINS", "{0} wins {1}"},
        {"TID_LINE_SPLIT", "{0} split the pot: {1} each"},
        {"TID_LINE_WINS_SIDE", "{0} wins a side pot: {1}"},
        {"TID_LINE_MAINPOT", "{0} wins the main pot: {1}"},
        {"TID_LINE_SPLIT_MAINPOT", "{0} split the main pot: {1} each"},
        {"TID_LINE_RETURNED", "{0} takes back {1}"},
        {"TID_LINE_WITH_HAND", "{0} ({1})"},
        {"TID_LIST_AND", "{0} and {1}"},
        {"TID_MAINPOT", "Main pot: {1}"},
        {"TID_SIDEPOT", "Side pot {0}: {1}"}};
    for (int i = 0; i < 10; ++i)
        texts.emplace_back("TID_RANKING_" + std::to_string(i), "Rank " + std::to_string(i));
    for (int id : {2, 3, 4, 10, 11, 13, 14, 15, 16, 18, 19, 21}) {
        texts.emplace_back("HINT_ID_" + std::to_string(id), "Hint " + std::to_string(id));
    }
    std::vector<std::uint8_t> bytes;
    auto put = [&](std::int32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> shift));
        }
    };
    put(static_cast<std::int32_t>(texts.size()));
    for (const auto& [id, text] : texts) {
        put(0);
        put(static_cast<std::int32_t>(id.size()));
        bytes.insert(bytes.end(), id.begin(), id.end());
        put(0);
    }
    put(1);  // one language
    put(0);  // its skipped block
    for (const auto& [id, text] : texts) {
        put(static_cast<std::int32_t>(text.size()));  // ASCII: one UTF-16 unit per byte
        for (char c : text) {
            bytes.push_back(0);
            bytes.push_back(static_cast<std::uint8_t>(c));
        }
    }
    put(0);                       // no extra blocks
    const eng::LogCapture quiet;  // the pack reader logs every entry
    LanguagePack::Create(bytes, 0, "default");
}
