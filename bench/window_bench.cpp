// The window under SDL's dummy video driver with the software renderer: time
// to the first frame, CPU per gallery and table frame, CPU of the idle loop,
// and the peak resident memory of the process. The dummy driver cannot block
// on events (SDL polls it every millisecond instead), so run the idle figures
// under Xvfb: SDL_VIDEODRIVER=x11 xvfb-run -a window_bench.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/engine.h"
#include "engine/script.h"
#include "engine/sequence.h"
#include "engine/time.h"
#include "os/sdl/sdl_app.h"
#include "os/store.h"
#include "scenes/gallery.h"
#include "scenes/registry.h"
#include "table/game_manager.h"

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
    auto s = [](timeval t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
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

// The least SDL needs for a frame on screen: a window, the software
// renderer, one cleared frame presented. What the game adds to its first
// frame is measured against this, in the same process (so loading the
// shared libraries, about 1 ms by the dynamic loader's count, is left out).
void BM_BareSdlFirstFrame(benchmark::State& state) {
    Offscreen();
    for (auto _ : state) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED,
                                              SDL_WINDOWPOS_UNDEFINED, 1280, 720, SDL_WINDOW_SHOWN);
        SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
        if (renderer != nullptr) {
            SDL_SetRenderDrawColor(renderer, 13, 20, 36, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
            SDL_DestroyRenderer(renderer);
        }
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}
BENCHMARK(BM_BareSdlFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// The game's own start: window, audio, settings file, fonts, the first
// scene of a fresh install and its first frame on screen.
void BM_GameFirstFrame(benchmark::State& state) {
    Offscreen();
    const auto dir =
        std::filesystem::temp_directory_path() / ("acehigh-start-" + std::to_string(getpid()));
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        state.ResumeTiming();
        eng::SdlApp::Config c = GalleryConfig();
        if (state.range(0) == 1) c.storePath = (dir / "settings.db").string();
        auto app = std::make_unique<eng::SdlApp>(c);
        if (!app->ok()) {
            state.SkipWithError(app->error().c_str());
            break;
        }
        RegisterScenes(app->engine());
        app->engine().LoadScene(FirstScene());
        app->Frame(1.f / 60, true);
        benchmark::DoNotOptimize(app->framesDrawn());
        state.PauseTiming();  // shutting down is not part of the start
        app.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
    // Measured before the splash's room waited for the splash and one-colour pictures became fills.
    state.SetLabel(state.range(0) == 1 ? "settings file, before: 27.5 ms"
                                       : "settings in memory, before: 23.4 ms");
}
BENCHMARK(BM_GameFirstFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);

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
    // Measured before opaque pictures were copied and the big ones drawn at their size.
    const int page = static_cast<int>(state.range(0));
    state.SetLabel(page == 0    ? "before: 5.69 ms"
                   : page == 12 ? "before: 4.58 ms"
                                : "before: 2.80 ms");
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

// What the real loop used while it ran: CPU and engine frames, per wall second.
struct IdleShare {
    double cpu = 0;
    double wall = 1;
    long frames = 0;
    long redraws = 0;
    void Report(benchmark::State& state) const {
        state.counters["cpu_share_percent"] = cpu / wall * 100;
        state.counters["frames_per_s"] = static_cast<double>(frames) / wall;
        state.counters["redraws_per_s"] = static_cast<double>(redraws) / wall;
    }
};

IdleShare RunMeasured(eng::SdlApp& app) {
    IdleShare s;
    const double before = CpuSeconds();
    const long framesBefore = eng::Time::frameCount();
    const long drawnBefore = app.framesDrawn();
    const auto start = std::chrono::steady_clock::now();
    app.Run();
    s.redraws = app.framesDrawn() - drawnBefore;
    s.cpu = CpuSeconds() - before;
    s.frames = eng::Time::frameCount() - framesBefore;
    s.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return s;
}

// The real loop on the idle gallery until its script quits at 1.5 s; reports
// the share of one core it used meanwhile.
void BM_IdleLoop(benchmark::State& state) {
    Offscreen();
    IdleShare idle;
    for (auto _ : state) {
        eng::SdlApp::Config c = GalleryConfig();
        c.script = eng::Script::Parse("1.5 quit\n");
        eng::SdlApp app(c);
        if (!app.ok()) {
            state.SkipWithError(app.error().c_str());
            break;
        }
        RegisterGalleryScene(app.engine());
        app.engine().LoadScene("gallery");
        app.Frame(1.f / 60, true);
        app.Frame(1.f / 60, false);
        idle = RunMeasured(app);
    }
    idle.Report(state);
}
BENCHMARK(BM_IdleLoop)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Ends the real loop after some real seconds, and can hold a polled
// condition wait open meanwhile: that is how the table waited for the human
// before its wait declared that only input wakes it.
class IdleProbe : public eng::Component {
public:
    double seconds = 2;
    bool polledWait = false;
    void Start() override {
        StartSequence(QuitLater());
        if (polledWait) StartSequence(Polled());
    }

private:
    eng::Sequence QuitLater() {
        co_await eng::WaitRealtime(seconds);
        eng::Application::Quit();
    }
    eng::Sequence Polled() {
        co_await eng::WaitUntil([] {
            return GameManager::instance == nullptr || GameManager::instance->awaitedSeat() != 0;
        });
    }
};

// The gameplay scene with its tutorial done, played on fast game time until
// the human's controls are up, then given half a second to settle.
bool OpenTableAtHumanTurn(eng::SdlApp& app) {
    app.engine().store()->SetInt("TutorialCompleted", 1);
    RegisterScenes(app.engine());
    app.engine().LoadScene("Gameplay");
    auto humanTurn = [] {
        return GameManager::instance != nullptr && GameManager::instance->awaitedSeat() == 0;
    };
    for (int i = 0; i < 4000 && !humanTurn(); ++i) app.Frame(0.25f, false);
    for (int i = 0; i < 30; ++i) app.Frame(1.f / 60, false);
    return humanTurn();
}

// One redrawn 1280x720 frame of the table at the human's turn: cloth,
// background, seats, cards, chips, controls.
void BM_GameplayFrame(benchmark::State& state) {
    Offscreen();
    eng::SdlApp app(GalleryConfig());
    if (!app.ok() || !OpenTableAtHumanTurn(app)) {
        state.SkipWithError("no table at the human's turn");
        return;
    }
    for (auto _ : state) app.Frame(1.f / 60, true);
    // Measured before opaque pictures were copied and the big ones drawn at their size.
    state.SetLabel("before: 5.15 ms");
}
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMillisecond);

// The table at the human's turn, nothing touched, for 2 s of the real loop:
// the share of one core it used. Arg 1 adds the polled wait of the old turn.
void BM_TableIdleAtHumanTurn(benchmark::State& state) {
    Offscreen();
    IdleShare idle;
    for (auto _ : state) {
        eng::SdlApp app(GalleryConfig());
        if (!app.ok()) {
            state.SkipWithError(app.error().c_str());
            break;
        }
        if (!OpenTableAtHumanTurn(app)) {
            state.SkipWithError("the human's turn never came");
            break;
        }
        auto* probe = app.engine().sceneRoot().CreateChild("IdleProbe")->AddComponent<IdleProbe>();
        probe->polledWait = state.range(0) == 1;
        app.Frame(1.f / 60, false);
        idle = RunMeasured(app);
        if (GameManager::instance != nullptr && GameManager::instance->awaitedSeat() != 0) {
            state.SkipWithError("the table moved on without the human");
            break;
        }
    }
    idle.Report(state);
    state.SetLabel(state.range(0) == 1 ? "polled wait (before)" : "wait woken by events (now)");
}
BENCHMARK(BM_TableIdleAtHumanTurn)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
