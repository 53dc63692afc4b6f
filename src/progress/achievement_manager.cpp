/*
 * Completes achievements and shows their popups one at a time. Game code reports values through
 * CheckAchi or CheckRange, which compare them with the thresholds, while won hands go straight to
 * CompleteAchievement. That method writes gold or level to the settings store at once and only
 * queues the id; Update later takes ids from the front of the queue and ShowAchi fills the popup.
 * Raising the level comes back into this code, because Avatar::SetPlayerLevel calls CheckRange for
 * the reach-level ids.
 */
#include "progress/achievement_manager.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "lang/language_pack.h"
#include "os/log.h"
#include "progress/avatar.h"
#include "progress/stat_manager.h"
#include "progress/ui_sound.h"

namespace {

using AM = AchievementManager;

// The completion flag's key in the settings store, such as "Achievement12" for id 12; changing its
// form would orphan flags already saved.
std::string Key(int id) {
    return "Achievement" + std::to_string(id);
}

std::string T(const std::string& id) {
    return LanguagePack::GetTranslatedString(id, "default");
}

// The stored counter an achievement's bar shows, or -1 for goals without one
// (streaks, stacks, stakes and knock-outs count within a match only).
int ProgressSource(int id) {
    // Ids run in consecutive blocks, so each test covers one block: id 4 lies in 3..5 and reads
    // the bets counter.
    if (id >= AM::Achi_Fold0 && id < AM::Achi_Fold0 + 3) return StatManager::GetNumFolds();
    if (id >= AM::Achi_Raise0 && id < AM::Achi_Raise0 + 3) return StatManager::GetNumBets();
    if (id >= AM::Achi_WinAllIn0 && id < AM::Achi_WinAllIn0 + 2)
        return StatManager::GetNumAllInWins();
    if (id >= AM::Achi_PlayHands0 && id < AM::Achi_PlayHands0 + 5)
        return StatManager::GetHandsPlayed();
    if (id >= AM::Achi_WinHands0 && id < AM::Achi_WinHands0 + 5) return StatManager::GetHandsWon();
    if (id >= AM::Achi_ReachLevel0 && id < AM::Achi_ReachLevel0 + 5)
        return Avatar::GetPlayerLevel();
    // Reached by ids 6, 7, 15..24 and 35..39. Callers take the negative value as "no counter" and
    // show neither a count nor partial progress.
    return -1;
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains the pattern is
    // not expanded again. The pattern must not be empty, since an empty one matches at every
    // position.
    for (std::size_t at = s.find(from); at != std::string::npos;
         at = s.find(from, at + to.size())) {
        s.replace(at, from.size(), to);
    }
}

}  // namespace

// Both tables must cover the id before either is indexed. The won-hand id -1 fails here, so it has
// no threshold and a reward of 0.
bool AchievementManager::HasEntry(int id) const {
    return id >= 0 && id < AchiCount && static_cast<std::size_t>(id) < achiVal.size() &&
           static_cast<std::size_t>(id) < achiReward.size();
}

void AchievementManager::CheckAchi(int id, int value) {
    if (instance == nullptr || !instance->HasEntry(id) || IsCompleted(id)) return;
    // Reaching the threshold is enough: with a threshold of 25, a value of 24 does nothing and 25
    // completes.
    if (value >= instance->achiVal[static_cast<std::size_t>(id)]) CompleteAchievement(id, 0);
}

// One call can complete several ids when a value jumps past more than one threshold; their popups
// then queue from the lowest id up.
void AchievementManager::CheckRange(int first, int last, int value) {
    for (int id = first; id <= last; ++id) CheckAchi(id, value);
}

void AchievementManager::CompleteAchievement(int id, int exp) {
    if (instance == nullptr) return;
    if (id == Achi_WinRepetable) {
        instance->expReward = exp;
        // May complete reach-level achievements, whose popups then come first.
        Avatar::SetPlayerLevel(eng::SaturatingAdd(Avatar::GetPlayerLevel(), exp));
    } else {
        // The completed test is what keeps gold from being paid twice, also for callers that skip
        // CheckAchi. Negative ids other than -1 end here too.
        if (id < 0 || id >= AchiCount || IsCompleted(id)) return;
        Avatar::SetPlayerGold(eng::SaturatingAdd(Avatar::GetPlayerGold(), GetAchiReward(id)));
        eng::Prefs::SetInt(Key(id), 1);
        eng::Log("Achievement " + std::to_string(id) + " complete at " +
                 std::to_string(static_cast<long long>(eng::Time::realtimeSinceStartup())) +
                 " s: +" + std::to_string(GetAchiReward(id)) + " gold, " +
                 std::to_string(Avatar::GetPlayerGold()) + " gold, level " +
                 std::to_string(Avatar::GetPlayerLevel()));
    }
    instance->queue_.push_back(id);
}

// Reads the store directly, so it answers without a manager as well; a missing flag counts as not
// completed.
bool AchievementManager::IsCompleted(int id) {
    return eng::Prefs::GetInt(Key(id), 0) == 1;
}

std::string AchievementManager::GetAchiHeader(int id) {
    return T("TID_ACHI_HEADER_" + std::to_string(id));
}

