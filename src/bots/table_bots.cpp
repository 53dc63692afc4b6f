#include "bots/table_bots.h"

#include "bots/bot_rule.h"
#include "table/game_manager.h"

void TableBots::Start() {
    if (GameManager::GetBotLevel() != 0) PrepareLevelBots();
}

BotMove TableBots::Decide(const BotInput& in, int r) const {
    return DecideBotMove(in, r);
}

BotChoice TableBots::Choose(const SeatView& view, int level, unsigned seed) {
    BotRandom random(seed);
    return DecideLevelMove(view, static_cast<BotLevel>(level), model_, random);
}

void TableBots::OnHandEnd(const GameManager& table) {
    // Recorded hands only: the tutorial's are neither recorded nor worth learning from.
    if (!table.Scripted()) model_.AddHand(table.handRecord());
}
