/*
 * Fills the achievements screen from the manager's static getters and the economy tables. OnEnable
 * rebuilds the rows and the summary each time the screen opens, then leaves a flag that makes
 * LateUpdate scroll to the top once. HowToReach supplies the extra hint for goals that need a
 * custom game.
 */
#include "progress/achievements.h"

#include <algorithm>

#include "bots/advanced.h"
#include "lang/language_pack.h"
#include "lang/numbers.h"
#include "progress/achievement_manager.h"
#include "progress/economy.h"
#include "table/match_settings.h"

using AM = AchievementManager;

namespace {

std::string T(const std::string& id) {
    return LanguagePack::GetTranslatedString(id, "default");
}

}  // namespace

// Each widget is optional, so a row may leave some out. The sprites arrive by value and are moved
// on to their images.
void AchiItem::Init(const std::string& headerText, const std::string& descText,
                    eng::SpriteRef iconSprite, int rewardGold, float progress,
                    eng::Color rewardColor, eng::SpriteRef coinSprite) {
    if (header != nullptr) header->SetText(headerText);
    if (desc != nullptr) desc->SetText(descText);
    if (reward != nullptr) {
        reward->SetText(std::to_string(rewardGold));
        reward->color = rewardColor;
    }
    if (icon != nullptr) icon->SetSprite(std::move(iconSprite));
    if (bar != nullptr) bar->SetFill(progress);
    if (coin != nullptr) coin->SetSprite(std::move(coinSprite));
}

std::string Achievements::HowToReach(int id) {
    const auto& custom = economy::kCustomGameAchi;
    if (std::find(custom.begin(), custom.end(), id) == custom.end()) return "";
    if (id == AM::Achi_PlayStakes) return T("TID_ACHI_HOW_6");
    if (id == AM::Achi_WinStakes) return T("TID_ACHI_HOW_7");
    // A stack goal: the smallest starting chips whose six seats hold more
    // than the goal (an open table brings in new chips with each new bot).
    const long goal = 1000L * economy::kAchiVal[static_cast<std::size_t>(id)];
    // With six seats, id 23 has a goal of 100 x 1000 = 100,000 chips, so the first preset above
    // 16,666 starting chips is taken; id 24, at 250,000, needs more than 41,666.
    const long seats = MatchSettings{}.numPlayers;
    // Stands when no preset holds more than the goal.
    int chips = Advanced::kStakes[4].startingChips;
    // Stops at the first match, so the result is the smallest only while the presets are listed by
    // rising starting chips.
    for (const Advanced::Preset& p : Advanced::kStakes) {
        if (seats * p.startingChips > goal) {
            chips = p.startingChips;
            break;
        }
    }
    return LanguagePack::Format(T("TID_ACHI_HOW_CHIPS"), numbers::Grouped(chips));
}

void Achievements::OnEnable() {
    int completed = 0;
    // Bounded by the row list as well, so a shorter list fills only its own rows; the summary then
    // counts those rows but still names the full total.
    for (int id = 0; id < AM::AchiCount && static_cast<std::size_t>(id) < achi.size(); ++id) {
        const float p = AM::GetAchiProgress(id);
        // Doubles as the index into textColors and coinSprites: 0 in progress, 1 complete.
        const std::size_t b = p >= 1 ? 1 : 0;
        if (b == 1) ++completed;
        // Entries in the list must not be null; only the widgets inside a row are checked.
        AchiItem& row = *achi[static_cast<std::size_t>(id)];
        if (row.count != nullptr) {
            const int goal = AM::GetAchiGoal(id);
            // A complete row reads its goal even where the counter stands lower
            // (a store from another version, a counter mended on reading).
            const int count = p >= 1 && AM::GetAchiCount(id) >= 0 ? goal : AM::GetAchiCount(id);
            // A count of -1 marks a goal without a lasting counter, and its label is hidden.
            // Below, the count is capped at the goal, so 310 of 300 reads "300 / 300".
            row.count->node().SetActive(count >= 0 && goal > 0);
            row.count->SetText(std::to_string(std::min(count, goal)) + " / " +
                               std::to_string(goal));
        }
        row.Init(AM::GetAchiHeader(id), AM::GetAchiText(id), AM::GetAchiSprite(id),
                 AM::GetAchiReward(id), p, textColors[b], coinSprites[b]);
        if (row.how != nullptr) {
            const std::string how = HowToReach(id);
            row.how->SetText(how);
            row.how->node().SetActive(!how.empty());
        }
    }
    if (summary != nullptr) {
        summary->SetText(
            LanguagePack::Format(LanguagePack::GetTranslatedString("TID_ACHI_COMPLETED", "default"),
                                 std::to_string(completed), std::to_string(AM::AchiCount)));
    }
    changed_ = true;
}

// The flag is cleared first, so the position is set once per opening and the player's own
// scrolling is left alone afterwards.
void Achievements::LateUpdate() {
    if (!changed_) return;
    changed_ = false;
    if (scroll != nullptr) scroll->SetVerticalNormalizedPosition(1);
}
