// Renders every sound effect and music track of the game into an asset
// folder: sounds/<name>.wav, music/<index>.ogg and music/tracks.txt.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "encode.h"
#include "sfx.h"
#include "tracks.h"

namespace fs = std::filesystem;

// Runs one worker for all the sound effects and one per track, waits for them, then writes the
// title list. A failed file does not stop the others; it turns the exit code into 1, while wrong
// usage gives 2.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <asset folder>\n", argv[0]);
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    const fs::path root = argv[1];
    std::error_code ec;
    fs::create_directories(root / "sounds", ec);
    fs::create_directories(root / "music", ec);
    if (ec) {
        std::fprintf(stderr, "synth: cannot create folders under %s: %s\n", root.string().c_str(),
                     ec.message().c_str());
        return 1;
    }

    // Shared by all workers, which only clear it, so the order in which they finish does not
    // matter.
    std::atomic<bool> ok{true};
    std::vector<std::thread> workers;
    workers.emplace_back([&] {
        for (const synth::SoundEffect& s : synth::renderSoundEffects()) {
            if (!synth::writeWav((root / "sounds" / (s.name + ".wav")).string(), s.samples))
                ok = false;
        }
    });
    // Each track seeds its own generator, so threads do not change the output.
    for (int i = 0; i < synth::trackCount(); ++i) {
        // i is captured by value because the loop goes on changing it. The other captures are
        // references into main, which stay valid because the threads are joined below.
        workers.emplace_back([&, i] {
            const synth::Stereo audio = synth::renderTrack(i);
            const std::string path = (root / "music" / (std::to_string(i) + ".ogg")).string();
            // Adding i gives each track a distinct Ogg stream serial.
            if (!synth::writeOgg(path, audio, synth::trackTitle(i), 0.35f, 0x41480 + i)) ok = false;
        });
    }
    for (std::thread& t : workers) t.join();

    std::ofstream titles(root / "music" / "tracks.txt");
    for (int i = 0; i < synth::trackCount(); ++i)
        titles << i << ' ' << synth::trackTitle(i) << '\n';
    // Catches a failed open as well as a failed write.
    if (!titles) {
        std::fprintf(stderr, "synth: cannot write tracks.txt\n");
        ok = false;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("synth: audio rendered in %.1f s\n", seconds);
    return ok ? 0 : 1;
}
