/*
 * Both readers take the number from the preferences, test it, and on a bad one pass it to LogOnce
 * and return 0 instead.
 */
#include "progress/stored_item.h"

#include <set>
#include <utility>

#include "engine/prefs.h"
#include "os/log.h"

namespace {

// Read every frame by some screens: each bad value is logged once a process.
void LogOnce(const std::string& key, int stored, int used) {
    static std::set<std::pair<std::string, int>> logged;
    if (!logged.emplace(key, stored).second) return;
    eng::Log("Stored " + key + " " + std::to_string(stored) + " is out of range; using " +
             std::to_string(used));
}

}  // namespace

int StoredItem(const std::string& key, int count) {
    const int v = eng::Prefs::GetInt(key, 0);
    // A count of 0 fits no value, so the result is then 0 although it names no item.
    if (v >= 0 && v < count) return v;
    LogOnce(key, v, 0);
    return 0;
}

int StoredAmount(const std::string& key) {
    const int v = eng::Prefs::GetInt(key, 0);
    if (v >= 0) return v;
    LogOnce(key, v, 0);
    return 0;
}
