/*
 * Writes small shell scripts into a fresh scratch folder and reads back what they were called
 * with. Every script appends its name and arguments to one shared file, which Calls() parses and
 * ForgetCalls() removes. Config() points the notifier at the scratch folders, and the destructor
 * deletes them all.
 */
#include "notify/stand_in_commands.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace notifytest {

StandInCommands::StandInCommands() {
    std::string pattern = (fs::temp_directory_path() / "acehigh-notify-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so the name is taken only after it succeeds.
    if (mkdtemp(pattern.data()) != nullptr) root_ = pattern;
    fs::create_directories(bin());
    fs::create_directories(state());
    fs::create_directories(root_ / "runtime");
}

StandInCommands::~StandInCommands() {
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
}

void StandInCommands::Add(const std::string& name, int exitCode, const std::string& output) {
    // The output sits inside single quotes in the script, so it must not contain one itself.
    AddScript(name, "printf '%s\\n' '" + output + "'\nexit " + std::to_string(exitCode) + "\n");
}

void StandInCommands::AddScript(const std::string& name, const std::string& body) {
    const fs::path script = bin() / name;
    // One line per run: the name and every argument, each ended by a 0x1e.
    std::ofstream(script) << "#!/bin/sh\n"
                          << "printf '%s\\036' \"${0##*/}\" \"$@\" >> '"
                          << (root_ / "calls").string() << "'\n"
                          << "printf '\\n' >> '" << (root_ / "calls").string() << "'\n"
                          << body;
    // Without the execute permission the script could not be run as a command.
    fs::permissions(script, fs::perms::owner_all);
}

void StandInCommands::AddAll() {
    for (const char* name : {"systemd-run", "systemctl", "busctl"}) Add(name);
    Add("notify-send", 0, "  -p, --print-id    Print the notification ID.");
}

void StandInCommands::StartUserSession() {
    fs::create_directories(root_ / "runtime" / "systemd");
    std::ofstream(root_ / "runtime" / "systemd" / "private") << "";
}

std::vector<std::vector<std::string>> StandInCommands::Calls() const {
    std::vector<std::vector<std::string>> calls;
    std::ifstream in(root_ / "calls");
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> argv;
        std::size_t start = 0;
        // Every argument ends with the separator, so empty ones are kept and nothing follows the
        // last.
        for (std::size_t end; (end = line.find('\x1e', start)) != std::string::npos;
             start = end + 1) {
            argv.push_back(line.substr(start, end - start));
        }
        calls.push_back(std::move(argv));
    }
    return calls;
}

void StandInCommands::ForgetCalls() const {
    std::error_code ec;
    // Calls() treats a missing file as no calls.
    fs::remove(root_ / "calls", ec);
}

eng::DesktopNotifier::Config StandInCommands::Config() const {
    eng::DesktopNotifier::Config c;
    c.searchPath = bin().string();
    c.runtimeDir = (root_ / "runtime").string();
    c.stateDir = state().string();
    return c;
}

}  // namespace notifytest
