#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/widgets.h"

// One row of the achievements screen: medal, title, goal, reward and bar.
class AchiItem : public eng::Component {
public:
    eng::Text* header = nullptr;
    eng::Text* desc = nullptr;
    eng::Text* reward = nullptr;
    eng::Image* icon = nullptr;
    eng::Image* coin = nullptr;
    eng::Image* bar = nullptr;   // filled to the progress
    eng::Text* count = nullptr;  // "297 / 300" above the bar, for goals with a lasting counter
    // Under the goal, for goals quick play cannot reach: the set-up option that does.
    eng::Text* how = nullptr;

    void Init(const std::string& headerText, const std::string& descText, eng::SpriteRef iconSprite,
              int rewardGold, float progress, eng::Color rewardColor, eng::SpriteRef coinSprite);
};

// The achievements screen: all forty rows, filled each time it opens and
// scrolled to the first row once the frame's layout is done.
class Achievements : public eng::Component {
public:
    eng::ScrollRect* scroll = nullptr;
    std::array<eng::Color, 2> textColors{};       // 0 in progress, 1 complete
    std::array<eng::SpriteRef, 2> coinSprites{};  // same indexing
    std::vector<AchiItem*> achi;                  // row k shows id k
    eng::Text* summary = nullptr;                 // "Completed: n/40"

    void OnEnable() override;
    void LateUpdate() override;

    // What reaches achievement id where quick play cannot, in the current
    // language: the set-up screen's option; empty for every other id.
    static std::string HowToReach(int id);

private:
    bool changed_ = false;
};
