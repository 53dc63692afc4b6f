#pragma once

// Stand-ins for the desktop's notification commands: small scripts in a
// scratch folder that record their argv, so tests see exactly what the game
// runs without scheduling anything on this machine.
#include <filesystem>
#include <string>
#include <vector>

#include "os/desktop_notifier.h"

namespace notifytest {

namespace fs = std::filesystem;

class StandInCommands {
public:
    StandInCommands();
    ~StandInCommands();
    StandInCommands(const StandInCommands&) = delete;
    StandInCommands& operator=(const StandInCommands&) = delete;

    // A command that records its arguments, prints output and exits with this code.
    void Add(const std::string& name, int exitCode = 0, const std::string& output = "");
    // A command that records its arguments, then runs body (shell lines).
    void AddScript(const std::string& name, const std::string& body);
    // All four commands the service uses; notify-send offers --print-id.
    void AddAll();
    // A running systemd user manager, as its socket shows.
    void StartUserSession();

    // Every command run so far: the command's name, then its arguments.
    std::vector<std::vector<std::string>> Calls() const;
    void ForgetCalls() const;

    eng::DesktopNotifier::Config Config() const;
    fs::path bin() const { return root_ / "bin"; }
    fs::path state() const { return root_ / "state"; }
    fs::path root() const { return root_; }

private:
    fs::path root_;
};

}  // namespace notifytest
