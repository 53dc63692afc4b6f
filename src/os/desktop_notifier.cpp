#include "os/desktop_notifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "os/files.h"
#include "os/log.h"

extern char** environ;

namespace eng {
namespace fs = std::filesystem;

NotificationService::NotificationService() {
    instance = this;
}

NotificationService::~NotificationService() {
    if (instance == this) instance = nullptr;
}

namespace {

constexpr const char* kIdPrefix = "reminder-";
constexpr const char* kIdSuffix = ".id";

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

[[maybe_unused]] std::string FindIn(const std::string& dirs, const std::string& name) {
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        // Only absolute folders: a relative one would depend on where the game was started.
        if (!dir.empty() && dir[0] == '/') {
            const fs::path candidate = fs::path(dir) / name;
            std::error_code ec;
            if (fs::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0)
                return candidate.string();
        }
        start = end + 1;
    }
    return {};
}

// The service manager expands $VAR, ${VAR} and $$ in a unit's command line;
// doubling every $ passes the text through unchanged.
std::string ExecLiteral(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        out.push_back(c);
        if (c == '$') out.push_back('$');
    }
    return out;
}

}  // namespace

std::string DesktopNotifier::UnitName(int id) {
    return "acehigh-reminder-" + std::to_string(id);
}

DesktopNotifier::DesktopNotifier(Config config) : config_(std::move(config)) {
    if (config_.searchPath.empty()) config_.searchPath = Env("PATH");
    if (config_.runtimeDir.empty()) config_.runtimeDir = Env("XDG_RUNTIME_DIR");
    // The service manager runs the commands from its own folder: every path
    // handed to it must be absolute.
    std::error_code ec;
    if (!config_.stateDir.empty()) {
        const fs::path absolute = fs::absolute(config_.stateDir, ec);
        if (!ec) config_.stateDir = absolute.lexically_normal().string();
    }
#if defined(__linux__) && !defined(__ANDROID__)
    systemdRun_ = FindIn(config_.searchPath, "systemd-run");
    systemctl_ = FindIn(config_.searchPath, "systemctl");
    notifySend_ = FindIn(config_.searchPath, "notify-send");
    busctl_ = FindIn(config_.searchPath, "busctl");
    const bool session = !config_.runtimeDir.empty() &&
                         fs::exists(fs::path(config_.runtimeDir) / "systemd" / "private", ec);
    if (systemdRun_.empty() || systemctl_.empty()) {
        Log("Reminders are off: systemd-run and systemctl are not installed");
    } else if (notifySend_.empty()) {
        Log("Reminders are off: notify-send is not installed");
    } else if (!session) {
        Log("Reminders are off: no systemd user session is running");
    } else if (config_.stateDir.empty() || !fs::is_directory(config_.stateDir, ec)) {
        Log("Reminders are off: no folder to keep them in");
    } else {
        available_ = true;
        worker_ = std::thread([this] { Work(); });
        Post([this] { printsId_ = OffersPrintId(); });
    }
#else
    Log("Reminders are off: this platform has no reminder service");
#endif
}

DesktopNotifier::~DesktopNotifier() {
    if (worker_.joinable()) {
        std::unique_lock lock(mutex_);
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::duration<double>(config_.commandSeconds);
        const bool done = idle_.wait_until(lock, until, [this] { return jobs_.empty() && !busy_; });
        if (!done) {
            jobs_.clear();
            abort_ = true;
        }
        stopping_ = true;
        lock.unlock();
        wake_.notify_all();
        worker_.join();
        if (!done) said_.emplace_back("Reminder commands still waiting were stopped at the end");
    }
    Poll();
}

void DesktopNotifier::Post(std::function<void()> job) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void DesktopNotifier::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, with nothing left
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

void DesktopNotifier::Say(std::string line) {
    const std::lock_guard lock(mutex_);
    said_.push_back(std::move(line));
}

void DesktopNotifier::Poll() {
    std::vector<std::string> lines;
    {
        const std::lock_guard lock(mutex_);
        lines.swap(said_);
    }
    for (const std::string& line : lines) Log(line);
}

void DesktopNotifier::WaitIdle() {
    if (worker_.joinable()) {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }
    Poll();
}

// Older notify-send has no --print-id and would refuse the whole call: there
// the reminder is still shown, only not closed again on return.
bool DesktopNotifier::OffersPrintId() {
    std::string help;
    Run({notifySend_, "--help"}, &help);
    return help.find("--print-id") != std::string::npos;
}

std::string DesktopNotifier::IdFile(int id) const {
    return (fs::path(config_.stateDir) / (kIdPrefix + std::to_string(id) + kIdSuffix)).string();
}

