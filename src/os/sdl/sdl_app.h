#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/math.h"
#include "engine/script.h"
#include "os/store.h"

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
        std::string assetDir;   // pictures, sounds, music, fonts
        std::string storePath;  // settings file; empty: kept in memory
        SqliteStoreOptions storeOptions;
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
    // One pass of the loop for a host that calls it once a display frame
    // (the browser): events, a frame of the real time since the last pass,
    // and a redraw if the picture changed. Never waits. False once the game
    // has quit.
    bool Step();
    // The host's own word that the app went to the background or came back
    // (a hidden browser tab); pauses and resumes at once, like the window's
    // events, so the store is written before the host stops calling Step.
    void SetBackground(bool background);
    // Where a shown node (by path, as scripts name it) is, in window
    // coordinates; nothing when it is missing or hidden. For drivers that
    // touch the window from outside, like a browser test.
    std::optional<Rect> OnScreen(const std::string& path);
    // Frames drawn and presented so far.
    long framesDrawn() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
};

}  // namespace eng
