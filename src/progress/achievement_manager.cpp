#include "progress/achievement_manager.h"

void AchievementManager::CheckAchi(int id, int value) {
    if (instance != nullptr) instance->checks.emplace_back(id, value);
}

void AchievementManager::CompleteAchievement(int id, int exp) {
    if (instance != nullptr) instance->completions.emplace_back(id, exp);
}

void AchievementManager::CheckRange(int first, int last, int value) {
    for (int id = first; id <= last; ++id) CheckAchi(id, value);
}
