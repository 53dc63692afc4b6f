/*
 * Turns the command line into an Options value and builds the matching help text. Parse walks the
 * arguments once, taking values through a local helper that moves the index on, and falls back to
 * the environment for the seed. Mistakes are not printed here: the first one is stored in error
 * and ends the walk, so the fields are meaningful only while error is empty.
 */
#include "engine/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/parse.h"

namespace eng {
namespace {

// The upper end is the largest std::uint64_t, the type both seed readers parse into. It is a
// std::string so that a literal can be joined to it with +.
const std::string kSeedRange = "a whole number from 0 to 18446744073709551615";

// The whole text as one number in range: no spaces, nothing after it, and
// for unsigned types no sign; nothing that wraps or saturates.
template <class T>
bool ParseWhole(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    // from_chars stops at the first character it can't use, so "12x" reads 12 and only the test
    // against end refuses it. A number too large for T comes back as an error code.
    return !s.empty() && ec == std::errc() && p == end;
}

// A finite number of seconds from 0 to the limit: "nan", "inf", "1e400"
// and negative times would never come.
bool ParseSeconds(const std::string& s, double limit, double& out) {
    double v = 0;
    // A NaN makes both comparisons false, so isfinite has to catch it. out is written only on
    // success and otherwise keeps its default.
    if (!ParseDecimal(s, v) || !std::isfinite(v) || v < 0 || v > limit) return false;
    out = v;
    return true;
}

}  // namespace

bool Options::Has(const std::string& name) const {
    for (const std::string& s : switches) {
        if (s == name) return true;
    }
    return false;
}

Options Options::Parse(int argc, char** argv, const std::vector<Switch>& own) {
    Options o;
    // Skips the program's name, so argc must be at least 1.
    std::vector<std::string> args(argv + 1, argv + argc);
    // An option's value: missing, empty or the next option (as in
    // "--scene --data-dir X") is an error, never a value taken silently.
    auto value = [&](std::size_t& i, const std::string& flag) -> std::optional<std::string> {
        if (i + 1 >= args.size()) {
            o.error = flag + " needs a value";
            return std::nullopt;
        }
        const std::string& next = args[i + 1];
        if (next.empty()) {
            o.error = flag + " needs a value, not an empty one";
            return std::nullopt;
        }
        // Only a double dash marks an option: "--at -5" passes here and is refused by
        // ParseSeconds, with the message about the range.
        if (next.starts_with("--")) {
            o.error = flag + " needs a value before " + next;
            return std::nullopt;
        }
        // Moves the caller's index onto the value, so the loop's own ++i then goes past it. On the
        // error paths the index stays.
        return args[++i];
    };
    // Stopping at the first error keeps a later one from overwriting its message.
    for (std::size_t i = 0; i < args.size() && o.error.empty(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            // The program's own switches are tested next, ahead of the built-in ones below, so one
            // with the same name as a built-in takes its place, except for the help options.
            o.help = true;
        } else if (std::any_of(own.begin(), own.end(),
                               [&](const Switch& s) { return s.name == a; })) {
            // A repeated switch is recorded once; for options with a value, the last one given
            // counts.
            if (!o.Has(a)) o.switches.push_back(a);
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--fast") {
            o.fast = true;
        } else if (a == "--data-dir") {
            if (auto v = value(i, a)) o.dataDir = *v;
        } else if (a == "--scene") {
            if (auto v = value(i, a)) o.scene = *v;
        } else if (a == "--panel") {
            if (auto v = value(i, a)) o.panel = *v;
        } else if (a == "--screenshot") {
            if (auto v = value(i, a)) o.screenshot = *v;
        } else if (a == "--script") {
            if (auto v = value(i, a)) o.script = *v;
        } else if (a == "--at") {
            // An empty v means the helper has already set the error; testing it first keeps *v
            // from being read.
            if (auto v = value(i, a); v && !ParseSeconds(*v, kMaxAt, o.at)) {
                // The cast drops the six decimals that std::to_string would print for a double.
                o.error = "--at needs a number of seconds from 0 to " +
                          std::to_string(static_cast<int>(kMaxAt)) + ", not " + *v;
            }
        } else if (a == "--seed") {
            if (auto v = value(i, a)) {
                std::uint64_t s = 0;
                if (ParseWhole(*v, s))
                    o.seed = s;
                else
                    o.error = "--seed needs " + kSeedRange + ", not " + *v;
            }
        } else if (a == "--size") {
            if (auto v = value(i, a)) {
                // "1280x720" splits at index 4 into "1280" and "720". Splitting at the first x
                // leaves "720x2" as the height of "1280x720x2", which ParseWhole refuses; a
                // missing side is an empty string and fails too.
                const auto x = v->find('x');
                const bool read = x != std::string::npos && ParseWhole(v->substr(0, x), o.width) &&
                                  ParseWhole(v->substr(x + 1), o.height);
                // The limits themselves are allowed. Width and height may already be overwritten
                // when this fails, which is why error must be looked at first.
                if (!read || o.width < 320 || o.height < 200 || o.width > 16384 ||
                    o.height > 16384) {
                    o.error = "--size needs WIDTHxHEIGHT, from 320x200 to 16384x16384, not " + *v;
                }
            }
        } else {
            o.error = "unknown option " + a;
        }
    }
    // Checked after the loop, so --fast may come before --headless.
    if (o.error.empty() && o.fast && !o.headless) o.error = "--fast needs --headless";
    // A --seed on the command line wins, and the variable is then not even read, so a malformed
    // one does no harm. An empty variable counts as unset. With neither, seed stays empty for the
    // caller to fill.
    if (!o.seed && o.error.empty()) {
        std::uint64_t s = 0;
        if (const char* env = std::getenv("ACEHIGH_SEED"); env != nullptr && *env != '\0') {
            if (ParseWhole(env, s))
                o.seed = s;
            else
                o.error = "ACEHIGH_SEED needs " + kSeedRange + ", not " + env;
        }
    }
    return o;
}

std::string Options::Usage(const std::string& program, const std::vector<Switch>& own) {
    std::string ownLines;
    for (const Switch& s : own) {
        std::string line = "  " + s.name;
        // Pads to column 22, where the built-in help texts start. A longer name still gets one
        // space: a line of 24 characters grows to 25. The template argument is needed because
        // size() and 22 differ in type.
        line.resize(std::max<std::size_t>(line.size() + 1, 22), ' ');
        ownLines += line + s.help + "\n";
    }
    // This text is written by hand beside Parse, so an option or limit changed there must be
    // changed here as well. Continuation lines are indented to the same 22 columns as the
    // program's own switches.
    return "Usage: " + program +
           " [options]\n"
           "  --data-dir DIR      keep settings and the log in DIR (default: ACEHIGH_DATA_DIR or\n"
           "                      $XDG_DATA_HOME/acehigh)\n"
           "  --seed N            seed the random source, 0 to 2^64-1 (default: ACEHIGH_SEED or "
           "the clock)\n"
           "  --scene NAME        start in scene NAME\n"
           "  --panel NAME        the menu opens on screen NAME: Main, Advanced, Statistics,\n"
           "                      Settings, Help, Shop, Profile, Achievements, History\n"
           "                      or Replay (the newest hand)\n"
           "  --size WxH          window size in pixels (default 1280x720)\n"
           "  --screenshot PATH   write a PNG of the frame shown at --at seconds, then exit\n"
           "  --at SECONDS        real time of the screenshot, 0 to 86400 (default 1)\n"
           "  --script FILE       replay timed touches and keys from FILE, one a line:\n"
           "                      SECONDS tap X Y | tap-node NODE/PATH | wait-node NODE/PATH | key "
           "NAME |\n"
           "                      drag X1 Y1 X2 Y2 | text TEXT | screenshot PATH | quit\n"
           "                      (canvas units, 1280x720; # comments; wait-node holds the script\n"
           "                      until the node shows and moves the later times on)\n" +
           ownLines +
           "  --headless          run without a window, at the pace of the clock\n"
           "  --fast              with --headless: every frame advances game and real time by\n"
           "                      1/60 s without waiting, so play and --script times run as fast\n"
           "                      as the CPU allows (\"3600 quit\" plays one simulated hour)\n"
           "  --verbose           show every log line on the terminal, not only warnings and "
           "errors\n"
           "  --help              show this text\n";
}

}  // namespace eng
