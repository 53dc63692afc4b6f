/*
 * Starts programs for the window tests, waits for them and collects their output. Spawn builds the
 * child's environment and descriptors, WaitFor turns its end into one number, and ReadFile fetches
 * the log for failure messages. Xvfb uses Spawn to start an X server and learns its display number
 * through a pipe; XvfbGameEnv then turns that number into the variables a game process needs. An
 * Xvfb object must outlive the games that draw on it, because its destructor ends the server.
 */
#include "game_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace wintest {

TempDir::TempDir() {
    // mkdtemp overwrites the six X characters in place, so it needs a writable string. If it
    // fails, path stays empty, which callers can test and the destructor respects.
    std::string pattern = (fs::temp_directory_path() / "acehigh-window-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
}

std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // The bound is inclusive so that an empty last entry is tried too. For "/a:/b" start goes 0,
    // 3, 6 and the loop ends, as 6 is past the length of 5.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return {};
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            const std::string& logFile, int fd3) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    // A game run by a test never leaves a real reminder on this machine.
    std::vector<std::string> extra = {"ACEHIGH_REMINDERS=off"};
    extra.insert(extra.end(), extraEnv.begin(), extraEnv.end());
    for (const std::string& kv : extra) {
        // The key keeps its "=", so replacing "A=" leaves "AB=1" alone. Later entries replace
        // earlier ones, so extraEnv can override the reminder setting above.
        const std::string key = kv.substr(0, kv.find('=') + 1);
        std::erase_if(env, [&](const std::string& s) { return s.rfind(key, 0) == 0; });
        env.push_back(kv);
    }
    // These arrays point into the strings of args and env, so env must be complete by now: growing
    // it later could move the strings.
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The actions run in this order in the child: standard output is opened first, then standard
    // error is made a copy of it. O_APPEND lets a second run add to the same log.
    posix_spawn_file_actions_addopen(&fa, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    if (fd3 >= 0) posix_spawn_file_actions_adddup2(&fa, fd3, 3);
    pid_t pid = -1;
    // posix_spawn takes argv[0] as a path and does not search PATH, so a bare program name has to
    // go through FindOnPath first.
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

// Polls every 20 ms. A child ended by a signal gives 128 plus its number, so SIGSEGV (11) gives
// 139 and cannot be mistaken for a timeout's -1. After SIGKILL the blocking waitpid reaps the
// child.
int WaitFor(pid_t pid, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const fs::path& p) {
    std::string out;
    if (FILE* f = std::fopen(p.c_str(), "rb")) {
        char buf[4096];
        std::size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        std::fclose(f);
    }
    return out;
}

Xvfb::Xvfb(const fs::path& logDir) {
    const std::string exe = FindOnPath("Xvfb");
    if (exe.empty()) {
        error_ = "Xvfb is not installed: run scripts/install-deps (Debian package xvfb)";
        return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "no pipe for Xvfb";
        return;
    }
    pid_ = Spawn({exe, "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1920x1200x24"}, {},
                 (logDir / "xvfb.log").string(), fds[1]);
    // Our copy of the write end must be closed, or read would never report end of file when Xvfb
    // exits early.
    close(fds[1]);
    std::string number;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Without O_NONBLOCK a silent Xvfb would hold the loop inside read, past the 20-second limit.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    while (pid_ > 0 && std::chrono::steady_clock::now() < until &&
           number.find('\n') == std::string::npos) {
        char buf[16];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0)
            number.append(buf, static_cast<std::size_t>(n));
        else if (n == 0)
            break;  // Xvfb ended without a display
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        error_ = "Xvfb did not start: " + ReadFile(logDir / "xvfb.log");
        return;
    }
    // The number may arrive in pieces and is complete at the newline: "99\n" becomes ":99".
    display_ = ":" + number.substr(0, number.find('\n'));
}

Xvfb::~Xvfb() {
    // The check matters: kill with a pid of -1 would signal every process this user may signal.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

std::vector<std::string> XvfbGameEnv(const Xvfb& x) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Spawn replaces an inherited ASAN_OPTIONS, so its old value is copied in here, with the leak
    // setting last.
    const std::string asanOptions =
        std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") + ":detect_leaks=0";
    return {"DISPLAY=" + x.display(), "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
            "SDL_AUDIODRIVER=dummy", asanOptions};
}

}  // namespace wintest
