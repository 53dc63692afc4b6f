#pragma once

#include <algorithm>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/widgets.h"

// Achievements and experience. One manager lives for the whole process (a
// newer one replaces it) and keeps the completion flags in the settings
// store. Gold and level change the moment an achievement completes or a hand
// is won; only the popup waits its turn, 3 s each, one after the other. Every
// static operation does nothing, or answers neutrally, without a manager.
class AchievementManager : public eng::Component {
public:
    static constexpr int Achi_WinRepetable = -1;
    static constexpr int Achi_Fold0 = 0;
    static constexpr int Achi_Raise0 = 3;
    static constexpr int Achi_PlayStakes = 6;
    static constexpr int Achi_WinStakes = 7;
    static constexpr int Achi_WinAllIn0 = 8;
    static constexpr int Achi_PlayHands0 = 10;
    static constexpr int Achi_WinStreak0 = 15;
    static constexpr int Achi_HaveChips0 = 20;
    static constexpr int Achi_WinHands0 = 25;
    static constexpr int Achi_ReachLevel0 = 30;
    static constexpr int Achi_RemovePlayers0 = 35;
    static constexpr int AchiCount = 40;
    // Seconds a popup stays; it fades out during the last one.
    static constexpr float kPopupSeconds = 3;

    static inline AchievementManager* instance = nullptr;

    // The popup, on the manager's node.
    eng::CanvasGroup* cg = nullptr;
    eng::Text* achiText = nullptr;
    eng::Text* captionText =
        nullptr;  // "Achievement unlocked!" above the title; hidden for a won hand
    eng::Image* achiImage = nullptr;
    eng::Text* rewardText = nullptr;
    eng::Text* expText = nullptr;
    eng::Node* rewardCoin = nullptr;  // the coin beside the gold, hidden with it

    // Icons by id, each decoded the first time it is shown: all eighty at
    // start-up cost the first frame more than the rest of the start.
    class IconSet {
    public:
        IconSet() = default;
        IconSet(std::string folder, int count)
            : folder_(std::move(folder)),
              loaded_(static_cast<std::size_t>(std::max(count, 0))),
              tried_(loaded_.size()) {}
        // The icon of id ("folder" followed by id), or null outside the set.
        const eng::SpriteRef& Get(int id);
        std::size_t size() const { return loaded_.size(); }

    private:
        std::string folder_;
        std::vector<eng::SpriteRef> loaded_;
        std::vector<bool> tried_;
    };
    IconSet achiSprites;          // icon of each id when complete
    IconSet achiEmptySprites;     // icon of each id while incomplete
    std::vector<int> achiVal;     // threshold of each id
    std::vector<int> achiReward;  // gold of each id
    eng::SpriteRef winAchiSprite;
    eng::AudioClipRef achiSound;
    int expReward = 0;  // experience of the latest won hand

    // Completes id (experience 0) once value reaches its threshold.
    static void CheckAchi(int id, int value);
    // CheckAchi(id, value) for the ids first..last, ascending.
    static void CheckRange(int first, int last, int value);
    // id -1 is a won hand worth exp experience; 0..39 pay their gold once.
    static void CompleteAchievement(int id, int exp);
    static bool IsCompleted(int id);
    static std::string GetAchiHeader(int id);
    // The goal with its threshold in place of {0}; empty without a manager.
    static std::string GetAchiText(int id);
    static int GetAchiReward(int id);
    // 0..1: 1 once complete, else the counter behind the goal over its threshold.
    static float GetAchiProgress(int id);
    static eng::SpriteRef GetAchiSprite(int id);
    // The lasting counter behind a goal (folds, hands, level...), or -1 for
    // goals counted within one match or completed at once.
    static int GetAchiCount(int id);
    // The threshold of id; 0 without a manager.
    static int GetAchiGoal(int id);

    // Popups not yet opened, oldest first.
    const std::deque<int>& queue() const { return queue_; }
    // Seconds left for the popup on screen; 0 when none shows.
    float timer() const { return timer_; }
    // The id the popup shows (or showed last).
    int shownId() const { return shown_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    ~AchievementManager() override;

private:
    void ShowAchi(int id);
    bool HasEntry(int id) const;

    std::deque<int> queue_;
    float timer_ = 0;
    int shown_ = Achi_WinRepetable;
};
