#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// The command line shared by the game and its tools.
struct Options {
    std::string dataDir;                // --data-dir DIR (else ACEHIGH_DATA_DIR, else XDG)
    std::optional<std::uint64_t> seed;  // --seed N (else ACEHIGH_SEED, else the clock)
    std::string scene;                  // --scene NAME: start in this scene
    std::string panel;                  // --panel NAME: the menu opens on this screen
    std::string screenshot;             // --screenshot PATH: write the frame at --at and exit
    double at = 1.0;                    // --at SECONDS (real time), 0 to kMaxAt
    std::string script;                 // --script FILE: timed touches and keys
    bool headless = false;              // --headless: no window
    bool verbose = false;  // --verbose: every log line on the terminal, not only warnings
    bool fast = false;     // --fast: headless frames as fast as the CPU allows
    int width = 1280;      // --size WxH: window size
    int height = 720;
    bool help = false;
    std::string error;  // set when the line could not be read

    std::vector<std::string> switches;  // the executable's own switches that were given

    static constexpr double kMaxAt = 24 * 3600;

    // A switch (no value) that belongs to the executable, not to the engine;
    // help is its line in the usage text, after the name.
    struct Switch {
        std::string name;
        std::string help;
    };

    static Options Parse(int argc, char** argv, const std::vector<Switch>& own = {});
    static std::string Usage(const std::string& program, const std::vector<Switch>& own = {});

    bool Has(const std::string& name) const;
};

}  // namespace eng