std::string AchievementManager::GetAchiText(int id) {
    if (instance == nullptr || !instance->HasEntry(id)) return "";
    std::string text = T("TID_ACHI_" + std::to_string(id));
    ReplaceAll(text, "{0}", std::to_string(instance->achiVal[static_cast<std::size_t>(id)]));
    return text;
}

int AchievementManager::GetAchiReward(int id) {
    if (instance == nullptr || !instance->HasEntry(id)) return 0;
    return instance->achiReward[static_cast<std::size_t>(id)];
}

float AchievementManager::GetAchiProgress(int id) {
    if (instance == nullptr || !instance->HasEntry(id)) return 0;
    // The flag is tested before the counter, so a completed goal gives 1 even when it has no
    // counter or its counter now stands lower.
    if (IsCompleted(id)) return 1;
    const int value = GetAchiCount(id);
    const int goal = GetAchiGoal(id);
    if (value < 0 || goal <= 0) return 0;
    // The casts avoid integer division, which would give 0 for each unfinished goal: 297 of 300
    // gives 0.99. The clamp holds the bar at full when a counter has passed its goal.
    return std::clamp(static_cast<float>(value) / static_cast<float>(goal), 0.f, 1.f);
}

int AchievementManager::GetAchiCount(int id) {
    return ProgressSource(id);
}

int AchievementManager::GetAchiGoal(int id) {
    if (instance == nullptr || !instance->HasEntry(id)) return 0;
    return instance->achiVal[static_cast<std::size_t>(id)];
}

eng::SpriteRef AchievementManager::GetAchiSprite(int id) {
    if (instance == nullptr || id < 0) return nullptr;
    return (IsCompleted(id) ? instance->achiSprites : instance->achiEmptySprites).Get(id);
}

const eng::SpriteRef& AchievementManager::IconSet::Get(int id) {
    // Get returns a reference, so the empty result needs an object that outlives the call.
    static const eng::SpriteRef kNone;
    if (id < 0 || static_cast<std::size_t>(id) >= loaded_.size()) return kNone;
    const auto at = static_cast<std::size_t>(id);
    // Attempts are tracked apart from results, so an icon that loads as null is not requested
    // again each time it is shown.
    if (!tried_[at]) {
        tried_[at] = true;
        loaded_[at] = eng::Resources::Load(folder_ + std::to_string(id));
    }
    return loaded_[at];
}

void AchievementManager::Awake() {
    // The older manager goes before the pointer moves on. If its OnDestroy or destructor runs
    // later, the instance == this test there keeps it from clearing the new pointer.
    if (instance != nullptr && instance != this) instance->node().Destroy();
    instance = this;
    if (eng::Engine* e = node().engine()) e->DontDestroyOnLoad(node());
    if (cg != nullptr) cg->node().SetActive(false);
}

void AchievementManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

AchievementManager::~AchievementManager() {
    if (instance == this) instance = nullptr;
}

void AchievementManager::Update() {
    // The branches exclude each other, so the next popup opens no earlier than the update after
    // the last one ran out.
    if (timer_ > 0) {
        timer_ = eng::MoveTowards(timer_, 0, eng::Time::unscaledDeltaTime());
        if (cg != nullptr) {
            // Alpha stays 1 until one second is left, then follows the timer: 2.4 s gives 1, 0.4 s
            // gives 0.4.
            cg->alpha = std::min(timer_, 1.f);
            // The exact comparison relies on MoveTowards stopping at its target instead of passing
            // it.
            if (timer_ == 0) cg->node().SetActive(false);
        }
    } else if (!queue_.empty()) {
        const int id = queue_.front();
        queue_.pop_front();
        ShowAchi(id);
    }
}

void AchievementManager::ShowAchi(int id) {
    shown_ = id;
    const bool won = id == Achi_WinRepetable;
    // Id -1 lies outside the icon set and would give a null sprite, so a won hand uses its own
    // picture. The same flag swaps the gold and caption for the experience text.
    if (achiImage != nullptr) {
        achiImage->SetSprite(won ? winAchiSprite : achiSprites.Get(id));
    }
    if (achiText != nullptr) achiText->SetText(won ? T("TID_ACHI_HEADER_WIN") : GetAchiHeader(id));
    if (captionText != nullptr) {
        captionText->node().SetActive(!won);
        captionText->SetText(T("TID_ACHI_UNLOCKED"));
    }
    if (expText != nullptr) {
        expText->node().SetActive(won);
        expText->SetText("+" + std::to_string(expReward) + " " + T("TID_EXP"));
    }
    if (rewardText != nullptr) {
        rewardText->node().SetActive(!won);
        rewardText->SetText("+" + std::to_string(GetAchiReward(id)));
    }
    if (rewardCoin != nullptr) rewardCoin->SetActive(!won);
    // Set even when there is no canvas group, so the queue keeps the same pace without a visible
    // popup.
    timer_ = kPopupSeconds;
    if (cg != nullptr) {
        cg->alpha = 1;
        cg->node().SetActive(true);
    }
    UISound::Play(achiSound);
}
