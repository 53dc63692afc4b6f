#include "table/table_lines.h"

#include <vector>

#include "engine/markup.h"
#include "eval/hand_rank.h"
#include "lang/language_pack.h"

namespace {

std::string T(const char* id) {
    return LanguagePack::GetTranslatedString(id, "default");
}

// "A, B and C": the names in order, the last two joined by the language's "and".
std::string NameList(const std::vector<std::string>& names) {
    if (names.size() == 1) return names[0];
    std::string head = names[0];
    for (std::size_t i = 1; i + 1 < names.size(); ++i) head += ", " + names[i];
    return LanguagePack::Format(T("TID_LIST_AND"), head, names.back());
}

}  // namespace

ActionWords WordsOf(ActionKind kind) {
    static constexpr ActionWords kWords[] = {
        {"TID_PILL_SMALLBLIND", "TID_LINE_SMALLBLIND"},
        {"TID_PILL_BIGBLIND", "TID_LINE_BIGBLIND"},
        {"TID_PILL_CHECK", "TID_LINE_CHECK"},
        {"TID_PILL_CALL", "TID_LINE_CALL"},
        {"TID_PILL_BET", "TID_LINE_BET"},
        {"TID_PILL_RAISETO", "TID_LINE_RAISETO"},
        {"TID_PILL_ALLIN", "TID_LINE_ALLIN"},
        {"TID_PILL_FOLD", "TID_LINE_FOLD"},
    };
    return kWords[static_cast<int>(kind)];
}

std::string ActionLine(ActionKind kind, const std::string& name, int added, int roundBet) {
    const int shown = kind == ActionKind::Call ? added : roundBet;
    return LanguagePack::Format(T(WordsOf(kind).line), eng::EscapeMarkup(name),
                                std::to_string(shown));
}

std::string Announce(const PotSplit& split, const std::function<std::string(int)>& name,
                     const std::function<int(int)>& rank) {
    const auto shown = [&](int i) { return eng::EscapeMarkup(name(i)); };
    // A pot that more than one seat could win went to a showdown: its line
    // says the hand that won it.
    const auto withHand = [&](const Pot& pot, const std::string& line) {
        if (pot.eligible.size() < 2 || pot.winners.empty()) return line;
        return LanguagePack::Format(T("TID_LINE_WITH_HAND"), line,
                                    HandRank::GetRankString(rank(pot.winners[0])));
    };
    std::vector<std::string> lines;
    // Each pot with its own winners, the main pot first (named so when side
    // pots follow): what a line says a seat won is that pot's share, so the
    // lines add up to the pot shown.
    const bool sidePots = split.pots.size() > 1;
    for (std::size_t k = 0; k < split.pots.size(); ++k) {
        const Pot& pot = split.pots[k];
        bool even = true;
        for (const int share : pot.shares) even = even && share == pot.shares[0];
        if (k == 0 && pot.winners.size() > 1 && even) {
            std::vector<std::string> names;
            names.reserve(pot.winners.size());
            for (int w : pot.winners) names.push_back(shown(w));
            lines.push_back(withHand(
                pot, LanguagePack::Format(T(sidePots ? "TID_LINE_SPLIT_MAINPOT" : "TID_LINE_SPLIT"),
                                          NameList(names), std::to_string(pot.shares[0]))));
            continue;
        }
        for (std::size_t w = 0; w < pot.winners.size(); ++w) {
            const char* id = k > 0      ? "TID_LINE_WINS_SIDE"
                             : sidePots ? "TID_LINE_MAINPOT"
                                        : "TID_LINE_WINS";
            lines.push_back(withHand(pot, LanguagePack::Format(T(id), shown(pot.winners[w]),
                                                               std::to_string(pot.shares[w]))));
        }
    }
    // A bet nobody matched was never in a pot: it goes back.
    for (std::size_t i = 0; i < split.returned.size(); ++i) {
        if (split.returned[i] <= 0) continue;
        lines.push_back(LanguagePack::Format(T("TID_LINE_RETURNED"), shown(static_cast<int>(i)),
                                             std::to_string(split.returned[i])));
    }
    std::string text;
    for (const std::string& line : lines) text += text.empty() ? line : " \u00b7 " + line;
    return text;
}
