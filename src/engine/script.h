#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"
#include "engine/math.h"

namespace eng {

class Engine;

// One timed step of an automation script. Positions are canvas units.
struct ScriptCommand {
    enum class Kind { Tap, TapNode, WaitNode, Key, Drag, Text, Screenshot, Quit };
    double at = 0;  // real seconds since start
    Kind kind = Kind::Tap;
    Vec2 from;
    Vec2 to;  // drags only
    Key key = Key::Other;
    std::string arg;  // node path, typed text or screenshot file
    int line = 0;
};

// A replay of touches and keys, one command a line:
//   0.5 tap 640 360          1.0 tap-node Gallery/Next   1.5 key back
//   2.0 drag 100 300 400 300 2.5 text Alice              3.0 screenshot out.png
//   3.5 wait-node Main/Play  4.0 quit
// Blank lines and text after '#' are ignored. Commands run in file order;
// a command waits for its time and for the touch before it to finish.
// wait-node holds the script until the node is shown (at most a minute) and
// moves every later command on by the time it waited, so a slow machine
// shifts the script instead of breaking it.
struct Script {
    std::vector<ScriptCommand> commands;
    std::string error;  // the first bad line; no commands then

    // The latest time a line may have: a thousand hours, which even --fast
    // reaches (a later one would never come).
    static constexpr double kLongestTime = 1000.0 * 3600;

    static Script Parse(std::string_view text);
    // Reads a file; a missing file is an error too.
    static Script Load(const std::string& file);
};

// Key names a script may use ("back", "enter", "left", "f", ...).
bool ParseKeyName(std::string_view name, Key& out);

// Plays a script into an engine, one step per frame. The backend calls
// Update before each Engine::Step with its real time since start.
class ScriptPlayer {
public:
    explicit ScriptPlayer(Script script) : commands_(std::move(script.commands)) {}

    // Asked to write the next frame shown to this file.
    std::function<void(const std::string&)> onScreenshot;

    void Update(Engine& engine, double realTime);
    // Every command was run and every touch finished.
    bool finished() const {
        return next_ >= commands_.size() && steps_.empty() && waitFor_ == nullptr;
    }
    // A touch is under way: frames must keep coming.
    bool touching() const { return !steps_.empty(); }
    // Real time of the next command, or infinity.
    double nextAt() const;

private:
    void Run(Engine& engine, const ScriptCommand& c);
    std::vector<ScriptCommand> commands_;
    std::size_t next_ = 0;
    std::deque<PointerEvent> steps_;  // one pointer event a frame
    double shift_ = 0;                // seconds the wait-nodes so far have waited
    const ScriptCommand* waitFor_ = nullptr;
    double waitBegan_ = 0;
};

}  // namespace eng
