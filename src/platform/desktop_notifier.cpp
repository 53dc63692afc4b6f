/*
 * Schedules reminders as systemd user timers that run notify-send, so they do not depend on the
 * game still running. The constructor finds the tools and decides once whether the service is
 * available; Schedule, Cancel and ClearShown return at once when it is not. A unit name built from
 * the id links Schedule with Cancel, and a small file per id carries the number of the shown
 * notification to ClearShown. Commands run one at a time on the calling thread, which waits for
 * the end or a time limit.
 */
#include "platform/desktop_notifier.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/log.h"

extern char** environ;

namespace eng {
namespace fs = std::filesystem;

NotificationService::NotificationService() {
    // The newest service takes the place of an earlier one.
    instance = this;
}

NotificationService::~NotificationService() {
    // An older service that goes away must not unregister its successor.
    if (instance == this) instance = nullptr;
}

namespace {

constexpr const char* kIdPrefix = "reminder-";
constexpr const char* kIdSuffix = ".id";

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

std::string FindIn(const std::string& dirs, const std::string& name) {
    std::size_t start = 0;
    // The <= also admits an empty piece after a final colon; start then becomes size + 1 and ends
    // the loop. In "/usr/bin:bin:/bin" the first and third folders are searched and the second is
    // skipped.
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
    // For example, "$5" becomes "$$5", which the service manager turns back into "$5".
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
#if defined(__linux__) && !defined(__ANDROID__)
    systemdRun_ = FindIn(config_.searchPath, "systemd-run");
    systemctl_ = FindIn(config_.searchPath, "systemctl");
    notifySend_ = FindIn(config_.searchPath, "notify-send");
    busctl_ = FindIn(config_.searchPath, "busctl");
    std::error_code ec;
    // The user manager's socket in the runtime folder is taken as the sign of a running session.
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
        // Comes last because the check runs notify-send and writes into stateDir, and only this
        // branch knows that both exist.
        printsId_ = OffersPrintId();
    }
#else
    Log("Reminders are off: this platform has no reminder service");
#endif
}

// Older notify-send has no --print-id and would refuse the whole call: there
// the reminder is still shown, only not closed again on return.
bool DesktopNotifier::OffersPrintId() const {
    const std::string helpFile = (fs::path(config_.stateDir) / "notify-send-help.txt").string();
    // The exit code is not needed: if the run fails, the option is not found in the output and the
    // answer is no.
    Run({notifySend_, "--help"}, helpFile);
    std::ifstream in(helpFile);
    const std::string help((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::error_code ec;
    fs::remove(helpFile, ec);
    return help.find("--print-id") != std::string::npos;
}

std::string DesktopNotifier::IdFile(int id) const {
    return (fs::path(config_.stateDir) / (kIdPrefix + std::to_string(id) + kIdSuffix)).string();
}

int DesktopNotifier::Run(const std::vector<std::string>& argv,
                         const std::string& outputFile) const {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers lead into argv's own strings, so argv must stay unchanged until the spawn has
    // returned.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    if (outputFile.empty())
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    else
        posix_spawn_file_actions_addopen(&fa, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so argv[0] has to be a full path, as FindIn returns it.
    const int rc = posix_spawn(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(config_.commandSeconds);
    int status = 0;
    for (;;) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        // A normal exit gives its code, 0 to 255. Death by a signal gives -1, as do a failed spawn
        // and a timeout.
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (r < 0 && errno != EINTR) return -1;
        if (std::chrono::steady_clock::now() >= until) {
            kill(pid, SIGKILL);
            // Collects the killed child, which would otherwise remain as a zombie.
            waitpid(pid, &status, 0);
            Log("Reminder command took too long and was stopped: " + argv[0]);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void DesktopNotifier::Schedule(int id, std::int64_t delayMs, std::int64_t repeatMs,
                               const std::string& title, const std::string& text) {
    if (!available_) return;
    // A pending timer of the same name would make the new one fail.
    Cancel(id);
    const std::string idFile = IdFile(id);
    std::error_code ec;
    // A number left from an earlier showing must not be taken for the new reminder's.
    fs::remove(idFile, ec);
    // The delay counts from the moment the timer starts, and one of 0 or less is raised to 1 ms.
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
    if (printsId_) argv.push_back("--property=StandardOutput=file:" + idFile);
    argv.insert(argv.end(), {"--", notifySend_, "--app-name=Ace High"});
    if (printsId_) argv.push_back("--print-id");
    // The first "--" ends the options of systemd-run and this one those of notify-send, so a title
    // that starts with a dash is still read as a title.
    argv.insert(argv.end(), {"--", ExecLiteral(title), ExecLiteral(text)});
    const int rc = Run(argv);
    if (rc != 0)
        Log("Reminder not scheduled: systemd-run failed (exit " + std::to_string(rc) + ")");
}

void DesktopNotifier::Cancel(int id) {
    if (!available_) return;
    // The timer stands for a reminder still waiting, the service for one being shown at this
    // moment, so both are stopped.
    const std::string unit = UnitName(id);
    // Stopping a unit that does not exist fails harmlessly.
    Run({systemctl_, "--user", "--quiet", "stop", unit + ".timer", unit + ".service"});
}

void DesktopNotifier::ClearShown() {
    if (!available_) return;
    std::error_code ec;
    // Paths are gathered first so that the folder is not changed while it is being listed.
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(config_.stateDir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(kIdPrefix) && name.ends_with(kIdSuffix)) files.push_back(entry.path());
    }
    for (const fs::path& file : files) {
        std::ifstream in(file);
        unsigned long shown = 0;
        // The id file is empty while the reminder is still pending.
        if (in >> shown && shown > 0 && shown <= 0xffffffffUL && !busctl_.empty()) {
            // The "u" argument is a 32-bit unsigned integer in D-Bus, hence the upper limit in the
            // test.
            Run({busctl_, "--user", "call", "org.freedesktop.Notifications",
                 "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                 "CloseNotification", "u", std::to_string(shown)});
        }
        in.close();
        // The file goes even when it held no number or busctl is missing, so a number is not used
        // again on the next return.
        fs::remove(file, ec);
    }
}

}  // namespace eng
