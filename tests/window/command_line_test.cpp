/*
 * The tests here run the built game as a child process and judge it from outside, by its exit
 * code, its output and the files it leaves. RunGame builds the command line, gives the run a data
 * folder and a log named after its tag, waits for the end and hands back code and text. Tests that
 * need another shell or program path either spawn it themselves or pass the path in. Scripts with
 * a quit line end those runs that would otherwise go on.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "game_process.h"
#include "png.h"

namespace {

using namespace wintest;

// Entries have the form NAME=value and are handed to the child, so the windowed mode runs without
// a display or a sound card.
const std::vector<std::string> kDummyVideo = {"SDL_VIDEODRIVER=dummy", "SDL_RENDER_DRIVER=software",
                                              "SDL_AUDIODRIVER=dummy"};

// A negative rc of -2 marks a child that could not be started, which no check here accepts.
struct GameRun {
    int rc;
    std::string output;  // stdout and stderr
};

// Tags must differ between runs in one folder: tag "edge" gives out-edge.txt and data-edge, and a
// repeated tag would mix one run's files with another's.
GameRun RunGame(const fs::path& dir, const std::string& tag, const std::vector<std::string>& args,
                const std::vector<std::string>& env = kDummyVideo,
                const std::string& exe = ACEHIGH_EXE) {
    const fs::path log = dir / ("out-" + tag + ".txt");
    std::vector<std::string> argv = {exe, "--data-dir", (dir / ("data-" + tag)).string()};
    // The caller's arguments follow the default --data-dir, so a case can name that option again,
    // as the one with an empty value does.
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = Spawn(argv, env, log.string());
    if (pid <= 0) return {-2, "could not start " + exe};
    // The log is read after the wait, when the child has finished writing to it.
    const int rc = WaitFor(pid, 30);
    return {rc, ReadFile(log)};
}

// Counts line ends, so a last line without one adds nothing: "a\nb" gives 1. A check for one line
// therefore also asks that the message ends with a newline.
std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Every value that cannot be run stops the game at once with exit code 2 and
// one line, with or without a window; before, the window ran for ever.
TEST(CommandLineTest, BadValuesExitWithCodeTwoAndOneLineInTheWindowAsHeadless) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const fs::path script = dir.path / "script.txt";
    std::ofstream(script) << "0.5 tap 10 10\nsoon quit\n";
    const fs::path nanScript = dir.path / "nan.txt";
    std::ofstream(nanScript) << "nan quit\n";
    const fs::path farScript = dir.path / "far.txt";  // never reached, even with --fast
    std::ofstream(farScript) << "1e300 quit\n";
    // Screenshot paths the game must not replace; the link's target stays as it is.
    const fs::path fifo = dir.path / "fifo.png";
    // Opening a FIFO for writing can block until a reader comes, so the game has to notice the
    // file's kind first; otherwise the run would last until the wait gives up.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const fs::path target = dir.path / "target.png";
    std::ofstream(target) << "not the game's";
    const fs::path link = dir.path / "link.png";
    fs::create_symlink(target, link);
    struct Case {
        std::vector<std::string> args;
        std::string message;
        // Added after the dummy drivers; used for a seed that comes from the environment and not
        // from an option.
        std::vector<std::string> env = {};
    };
    const std::string atLimit = "--at needs a number of seconds from 0 to 86400, not ";
    // The upper end is 2^64 - 1, the largest unsigned 64-bit value. The case ending in 616 is one
    // more and must be refused, not wrapped round to 0.
    const std::string seedRange = "needs a whole number from 0 to 18446744073709551615, not ";
    const std::vector<Case> cases = {
        {{"--at", "nan"}, atLimit + "nan"},
        {{"--at", "inf"}, atLimit + "inf"},
        {{"--at", "1e400"}, atLimit + "1e400"},
        {{"--at", "-1"}, atLimit + "-1"},
        {{"--at", "90000"}, atLimit + "90000"},
        {{"--at", "2s"}, atLimit + "2s"},
        {{"--seed", "-1"}, "--seed " + seedRange + "-1"},
        {{"--seed", "18446744073709551616"}, "--seed " + seedRange + "18446744073709551616"},
        {{"--seed", " 7"}, "--seed " + seedRange + " 7"},
        {{}, "ACEHIGH_SEED " + seedRange + "-5", {"ACEHIGH_SEED=-5"}},
        {{"--script", script.string()},
         "--script " + script.string() + ": line 2: a line starts with its time"},
        {{"--script", nanScript.string()},
         "--script " + nanScript.string() + ": line 1: a line starts with its time"},
        {{"--script", dir.path.string()},
         "cannot read " + dir.path.string() + ": is a folder, not a file"},
        {{"--script", (dir.path / "none.txt").string()}, "none.txt: no such file"},
        {{"--size", "99999999999x720"}, "--size needs WIDTHxHEIGHT"},
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"--data-dir", ""}, "--data-dir needs a value, not an empty one"},
        {{"--scene", "--data-dir", "x"}, "--scene needs a value before --data-dir"},
        {{"--script", farScript.string()},
         "--script " + farScript.string() + ": line 1: a time is at most 3600000 seconds"},
        {{"--screenshot", fifo.string()},
         "--screenshot " + fifo.string() + ": is a FIFO, not a regular file"},
        {{"--screenshot", link.string()},
         "--screenshot " + link.string() + ": is a symbolic link, not a regular file"},
        {{"--screenshot", dir.path.string()},
         "--screenshot " + dir.path.string() + ": is a folder, not a regular file"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Both modes must refuse the value alike, so each case runs twice. The counter gives each
        // run its own tag: the first case uses 0 and 1, the second 2 and 3.
        for (const bool headless : {true, false}) {
            std::vector<std::string> args = c.args;
            if (headless) args.push_back("--headless");
            std::vector<std::string> env = kDummyVideo;
            env.insert(env.end(), c.env.begin(), c.env.end());
            const GameRun r = RunGame(dir.path, std::to_string(n++), args, env);
            const std::string what = c.message + (headless ? " (headless)" : " (window)");
            EXPECT_EQ(r.rc, 2) << what << ":\n" << r.output;
            // Searching backwards from position 0 can match at the start alone, so this is a
            // prefix test.
            EXPECT_EQ(r.output.rfind("acehigh: ", 0), 0u) << what << ":\n" << r.output;
            EXPECT_NE(r.output.find(c.message), std::string::npos) << what << ":\n" << r.output;
            EXPECT_EQ(Lines(r.output), 1u) << what << ":\n" << r.output;
        }
    }

    // Writing through the link would have changed the target, and replacing the link by a new file
    // would have removed it; the two checks cover both.
    EXPECT_EQ(ReadFile(target), "not the game's");
    EXPECT_TRUE(fs::is_symlink(link));

    // The edges of the ranges are accepted; --help lists --verbose.
    const fs::path quit = dir.path / "quit.txt";
    std::ofstream(quit) << "0 quit\n";
    // The script quits at time 0, so the run ends at once although --at holds the largest time
    // allowed. What is tested is that the options are accepted.
    const GameRun edge =
        RunGame(dir.path, "edge",
                {"--headless", "--scene", "gallery", "--seed", "18446744073709551615", "--at",
                 "86400", "--script", quit.string()});
    EXPECT_EQ(edge.rc, 0) << edge.output;
    const GameRun help = RunGame(dir.path, "help", {"--help"});
    EXPECT_EQ(help.rc, 0);
    EXPECT_NE(help.output.find("--verbose"), std::string::npos) << help.output;
}

// A screenshot is "written" only once the whole file is on disk. Writes over
// the file-size limit fail as on a full disk (EFBIG instead of ENOSPC).
TEST(CommandLineTest, AScreenshotThatCannotBeWrittenWholeIsAFailureAndLeavesNoFile) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const fs::path png = dir.path / "shot.png";
    const std::vector<std::string> shot = {"--scene",      "gallery",    "--size", "320x200",
                                           "--screenshot", png.string(), "--at",   "0"};

    // This run without a limit proves that the arguments work and give a readable picture, so the
    // failure below comes from the limit. Its file is removed so that the search for leftovers
    // starts clean.
    const GameRun ok = RunGame(dir.path, "ok", shot);
    EXPECT_EQ(ok.rc, 0) << ok.output;
    EXPECT_TRUE(ReadPng(png.string()).ok());
    fs::remove(png);

    // sh: SIGXFSZ ignored, files capped at 8 blocks of 512 bytes.
    std::vector<std::string> capped = {
        "/bin/sh",   "-c",         "trap '' XFSZ; ulimit -f 8; exec \"$@\"", "sh",
        ACEHIGH_EXE, "--data-dir", (dir.path / "data-capped").string()};
    // The word "sh" after the shell's command becomes $0, and the game with its options becomes
    // "$@". Because of exec the game keeps the shell's process id, so the wait below gets the
    // game's own exit code. The cap is 8 * 512 = 4096 bytes a file, and it holds for the log too.
    capped.insert(capped.end(), shot.begin(), shot.end());
    const fs::path log = dir.path / "out-capped.txt";
    const pid_t pid = Spawn(capped, kDummyVideo, log.string());
    ASSERT_GT(pid, 0);
    const int rc = WaitFor(pid, 30);
    const std::string out = ReadFile(log);
    EXPECT_EQ(rc, 1) << out;
    EXPECT_NE(out.find("Cannot write screenshot " + png.string() + ": File too large"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("Screenshot written"), std::string::npos) << out;
    // Comparing the start of the name also finds a partial file with a suffix, such as
    // shot.png.tmp, and not just shot.png.
    for (const auto& entry : fs::directory_iterator(dir.path)) {
        EXPECT_EQ(entry.path().filename().string().rfind("shot.png", 0), std::string::npos)
            << entry.path() << " left behind";
    }

    // A missing parent folder must end in the same exit code and message as a failed write, not in
    // a folder being created.
    const GameRun noFolder =
        RunGame(dir.path, "nofolder",
                {"--scene", "gallery", "--size", "320x200", "--screenshot",
                 (dir.path / "no" / "such" / "shot.png").string(), "--at", "0"});
    EXPECT_EQ(noFolder.rc, 1) << noFolder.output;
    EXPECT_NE(noFolder.output.find("Cannot write screenshot"), std::string::npos)
        << noFolder.output;
}

// Without its asset folder the game says so in one line naming where it looked.
TEST(CommandLineTest, NoAssetFolderIsOneLineNamingTheFoldersSearched) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const fs::path exe = dir.path / "bin" / "acehigh";
    fs::create_directories(exe.parent_path());
    std::error_code ec;
    // The program needs a path of its own, with no assets folder beside it, since the message must
    // name bin/assets. A hard link does this cheaply; where one cannot be made, for instance
    // across file systems, the file is copied.
    fs::create_hard_link(ACEHIGH_EXE, exe, ec);
    if (ec) fs::copy_file(ACEHIGH_EXE, exe);
    const fs::path quit = dir.path / "quit.txt";
    std::ofstream(quit) << "0 quit\n";
    std::vector<std::string> env = kDummyVideo;
    // This second place to look does not exist either, so the message must list both, in this
    // order.
    env.push_back("ACEHIGH_ASSET_DIR=" + (dir.path / "elsewhere").string());
    for (const char* mode : {"--headless", "--verbose"}) {
        // Adding 2 skips the dashes, so the tags are "headless" and "verbose".
        const GameRun r =
            RunGame(dir.path, mode + 2, {mode, "--scene", "gallery", "--script", quit.string()},
                    env, exe.string());
        EXPECT_EQ(r.rc, 0) << r.output;
        const std::string line = "No readable assets folder (looked in " +
                                 (dir.path / "bin" / "assets").string() + ", " +
                                 (dir.path / "elsewhere").string() + ")";
        EXPECT_NE(r.output.find(line), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("Missing picture"), std::string::npos) << r.output;
        // With --verbose other lines may be printed as well, so the count is checked for the
        // headless run alone.
        if (std::string(mode) == "--headless") {
            EXPECT_EQ(Lines(r.output), 1u) << r.output;
        }
    }
}

// A start-up logs what it loaded of the language pack; the line for each of
// its texts reaches the file and the terminal only with --verbose, so a
// start-up adds a few lines to the log, not thousands.
TEST(CommandLineTest, TheLanguagePacksTextsAreLoggedOnlyWhenVerbose) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const fs::path quit = dir.path / "quit.txt";
    // The quit comes at 8 seconds to leave the Startup scene time to load the pack.
    std::ofstream(quit) << "8 quit\n";
    for (const bool verbose : {false, true}) {
        const std::string tag = verbose ? "verbose" : "quiet";
        std::vector<std::string> args = {"--headless", "--scene", "Startup", "--script",
                                         quit.string()};
        if (verbose) args.push_back("--verbose");
        const GameRun r = RunGame(dir.path, tag, args);
        EXPECT_EQ(r.rc, 0) << r.output.substr(0, 2000);
        // The path repeats the data folder that RunGame makes from the tag.
        const std::string file = ReadFile(dir.path / ("data-" + tag) / "acehigh.log");
        EXPECT_NE(file.find("Number of languages = 8"), std::string::npos);
        if (verbose) {
            EXPECT_GT(Lines(file), 2000u) << "every ID and text of the pack is in the file";
        } else {
            EXPECT_LT(Lines(file), 200u) << file.substr(0, 2000);
        }
        // Comparing with the flag checks both directions at once: the text must be there when
        // verbose and absent when not.
        EXPECT_EQ(file.find("Translated string: ") != std::string::npos, verbose);
        EXPECT_EQ(r.output.find("Translated string: ") != std::string::npos, verbose)
            << r.output.substr(0, 2000);
    }
}

}  // namespace