namespace {

// Reads what is waiting in the pipe, up to waitMs for the first bytes; false at its end.
bool ReadSome(int fd, std::string& into, int waitMs) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0) return true;
    char chunk[4096];
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n > 0) into.append(chunk, static_cast<std::size_t>(n));
    return n > 0 || (n < 0 && errno == EINTR);
}

}  // namespace

int DesktopNotifier::Run(const std::vector<std::string>& argv, std::string* output) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int out[2] = {-1, -1};
    if (output != nullptr && ::pipe2(out, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    if (output != nullptr)
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    else
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    // A process group of its own, so that a command and everything it starts
    // can be stopped together.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, args[0], &fa, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    if (out[1] >= 0) ::close(out[1]);
    if (rc != 0) {
        if (out[0] >= 0) ::close(out[0]);
        return -1;
    }
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(config_.commandSeconds);
    bool reading = out[0] >= 0;
    bool timedOut = false;
    for (;;) {
        // Seen ended but not yet reaped: the group's number cannot be taken
        // by another process while the group is stopped below.
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == pid)
            break;
        if (abort_ || std::chrono::steady_clock::now() >= until) {
            timedOut = true;
            break;
        }
        if (reading)
            reading = ReadSome(out[0], *output, 2);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Whatever the command left running goes with it.
    ::kill(-pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (out[0] >= 0) {
        while (reading) reading = ReadSome(out[0], *output, 50);
        ::close(out[0]);
    }
    if (timedOut) {
        Say("Reminder command took too long and was stopped: " + argv[0]);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void DesktopNotifier::StopTimer(int id) {
    const std::string unit = UnitName(id);
    // Stopping a unit that does not exist fails harmlessly.
    Run({systemctl_, "--user", "--quiet", "stop", unit + ".timer", unit + ".service"});
}

void DesktopNotifier::Schedule(int id, std::int64_t delayMs, std::int64_t repeatMs,
                               const std::string& title, const std::string& text) {
    if (!available_) return;
    Post([this, id, delayMs, repeatMs, title, text] {
        // A pending timer of the same name would make the new one fail.
        StopTimer(id);
        const std::string idFile = IdFile(id);
        std::error_code ec;
        if (fs::is_regular_file(fs::symlink_status(idFile, ec))) fs::remove(idFile, ec);
        // The service manager replaces the id file: only when nothing else is there.
        std::string why;
        const bool keepId = printsId_ && IsReplaceableFile(idFile, &why);
        if (printsId_ && !keepId)
            Say("Reminder shown without its id, " + idFile + " is not the game's: " + why);
        std::vector<std::string> argv = {
            systemdRun_,
            "--user",
            "--quiet",
            "--collect",
            "--unit=" + UnitName(id),
            "--description=Ace High reminder",
            "--on-active=" + std::to_string(std::max<std::int64_t>(delayMs, 1)) + "ms",
        };
        if (repeatMs > 0) argv.push_back("--on-unit-active=" + std::to_string(repeatMs) + "ms");
        argv.push_back("--timer-property=AccuracySec=1min");
        // notify-send prints the shown notification's id: kept to close it on return.
        if (keepId) argv.push_back("--property=StandardOutput=file:" + idFile);
        argv.insert(argv.end(), {"--", notifySend_, "--app-name=Ace High"});
        if (keepId) argv.push_back("--print-id");
        argv.insert(argv.end(), {"--", ExecLiteral(title), ExecLiteral(text)});
        const int rc = Run(argv);
        if (rc != 0)
            Say("Reminder not scheduled: systemd-run failed (exit " + std::to_string(rc) + ")");
    });
}

void DesktopNotifier::Cancel(int id) {
    if (!available_) return;
    Post([this, id] { StopTimer(id); });
}

void DesktopNotifier::ClearShown() {
    if (!available_) return;
    Post([this] {
        std::error_code ec;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(config_.stateDir, ec)) {
            const std::string name = entry.path().filename().string();
            // Only the game's own files: a FIFO would block the read, a link lead elsewhere.
            if (name.starts_with(kIdPrefix) && name.ends_with(kIdSuffix) &&
                entry.is_regular_file(ec) && !entry.is_symlink(ec))
                files.push_back(entry.path());
        }
        for (const fs::path& file : files) {
            std::ifstream in(file);
            unsigned long shown = 0;
            // The id file is empty while the reminder is still pending.
            if (in >> shown && shown > 0 && shown <= 0xffffffffUL && !busctl_.empty()) {
                Run({busctl_, "--user", "call", "org.freedesktop.Notifications",
                     "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                     "CloseNotification", "u", std::to_string(shown)});
            }
            in.close();
            fs::remove(file, ec);
        }
    });
}

}  // namespace eng
