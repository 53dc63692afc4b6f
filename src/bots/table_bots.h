#pragma once

#include "bots/level_bot.h"
#include "engine/node.h"
#include "table/table_ports.h"

// The bots of one table: Classic turns go to the desire rule, the other levels
// to DecideLevelMove with what the table has seen of each seat this match.
// It listens to the table it is added to, and counts every finished hand into
// that model; it lives on the table's scene and dies with it.
class TableBots : public eng::Component, public BotBrain, public TableListener {
public:
    // The decision's tables are built here, at the scene's start, so no
    // decision waits for them.
    void Start() override;
    BotMove Decide(const BotInput& in, int r) const override;
    BotChoice Choose(const SeatView& view, int level, unsigned seed) override;

    void OnHandEnd(const GameManager& table) override;

    const OpponentModel& model() const { return model_; }

private:
    OpponentModel model_;
};
