#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// What the kill campaigns share: starting the game with its output dropped,
// and running their workers a batch at a time.
namespace campaign {

// Starts args[0] with these arguments, extraEnv ahead of this process's
// environment; -1 when it cannot start.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {});

// Starts the game as Spawn does and kills it (SIGKILL) lifeMs later; false
// when it cannot start.
bool KillAfter(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
               int lifeMs);

// Starts the game as Spawn does, waits until done() holds (asked every 5 ms,
// for at most limitMs), kills it and says how many milliseconds that took.
// The campaigns time their kills around it, so that a slow machine (two
// cores, a sanitizer build) still kills most runs after they got somewhere.
int MsUntil(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            const std::function<bool()>& done, int limitMs = 20000);

// Kills each of a campaign's workers makes: the default, or the campaign's
// share of ACEHIGH_KILLS (scripts/reliability runs long campaigns with it).
int KillsPerWorker(int workers, int defaultPerWorker);

// The cores this process may run on (taskset and container limits count,
// unlike std::thread::hardware_concurrency), at least 1.
int UsableCores();

// Runs work(0) .. work(workers - 1) on threads, a batch at a time with at most
// gamesPerCore games a core (but at least two at once), so that on a slow
// machine (two cores, a sanitizer build) each game still gets somewhere
// before its kill.
void RunInBatches(int workers, int gamesPerCore, const std::function<void(int)>& work);

}  // namespace campaign
