#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/script.h"

namespace eng {

class Engine;

// The game in an SDL2 window: owns the engine, draws its tree every frame the
// picture changes, feeds it touches, keys, text and app events, and plays its
// audio. Callers never see SDL.
class SdlApp {
public:
    struct Config {
        std::string title = "Ace High";
        int width = 1280;  // window size in screen units
        int height = 720;
        std::string assetDir;    // pictures, sounds, music, fonts
        std::string storePath;   // settings file; empty: kept in memory
        std::string screenshot;  // write the frame shown at screenshotAt, then quit
        double screenshotAt = 1;
        std::optional<Script> script;  // automation script, already read and checked
    };

    explicit SdlApp(const Config& config);
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // False when no window could be opened (error() says why).
    bool ok() const;
    const std::string& error() const { return error_; }
    Engine& engine();

    // Runs until the game quits. 0, or 1 when a screenshot could not be written.
    int Run();
    // One pass of the loop without waiting: events, a frame of the given real
    // length, and a redraw (always when forced, else only if the picture changed).
    void Frame(float realDelta, bool forceDraw);
    // Frames drawn and presented so far.
    long framesDrawn() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
};

}  // namespace eng
