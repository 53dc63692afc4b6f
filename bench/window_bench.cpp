// The window under SDL's dummy video driver with the software renderer: time
// to the first frame, CPU per gallery frame, CPU of an idle second, and the
// peak resident memory of the process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/resource.h>
#include <unistd.h>

#include "platform/engine.h"
#include "platform/sdl/sdl_app.h"
#include "scenes/gallery.h"

namespace {

void Offscreen() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

eng::SdlApp::Config GalleryConfig() {
    eng::SdlApp::Config c;
    c.assetDir = ACEHIGH_BENCH_ASSET_DIR;
    return c;
}

double PeakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](timeval t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

void OpenGallery(eng::SdlApp& app, int page) {
    RegisterGalleryScene(app.engine());
    app.engine().LoadScene("gallery");
    app.Frame(1.f / 60, true);
    for (int i = 0; i < page; ++i) {
        app.engine().input().QueueKey(eng::Key::Right);
        app.Frame(1.f / 60, false);
    }
    app.Frame(1.f / 60, true);
}

// From nothing to the gallery's first frame on screen: SDL, window, renderer,
// fonts, the deck sheet and every label.
void BM_TimeToFirstFrame(benchmark::State& state) {
    Offscreen();
    for (auto _ : state) {
        eng::SdlApp app(GalleryConfig());
        if (!app.ok()) {
            state.SkipWithError(app.error().c_str());
            return;
        }
        RegisterGalleryScene(app.engine());
        app.engine().LoadScene("gallery");
        app.Frame(1.f / 60, true);
        benchmark::DoNotOptimize(app.framesDrawn());
    }
    state.counters["peak_rss_MB"] = PeakRssMb();
}
BENCHMARK(BM_TimeToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// One redrawn 1280x720 frame of a gallery page: 0 a deck of 52 faces, 12 the
// interface pieces (54 pictures and labels), 17 the sounds page (buttons).
void BM_GalleryFrame(benchmark::State& state) {
    Offscreen();
    eng::SdlApp app(GalleryConfig());
    if (!app.ok()) {
        state.SkipWithError(app.error().c_str());
        return;
    }
    OpenGallery(app, static_cast<int>(state.range(0)));
    for (auto _ : state) app.Frame(1.f / 60, true);
    state.counters["peak_rss_MB"] = PeakRssMb();
}
BENCHMARK(BM_GalleryFrame)->Arg(0)->Arg(12)->Arg(17)->Unit(benchmark::kMillisecond);

// A frame in which nothing changed: the loop steps the engine, collects the
// draw list and skips the redraw.
void BM_UnchangedFrame(benchmark::State& state) {
    Offscreen();
    eng::SdlApp app(GalleryConfig());
    if (!app.ok()) {
        state.SkipWithError(app.error().c_str());
        return;
    }
    OpenGallery(app, 0);
    for (auto _ : state) app.Frame(1.f / 60, false);
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

// The real loop on the idle gallery until its script quits at 1.5 s; reports
// the share of one core it used meanwhile.
void BM_IdleLoop(benchmark::State& state) {
    Offscreen();
    const auto script = std::filesystem::temp_directory_path() / ("acehigh-idle-" + std::to_string(getpid()) + ".txt");
    std::ofstream(script) << "1.5 quit\n";
    double cpu = 0;
    double wall = 1;
    for (auto _ : state) {
        eng::SdlApp::Config c = GalleryConfig();
        c.script = script.string();
        eng::SdlApp app(c);
        if (!app.ok()) {
            state.SkipWithError(app.error().c_str());
            break;
        }
        RegisterGalleryScene(app.engine());
        app.engine().LoadScene("gallery");
        app.Frame(1.f / 60, true);
        app.Frame(1.f / 60, false);
        const double before = CpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        app.Run();
        cpu = CpuSeconds() - before;
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::filesystem::remove(script);
    state.counters["cpu_share_percent"] = cpu / wall * 100;
}
BENCHMARK(BM_IdleLoop)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
