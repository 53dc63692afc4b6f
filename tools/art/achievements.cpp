#include "art.h"
namespace art {
void addAchievements(Pictures&) {}
}
