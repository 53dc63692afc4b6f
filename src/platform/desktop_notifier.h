#pragma once

#include <cstdint>
#include <string>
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
};

// The Linux desktop's service: a transient systemd user timer, named after
// the id, whose service runs notify-send when it elapses; the id the desktop
// gives the shown notification is kept in a file (where notify-send can print
// it) so it can be closed again through busctl. Commands run directly (never through a shell) with
// every text as its own argument, and the game waits for each, at most a few seconds. Without the
// commands or a running systemd user manager it logs once that reminders are off and does nothing.
class DesktopNotifier : public NotificationService {
public:
    struct Config {
        std::string searchPath;     // folders searched for the commands; empty: $PATH
        std::string runtimeDir;     // the user session's runtime folder; empty: $XDG_RUNTIME_DIR
        std::string stateDir;       // where the shown notification's id is kept
        double commandSeconds = 5;  // a command still running after this is killed
    };

    explicit DesktopNotifier(Config config);

    bool available() const override { return available_; }
    void Schedule(int id, std::int64_t delayMs, std::int64_t repeatMs, const std::string& title,
                  const std::string& text) override;
    void Cancel(int id) override;
    void ClearShown() override;

    // "acehigh-reminder-100": the transient units acehigh-reminder-100.timer
    // and acehigh-reminder-100.service.
    static std::string UnitName(int id);

private:
    std::string IdFile(int id) const;
    // Runs argv[0] (an absolute path) and returns its exit code, -1 when it
    // could not run or took too long. Its output goes to outputFile if given.
    int Run(const std::vector<std::string>& argv, const std::string& outputFile = "") const;
    bool OffersPrintId() const;

    Config config_;
    std::string systemdRun_;
    std::string systemctl_;
    std::string notifySend_;
    std::string busctl_;  // optional: without it shown notifications stay
    bool available_ = false;
    bool printsId_ = false;
};

}  // namespace eng
