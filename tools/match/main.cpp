// acehigh_match: plays two opponents against each other at the real table,
// headless, on duplicate deals, and prints bb/100 with its 95 % interval, the
// style figures and the decision times of each side.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "match/match_runner.h"
#include "match/opponents.h"

namespace {

// Goes to standard output for every caller; main picks the exit code: 0 after --help, 2 after an
// unknown argument or an option whose value is missing.
void Usage() {
    std::cout << "acehigh_match [--a NAME] [--b NAME] [--seats N] [--depth BB] [--hands N]\n"
                 "              [--seed N] [--carry] [--pot-limit] [--quiet] [--list]\n"
                 "              [--require-win] [--full-matches N] [--classes]\n"
                 "Seat 0 plays A, every other seat B. --carry keeps the stacks from hand to\n"
                 "hand (default: every stack is reset to the depth at each hand).\n"
                 "--classes prints every class of hand after the flop and its actions.\n"
                 "--require-win exits with 1 unless A's interval lies above zero.\n"
                 "--full-matches N plays N whole default games, A at seat 0 against five B.\n";
}

// File-wide because Print reads it while main's option loop sets it. The --full-matches path
// returns before Print, so the flag changes nothing there.
bool gClasses = false;

// seats only picks the label. With more than two seats B's figure is the average for one of its
// seats, not the sum over them, hence "each of n".
void Print(const SideResult& s, int seats, bool a) {
    std::printf("%-12s %s %+8.1f bb/100 +- %.1f\n", s.name.c_str(),
                a ? "(seat 0)  " : (seats > 2 ? "(each of n)" : "(seat 1)  "), s.bbPer100, s.ci95);
    std::printf("             %s\n", StyleLine(s.style).c_str());
    std::printf("             %s\n", HandClassLine(s.style).c_str());
    if (gClasses) std::printf("%s", HandClassTable(s.style).c_str());
    std::printf("             decisions %ld: mean %.1f us, p99 %.1f us, max %.1f us\n", s.decisions,
                s.meanMicros, s.p99Micros, s.maxMicros);
}

}  // namespace

int main(int argc, char** argv) {
    MatchSetup setup;
    bool quiet = false;
    bool requireWin = false;
    int fullMatches = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the option's value by moving the loop's own i forward, so the loop does not read
        // the value as an option. A missing value ends the program here with 2.
        const auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                Usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--a") {
            setup.a = next();
        } else if (arg == "--b") {
            setup.b = next();
        } else if (arg == "--seats") {
            setup.seats = std::stoi(next());
        } else if (arg == "--depth") {
            setup.depth = std::stoi(next());
        } else if (arg == "--hands") {
            setup.hands = std::stol(next());
        } else if (arg == "--seed") {
            setup.seed = std::stoull(next());
        } else if (arg == "--carry") {
            setup.carry = true;
        } else if (arg == "--pot-limit") {
            setup.potLimit = true;
        } else if (arg == "--classes") {
            gClasses = true;
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--require-win") {
            requireWin = true;
        } else if (arg == "--full-matches") {
            fullMatches = std::stoi(next());
        } else if (arg == "--list") {
            for (const StrategyInfo& s : Strategies())
                std::printf("%-12s %s%s\n", s.name.c_str(), s.probe ? "[probe] " : "",
                            s.what.c_str());
            return 0;
        } else {
            Usage();
            return arg == "--help" ? 0 : 2;
        }
    }
    // The strategies built here only test the names and are dropped at once. RunMatch answers an
    // unknown name with an empty result, which would otherwise be printed as if it had been
    // played.
    if (!MakeStrategy(setup.a) || !MakeStrategy(setup.b)) {
        std::fprintf(stderr, "unknown opponent; --list names them\n");
        return 2;
    }
    // This mode takes only the two names and the seed from the setup; seats, depth, --carry and
    // --pot-limit have no effect, and neither does --require-win.
    if (fullMatches > 0) {
        const FullMatches f = RunFullMatches(setup.a, setup.b, fullMatches, setup.seed);
        std::printf("%s at seat 0 against five %s, default game: %d matches, %ld hands\n",
                    setup.a.c_str(), setup.b.c_str(), f.matches, f.hands);
        std::printf(
            "won %d, lost %d, unfinished %d; seat 0 ends with %.0f chips on average (starts with "
            "10000)\n",
            f.won, f.lost, f.unfinished, f.meanChips);
        for (const std::string& b : f.broken) std::printf("broken: %s\n", b.c_str());
        // A broken table rule is what fails this mode; losing the matches still exits with 0.
        return f.broken.empty() ? 0 : 1;
    }
    // The count goes to standard error and rewrites one line, so piped results stay free of it.
    const MatchResult r = RunMatch(setup, [&](long done) {
        if (!quiet) std::fprintf(stderr, "\r%ld / %ld hands", done, setup.hands);
    });
    if (!quiet) std::fprintf(stderr, "\n");
    std::printf("%s vs %s: %d seats, %d bb deep%s%s, %ld hands, seed %llu, %d table matches\n",
                setup.a.c_str(), setup.b.c_str(), setup.seats, setup.depth,
                setup.carry ? ", stacks carried" : "", setup.potLimit ? ", pot limit" : "", r.hands,
                static_cast<unsigned long long>(setup.seed), r.matches);
    Print(r.a, setup.seats, true);
    Print(r.b, setup.seats, false);
    std::printf("by position from the button (bb/100):");
    // The first value belongs to the button, the next to the dealt seat after it, and so on round
    // the table.
    for (double v : r.seatBbPer100) std::printf(" %+.1f", v);
    std::printf("\n");
    // Tests the lower end of A's interval: 5.0 +- 4.0 leaves 1.0 and passes, 5.0 +- 6.0 fails. The
    // negated form also fails a NaN, which a run of zero hands gives.
    if (requireWin && !(r.a.bbPer100 - r.a.ci95 > 0)) return 1;
    return 0;
}
