/*
 * Turns the command line into an Options value in one left-to-right pass, and holds the matching
 * help text. Problems are not thrown: the first one is put in error, which ends the pass, and the
 * caller gets the partly filled result. The check that involves two flags and the seed's fallback
 * to the environment come after the pass, so the order of the flags does not matter to them.
 */
#include "platform/options.h"

#include <cstdlib>

namespace eng {
namespace {

// Succeeds only when strtoull used up the whole text: "12" gives 12, while "12x" stops at the x
// and fails. Empty text is refused first, because strtoull would stop at its terminator at once
// and look like a success with 0. out may be written on failure too, so callers use it only on
// true.
bool ParseU64(const std::string& s, std::uint64_t& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtoull(s.c_str(), &end, 10);
    return end != nullptr && *end == '\0';
}

}  // namespace

Options Options::Parse(int argc, char** argv) {
    Options o;
    std::vector<std::string> args(argv + 1, argv + argc);
    // Takes the argument after the flag and moves the loop's own index onto it, so the loop does
    // not read it as an option next. When the flag is the last argument, error is set and the
    // caller's field keeps its default.
    auto value = [&](std::size_t& i, const std::string& flag) -> std::optional<std::string> {
        if (i + 1 >= args.size()) {
            o.error = flag + " needs a value";
            return std::nullopt;
        }
        return args[++i];
    };
    for (std::size_t i = 0; i < args.size() && o.error.empty(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--custom-game") {
            o.customGame = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fast") {
            o.fast = true;
        } else if (a == "--data-dir") {
            if (auto v = value(i, a)) o.dataDir = *v;
        } else if (a == "--scene") {
            if (auto v = value(i, a)) o.scene = *v;
        } else if (a == "--screenshot") {
            if (auto v = value(i, a)) o.screenshot = *v;
        } else if (a == "--script") {
            if (auto v = value(i, a)) o.script = *v;
        } else if (a == "--at") {
            if (auto v = value(i, a)) {
                char* end = nullptr;
                o.at = std::strtod(v->c_str(), &end);
                if (end == nullptr || *end != '\0' || o.at < 0) o.error = "--at needs a number of seconds";
            }
        } else if (a == "--seed") {
            if (auto v = value(i, a)) {
                std::uint64_t s = 0;
                if (ParseU64(*v, s)) o.seed = s;
                else o.error = "--seed needs a whole number";
            }
        } else if (a == "--size") {
            if (auto v = value(i, a)) {
                // "1280x720" splits at the x into 1280 and 720. Without an x both sides become 0,
                // and atoi gives 0 for text that does not start with a number, so the minimum-size
                // check below catches malformed input as well.
                const auto x = v->find('x');
                o.width = x == std::string::npos ? 0 : std::atoi(v->substr(0, x).c_str());
                o.height = x == std::string::npos ? 0 : std::atoi(v->substr(x + 1).c_str());
                if (o.width < 320 || o.height < 200) o.error = "--size needs WIDTHxHEIGHT, at least 320x200";
            }
        } else {
            o.error = "unknown option " + a;
        }
    }
    if (o.error.empty() && o.fast && !o.headless) o.error = "--fast needs --headless";
    // The variable counts only when no --seed was stored. Text in it that is not a number is
    // ignored without setting error, and seed stays empty.
    if (!o.seed) {
        std::uint64_t s = 0;
        if (const char* env = std::getenv("ACEHIGH_SEED"); env != nullptr && ParseU64(env, s)) o.seed = s;
    }
    return o;
}

std::string Options::Usage(const std::string& program) {
    return "Usage: " + program + " [options]\n"
           "  --data-dir DIR      keep settings and the log in DIR (default: ACEHIGH_DATA_DIR or\n"
           "                      $XDG_DATA_HOME/acehigh)\n"
           "  --seed N            seed the random source (default: ACEHIGH_SEED or the clock)\n"
           "  --scene NAME        start in scene NAME\n"
           "  --size WxH          window size in pixels (default 1280x720)\n"
           "  --screenshot PATH   write a PNG of the frame shown at --at seconds, then exit\n"
           "  --at SECONDS        real time of the screenshot (default 1)\n"
           "  --script FILE       replay timed touches and keys from FILE, one a line:\n"
           "                      SECONDS tap X Y | tap-node NODE/PATH | key NAME | drag X1 Y1 X2 Y2 |\n"
           "                      text TEXT | screenshot PATH | quit   (canvas units, 1280x720; # comments)\n"
           "  --autoplay          a bot plays the human's seat, match after match\n"
           "  --custom-game       a table started directly (--scene Gameplay) uses the stored\n"
           "                      set-up values instead of the quick-play defaults\n"
           "  --headless          run without a window, at the pace of the clock\n"
           "  --fast              with --headless: every frame advances game and real time by\n"
           "                      1/60 s without waiting, so play and --script times run as fast\n"
           "                      as the CPU allows (\"3600 quit\" plays one simulated hour)\n"
           "  --help              show this text\n";
}

}  // namespace eng
