/*
 * Starts a program as a child process, lets it live for a set time or until a condition holds,
 * then kills and reaps it before returning. Workers run on threads, in batches sized from the
 * usable cores. The helpers share no state of their own between calls.
 */
#include "campaign.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace campaign {

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    // The extra entries go first because getenv takes the first match, so they win over an
    // inherited duplicate.
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    // Both hold pointers into args and env, so env must be complete before they are filled.
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

namespace {

void KillAndReap(pid_t pid) {
    kill(pid, SIGKILL);
    int status = 0;
    // Once this returns the child is gone and writes no more to its files.
    waitpid(pid, &status, 0);
}

}  // namespace

bool KillAfter(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
               int lifeMs) {
    const pid_t pid = Spawn(args, extraEnv);
    if (pid < 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(lifeMs));
    KillAndReap(pid);
    return true;
}

int MsUntil(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            const std::function<bool()>& done, int limitMs) {
    // Taken before the spawn, so the time to start the process counts too.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = Spawn(args, extraEnv);
    if (pid < 0) return 0;
    int ms = 0;
    // A time-out returns limitMs or slightly more, as the clock is read after each sleep.
    while (ms < limitMs && !done()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now() - start)
                                  .count());
    }
    KillAndReap(pid);
    return ms;
}

int KillsPerWorker(int workers, int defaultPerWorker) {
    const char* total = std::getenv("ACEHIGH_KILLS");
    if (total == nullptr || *total == '\0') return defaultPerWorker;
    const long n = std::strtol(total, nullptr, 10);
    // Rounded up so the total is reached: 100 kills over 12 workers gives 111 / 12 = 9 each, 108
    // in all. Text that is no number parses as 0 and takes the default.
    return n > 0 ? static_cast<int>(std::clamp<long>((n + workers - 1) / workers, 1, 100000))
                 : defaultPerWorker;
}

int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    // hardware_concurrency may report 0 when it cannot tell.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void RunInBatches(int workers, int gamesPerCore, const std::function<void(int)>& work) {
    // With 4 cores, 2 games a core and 10 workers the batch is 8, then the last 2 run. The inner
    // max keeps the upper bound from falling below 2.
    const int batch = std::clamp(UsableCores() * gamesPerCore, 2, std::max(2, workers));
    for (int first = 0; first < workers; first += batch) {
        std::vector<std::thread> threads;
        for (int w = first; w < std::min(workers, first + batch); ++w)
            threads.emplace_back(work, w);
        for (std::thread& t : threads) t.join();
    }
}

}  // namespace campaign
