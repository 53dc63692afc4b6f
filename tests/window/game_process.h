#pragma once

// Running the real game executable from a test: scratch folders, child
// processes with their own environment, and a private X server.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace wintest {

namespace fs = std::filesystem;

// A private scratch folder, removed afterwards.
struct TempDir {
    fs::path path;
    TempDir();
    ~TempDir();
};

std::string FindOnPath(const std::string& name);

// Starts a program with extra environment variables, its output into a file,
// and optionally a descriptor of ours as its descriptor 3.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            const std::string& logFile, int fd3 = -1);

// Exit code of the process, or -1 when it did not end in time (it is killed then).
int WaitFor(pid_t pid, double seconds);

std::string ReadFile(const fs::path& p);

// An X server of our own for one test. Xvfb picks a display number nobody
// uses and writes it to a pipe once it accepts clients (-displayfd), so tests
// running in parallel never share or wait on a guessed number.
class Xvfb {
public:
    explicit Xvfb(const fs::path& logDir);
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    const std::string& error() const { return error_; }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string error_;
};

// The environment for the game under this X server with the software renderer.
// SDL loads and unloads the X11 and D-Bus libraries itself, and their
// allocations outlive it, so leak checking is off for that process.
std::vector<std::string> XvfbGameEnv(const Xvfb& x);

}  // namespace wintest
