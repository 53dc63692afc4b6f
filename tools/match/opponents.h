#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bots/level_bot.h"
#include "table/hand_history.h"
#include "table/seat_view.h"

// An opponent the match tool can seat: it sees what its seat sees and
// answers a move; the levels also learn from every finished hand.
class Strategy {
public:
    virtual ~Strategy() = default;
    virtual BotMove Act(const SeatView& view, BotRandom& random) = 0;
    virtual void HandEnded(const HandRecord& /*hand*/) {}
};

struct StrategyInfo {
    std::string name;
    std::string what;
    bool probe = false;  // a fixed rule written to attack the levels
};

// Every opponent the tool knows, the levels and Classic presets first.
const std::vector<StrategyInfo>& Strategies();
// A fresh opponent by name, or nothing for an unknown name.
std::unique_ptr<Strategy> MakeStrategy(const std::string& name);
