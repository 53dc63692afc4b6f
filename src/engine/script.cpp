/*
 * Plays back timed input from a text file. Parse turns each line into a command and stops at the
 * first bad one; ScriptPlayer then walks the commands in order as real time passes. Keys, text and
 * screenshots take effect at once, while touches become a queue of pointer steps that Update hands
 * to the engine one per call. Waiting for a node holds the script and moves all later times back
 * by the length of the wait.
 */
#include "engine/script.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/engine.h"
#include "engine/parse.h"
#include "os/files.h"
#include "os/log.h"

namespace eng {
namespace {

constexpr int kDragFrames = 12;          // moves between a drag's press and release
constexpr double kLongestNodeWait = 60;  // seconds before a wait-node gives up

// A finite number: "nan" and "inf" parse, but a time or a point of them never comes.
bool ParseNumber(const std::string& s, double& out) {
    return ParseDecimal(s, out) && std::isfinite(out);
}

// The carriage return is among the trimmed characters, so files with Windows line ends read the
// same.
std::string Trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

// Reads the numbers of a tap or drag; false unless exactly `count` are there.
bool ReadPoints(std::istringstream& in, int count, Vec2& a, Vec2& b) {
    double v[4] = {};
    std::string word;
    for (int i = 0; i < count; ++i) {
        if (!(in >> word) || !ParseNumber(word, v[i])) return false;
    }
    if (in >> word) return false;
    a = {static_cast<float>(v[0]), static_cast<float>(v[1])};
    b = {static_cast<float>(v[2]), static_cast<float>(v[3])};
    return true;
}

}  // namespace

// Names must match exactly, in lower case. When none does, out keeps its value.
bool ParseKeyName(std::string_view name, Key& out) {
    struct Entry {
        std::string_view name;
        Key key;
    };
    static constexpr Entry kKeys[] = {
        {"back", Key::Back},
        {"escape", Key::Back},
        {"enter", Key::Enter},
        {"return", Key::Enter},
        {"backspace", Key::Backspace},
        {"left", Key::Left},
        {"right", Key::Right},
        {"up", Key::Up},
        {"down", Key::Down},
        {"space", Key::Space},
        {"tab", Key::Tab},
        {"f", Key::F},
        {"c", Key::C},
        {"r", Key::R},
        {"h", Key::H},
        {"p", Key::P},
    };
    for (const Entry& e : kKeys) {
        if (e.name == name) {
            out = e.key;
            return true;
        }
    }
    return false;
}

Script Script::Parse(std::string_view text) {
    Script script;
    int lineNo = 0;
    double last = 0;
    std::size_t pos = 0;
    // The test is <= so that a last line without a newline is handled like the others. Each turn
    // moves pos past a line end, or beyond the text's size, which ends the loop. Empty text gives
    // a script with no commands and no error.
    while (pos <= text.size()) {
        auto nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view raw = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        // A comment starts at the first # anywhere in the line, even inside the words of a text
        // command: "1 text a#b" types "a".
        if (auto hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
        const std::string line = Trim(raw);
        if (line.empty()) continue;

        // Drops the commands read so far, so a script with an error never runs in part. The line
        // number counts blank and comment lines too.
        auto fail = [&](const std::string& why) {
            script.commands.clear();
            script.error = "line " + std::to_string(lineNo) + ": " + why + " (" + line + ")";
        };
        std::istringstream in(line);
        std::string timeWord, verb;
        in >> timeWord >> verb;
        ScriptCommand c;
        c.line = lineNo;
        if (!ParseNumber(timeWord, c.at) || c.at < 0) {
            fail("a line starts with its time in seconds");
            return script;
        }
        if (c.at > kLongestTime) {
            fail("a time is at most " + std::to_string(static_cast<long long>(kLongestTime)) +
                 " seconds (1000 hours)");
            return script;
        }
        // Equal times are allowed, and such commands keep their order in the file.
        if (c.at < last) {
            fail("times must not go backwards");
            return script;
        }
        last = c.at;
        std::string rest;
        // Takes the whole remainder of the line, so text and screenshot paths may contain spaces.
        // The other commands split or check it themselves.
        std::getline(in >> std::ws, rest);
        rest = Trim(rest);
        std::istringstream args(rest);
        bool ok = true;
        if (verb == "tap") {
            c.kind = ScriptCommand::Kind::Tap;
            ok = ReadPoints(args, 2, c.from, c.to);
        } else if (verb == "drag") {
            c.kind = ScriptCommand::Kind::Drag;
            ok = ReadPoints(args, 4, c.from, c.to);
        } else if (verb == "tap-node" || verb == "wait-node") {
            c.kind =
                verb == "tap-node" ? ScriptCommand::Kind::TapNode : ScriptCommand::Kind::WaitNode;
            c.arg = rest;
            ok = !rest.empty() && rest.find(' ') == std::string::npos;
        } else if (verb == "key") {
            c.kind = ScriptCommand::Kind::Key;
            ok = ParseKeyName(rest, c.key);
        } else if (verb == "text") {
            c.kind = ScriptCommand::Kind::Text;
            c.arg = rest;
            ok = !rest.empty();
        } else if (verb == "screenshot") {
            c.kind = ScriptCommand::Kind::Screenshot;
            c.arg = rest;
            ok = !rest.empty();
        } else if (verb == "quit") {
            c.kind = ScriptCommand::Kind::Quit;
            ok = rest.empty();
        } else {
            fail("unknown command '" + verb + "'");
            return script;
        }
        if (!ok) {
            fail("bad arguments for " + verb);
            return script;
        }
        script.commands.push_back(std::move(c));
    }
    return script;
}

Script Script::Load(const std::string& file) {
    std::string why;
    const auto bytes = ReadFileBytes(file, &why);
    if (!bytes) {
        Script s;
        s.error = "cannot read " + file + ": " + why;
        return s;
    }
    return Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

// Times in the file are moved by shift_, the total time spent in waits so far. Infinity means that
// no command is left.
double ScriptPlayer::nextAt() const {
    if (waitFor_ != nullptr) return 0;  // every frame until the node shows
    return next_ < commands_.size() ? commands_[next_].at + shift_
                                    : std::numeric_limits<double>::infinity();
}

void ScriptPlayer::Update(Engine& engine, double realTime) {
    // One pointer event per call, and nothing else while a touch is under way: a press and its
    // release thus fall in different calls, and a command that is already due waits for the touch
    // to end.
    if (!steps_.empty()) {
        engine.events().QueuePointer(steps_.front());
        steps_.pop_front();
        return;
    }
    if (waitFor_ != nullptr) {
        const Node* n = engine.Find(waitFor_->arg);
        const bool shown = n != nullptr && n->activeInHierarchy();
        if (!shown && realTime - waitBegan_ < kLongestNodeWait) return;
        if (!shown) {
            LogWarning("Script line " + std::to_string(waitFor_->line) + ": " + waitFor_->arg +
                       " never showed");
        }
        // Later commands keep their distance from the end of the wait. If it began at 5 and the
        // node shows at 8, shift_ grows by 3 and a command timed at 6 runs at 9. A wait that gives
        // up after 60 seconds shifts them as well, and the script goes on.
        shift_ += realTime - waitBegan_;
        waitFor_ = nullptr;
    }
    // Everything due runs now, up to the first command that starts a touch or waits.
    while (next_ < commands_.size() && commands_[next_].at + shift_ <= realTime && steps_.empty() &&
           waitFor_ == nullptr) {
        const ScriptCommand& c = commands_[next_++];
        if (c.kind == ScriptCommand::Kind::WaitNode) {
            // Points into commands_, which therefore must not change while the wait lasts.
            waitFor_ = &c;
            waitBegan_ = realTime;
            return;
        }
        Run(engine, c);
    }
    // The first step of a touch goes out in the same call that started it, without waiting for the
    // next one.
    if (!steps_.empty()) {
        engine.events().QueuePointer(steps_.front());
        steps_.pop_front();
    }
}

void ScriptPlayer::Run(Engine& engine, const ScriptCommand& c) {
    using Type = PointerEvent::Type;
    switch (c.kind) {
        case ScriptCommand::Kind::Tap:
            steps_.push_back({Type::Down, c.from});
            steps_.push_back({Type::Up, c.from});
            break;
        case ScriptCommand::Kind::TapNode: {
            Node* n = engine.Find(c.arg);
            if (n == nullptr || !n->activeInHierarchy()) {
                LogWarning("Script line " + std::to_string(c.line) + ": no visible node " + c.arg +
                           ", tap skipped");
                break;
            }
            // The position is read once, when the command runs, so the release uses the same point
            // even if the node has moved by then.
            const Vec2 p = n->WorldRect().Center();
            steps_.push_back({Type::Down, p});
            steps_.push_back({Type::Up, p});
            break;
        }
        case ScriptCommand::Kind::Drag:
            steps_.push_back({Type::Down, c.from});
            // The last move has t = 1 and lands on the end point before the release there. From x
            // 0 to 120 the moves are at 10, 20 and so on to 120; with press and release a drag
            // makes 14 events, one per Update.
            for (int i = 1; i <= kDragFrames; ++i) {
                const float t = static_cast<float>(i) / kDragFrames;
                steps_.push_back({Type::Move, c.from + (c.to - c.from) * t});
            }
            steps_.push_back({Type::Up, c.to});
            break;
        case ScriptCommand::Kind::WaitNode:
            break;  // Update holds the script for it
        case ScriptCommand::Kind::Key:
            engine.input().QueueKey(c.key);
            break;
        case ScriptCommand::Kind::Text:
            engine.input().QueueText(c.arg);
            break;
        case ScriptCommand::Kind::Screenshot:
            if (onScreenshot)
                onScreenshot(c.arg);
            else
                LogWarning("Script line " + std::to_string(c.line) + ": no screenshots here, " +
                           c.arg + " not written");
            break;
        case ScriptCommand::Kind::Quit:
            engine.RequestQuit();
            break;
    }
}

}  // namespace eng
