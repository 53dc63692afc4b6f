#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {

// A platform's own local notifications, for where there is no Java bridge.
// The one that exists last is the process's (instance), until it dies.
class NotificationService {
public:
    static inline NotificationService* instance = nullptr;

    NotificationService();
    virtual ~NotificationService();
    NotificationService(const NotificationService&) = delete;
    NotificationService& operator=(const NotificationService&) = delete;

    virtual bool available() const = 0;
    // Shows the notification after delayMs, then every repeatMs when it is
    // above 0; a pending one of the same id is replaced.
    virtual void Schedule(int id, std::int64_t delayMs, std::int64_t repeatMs,
                          const std::string& title, const std::string& text) = 0;
    virtual void Cancel(int id) = 0;
    // Removes the notifications already shown.
    virtual void ClearShown() = 0;
    // Called once a frame on the main thread: a service that works in the
    // background reports what happened since (its log lines) here.
    virtual void Poll() {}
};

// The Linux desktop's service: a transient systemd user timer, named after
// the id, whose service runs notify-send when it elapses; the id the desktop
// gives the shown notification is kept in a file (where notify-send can print
// it) so it can be closed again through busctl. Commands run directly (never through a shell) with
// every text as its own argument and every path absolute. They run in the background, one after
// the other in the order asked, on a worker thread that only starts and waits for them: no frame
// waits on a command. Each runs in a process group of its own; one still running after
// commandSeconds is killed with its whole group, and whatever a command leaves behind goes with
// it. The requests themselves (texts, ids) are made on the main thread; log lines of the worker
// reach the log there, at the next Poll. Without the commands or a running systemd user manager
// it logs once that reminders are off and does nothing.
class DesktopNotifier : public NotificationService {
public:
    struct Config {
        std::string searchPath;     // folders searched for the commands; empty: $PATH
        std::string runtimeDir;     // the user session's runtime folder; empty: $XDG_RUNTIME_DIR
        std::string stateDir;       // where the shown notification's id is kept
        double commandSeconds = 5;  // a command still running after this is killed
    };

    explicit DesktopNotifier(Config config);
    // Lets the requests still waiting run, for at most commandSeconds in all
    // (the reminder scheduled at quit), then stops what is left.
    ~DesktopNotifier() override;
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    bool available() const override { return available_; }
    void Schedule(int id, std::int64_t delayMs, std::int64_t repeatMs, const std::string& title,
                  const std::string& text) override;
    void Cancel(int id) override;
    void ClearShown() override;
    void Poll() override;
    // Blocks until every request made so far has run, then polls (tests).
    void WaitIdle();

    // "acehigh-reminder-100": the transient units acehigh-reminder-100.timer
    // and acehigh-reminder-100.service.
    static std::string UnitName(int id);

private:
    // Queues a request for the worker.
    void Post(std::function<void()> job);
    void Work();
    // A log line from the worker, handed to the log at the next Poll.
    void Say(std::string line);

    // On the worker thread only:
    std::string IdFile(int id) const;
    // Runs argv[0] (an absolute path) and returns its exit code, -1 when it
    // could not run or took too long. Its output is kept in output if given.
    int Run(const std::vector<std::string>& argv, std::string* output = nullptr);
    bool OffersPrintId();
    void StopTimer(int id);

    Config config_;
    std::string systemdRun_;
    std::string systemctl_;
    std::string notifySend_;
    std::string busctl_;  // optional: without it shown notifications stay
    bool available_ = false;
    bool printsId_ = false;  // the worker's, found out by its first request

    std::mutex mutex_;
    std::condition_variable wake_;  // a request came, or the end
    std::condition_variable idle_;  // the worker has nothing left to do
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::atomic<bool> abort_{false};  // the running command is killed at once
    std::vector<std::string> said_;
    std::thread worker_;
};

}  // namespace eng
