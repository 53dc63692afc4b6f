#include "os/sdl/sdl_app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/script.h"
#include "engine/time.h"
#include "os/device.h"
#include "os/files.h"
#include "os/log.h"
#include "os/sdl/canvas_fit.h"
#include "os/sdl/sdl_audio.h"
#include "os/sdl/sdl_draw.h"
#include "os/sdl/sdl_resources.h"
#include "os/sdl/text_cache.h"
#include "os/store.h"

namespace eng {
namespace {

constexpr double kMaxFrame = 0.1;          // longest real time one frame may advance
constexpr double kFramePeriod = 1.0 / 60;  // pacing when vsync does not block
constexpr double kIdleWait = 0.25;         // an idle window still steps this often
constexpr int kQuietFramesBeforeIdle = 2;

std::optional<Key> MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_f:
            return Key::F;
        case SDLK_c:
            return Key::C;
        case SDLK_r:
            return Key::R;
        case SDLK_h:
            return Key::H;
        case SDLK_p:
            return Key::P;
        default:
            return std::nullopt;
    }
}

bool IsLetterShortcut(Key k) {
    return k == Key::F || k == Key::C || k == Key::R || k == Key::H || k == Key::P ||
           k == Key::Space;
}

// SDL_image writes PNGs to a stream; this one appends to a byte vector.
std::vector<std::uint8_t>& BytesOf(SDL_RWops* rw) {
    return *static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1);
}
Sint64 SDLCALL VectorSize(SDL_RWops* rw) {
    return static_cast<Sint64>(BytesOf(rw).size());
}
Sint64 SDLCALL VectorSeek(SDL_RWops* rw, Sint64, int) {
    return VectorSize(rw);
}
size_t SDLCALL VectorRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
size_t SDLCALL VectorWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    BytesOf(rw).insert(BytesOf(rw).end(), p, p + size * count);
    return count;
}
int SDLCALL VectorClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

bool EncodePng(SDL_Surface* surface, std::vector<std::uint8_t>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) return false;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = VectorSize;
    rw->seek = VectorSeek;
    rw->read = VectorRead;
    rw->write = VectorWrite;
    rw->close = VectorClose;
    return IMG_SavePNG_RW(surface, rw, 1) == 0 && !out.empty();
}

}  // namespace

struct SdlApp::Impl {
    Config config;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool sdlUp = false;
    bool ttfUp = false;
    bool imgUp = false;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<TextCache> text;
    std::unique_ptr<Drawer> drawer;
    std::unique_ptr<ScriptPlayer> script;
    CanvasFit fit{};
    Uint64 start = 0;
    Uint64 last = 0;
    long drawn = 0;
    std::uint64_t lastHash = 0;
    int quietFrames = 0;
    bool background = false;
    bool paused = false;
    bool textInput = false;
    bool pointerDown = false;
    SDL_FingerID finger = 0;
    bool fingerDown = false;
    bool screenshotTaken = false;
    bool failed = false;
    std::vector<std::string> pendingShots;

    ~Impl() {
        // Sprites and clips hold textures and chunks: free them before their owners.
        engine.reset();
        Resources::ClearCache();
        drawer.reset();
        text.reset();
        SdlAudio::Close();
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (window != nullptr) SDL_DestroyWindow(window);
        if (ttfUp) TTF_Quit();
        if (imgUp) IMG_Quit();
        if (sdlUp) SDL_Quit();
    }

    double Now() const {
        return static_cast<double>(SDL_GetPerformanceCounter() - start) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    }

    void Refit() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        fit = FitCanvas(w, h);
        engine->SetCanvasSize(fit.canvas);
        engine->MarkDirty();
    }

    // Window coordinates (screen units) to canvas units.
    Vec2 FromWindow(float x, float y) const {
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        return fit.ToCanvas({x * static_cast<float>(pw) / static_cast<float>(std::max(ww, 1)),
                             y * static_cast<float>(ph) / static_cast<float>(std::max(wh, 1))});
    }
    // Canvas units to window coordinates: the inverse of FromWindow.
    Vec2 ToWindow(Vec2 canvas) const {
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        const Vec2 px = fit.ToPixels(canvas);
        return {px.x * static_cast<float>(ww) / static_cast<float>(std::max(pw, 1)),
                px.y * static_cast<float>(wh) / static_cast<float>(std::max(ph, 1))};
    }
    Vec2 FromFinger(float nx, float ny) const {
        int pw = 1, ph = 1;
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        return fit.ToCanvas({nx * static_cast<float>(pw), ny * static_cast<float>(ph)});
    }

    void Pointer(PointerEvent::Type type, Vec2 p) { engine->events().QueuePointer({type, p}); }

    // Making the renderer may hide the new window and show it again: that is
    // no absence of the player, so those events are dropped before the loop.
    static void DropStartupVisibility() {
        SDL_PumpEvents();
        std::vector<SDL_Event> keep;
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) == 1) {
            if (e.window.event != SDL_WINDOWEVENT_HIDDEN && e.window.event != SDL_WINDOWEVENT_SHOWN)
                keep.push_back(e);
        }
        for (SDL_Event& k : keep) SDL_PushEvent(&k);
    }

    // Pause and resume reach the components once per change, whichever of
    // the phone's and the window's events reports it.
    void Pause(bool value) {
        background = value;
        if (!value) engine->MarkDirty();
        if (paused == value) return;
        paused = value;
        engine->SendPause(value);
        if (value) FlushLog();  // the system may end a paused app without a word
    }

    void Handle(const SDL_Event& e) {
        using Type = PointerEvent::Type;
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                Application::Quit();
                break;
            // The phone's background and foreground, and on the desktop a
            // minimised or hidden window, pause the app; coming back resumes it.
            case SDL_APP_WILLENTERBACKGROUND:
                Pause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                Pause(false);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        engine->SendFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        engine->SendFocus(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        Pause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        Pause(false);
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        if (!paused) background = false;
                        engine->MarkDirty();
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        Refit();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                pointerDown = true;
                Pointer(Type::Down,
                        FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !pointerDown) break;
                Pointer(Type::Move,
                        FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                    !pointerDown)
                    break;
                pointerDown = false;
                Pointer(Type::Up,
                        FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_FINGERDOWN:
                if (fingerDown) break;  // one finger drives the pointer
                fingerDown = true;
                finger = e.tfinger.fingerId;
                Pointer(Type::Down, FromFinger(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                if (fingerDown && e.tfinger.fingerId == finger)
                    Pointer(Type::Move, FromFinger(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (!fingerDown || e.tfinger.fingerId != finger) break;
                fingerDown = false;
                Pointer(Type::Up, FromFinger(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_MOUSEWHEEL:
                engine->input().QueueWheel(
                    e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f));
                break;
            case SDL_TEXTINPUT:
                if (engine->events().focused() != nullptr) engine->input().QueueText(e.text.text);
                break;
            case SDL_KEYDOWN: {
                const auto key = MapKey(e.key.keysym.sym);
                if (!key) break;
                // Held keys repeat only where repeating makes sense.
                if (e.key.repeat != 0 && *key != Key::Backspace && *key != Key::Left &&
                    *key != Key::Right)
                    break;
                // Letters typed into a field are text, not shortcuts.
                if (textInput && IsLetterShortcut(*key)) break;
                engine->input().QueueKey(*key);
                break;
            }
            default:
                break;
        }
    }

    void FollowFocus() {
        const bool want = engine->events().focused() != nullptr;
        if (want == textInput) return;
        textInput = want;
        if (want)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }

    // The frame as a PNG, written whole or not at all: a full disk must not
    // leave a 0-byte file reported as written.
    bool Capture(const std::string& file) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        bool ok = s != nullptr && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                                       s->pixels, s->pitch) == 0;
        std::vector<std::uint8_t> png;
        std::string why = SDL_GetError();
        if (ok) {
            // The frame is opaque; the read may leave alpha undefined.
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_LockSurface(s);
            for (int y = 0; y < h; ++y) {
                auto* row =
                    reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
                for (int x = 0; x < w; ++x) row[x] |= 0xff000000u;
            }
            SDL_UnlockSurface(s);
            ok = EncodePng(s, png);
            if (!ok) why = SDL_GetError();
        }
        if (s != nullptr) SDL_FreeSurface(s);
        if (ok) ok = WriteFileAtomically(file, png.data(), png.size(), &why);
        if (ok)
            Log("Screenshot written: " + file);
        else
            LogError("Cannot write screenshot " + file + ": " + why);
        return ok;
    }

    // Steps the engine and redraws when needed; true when a frame was presented.
    bool Frame(float realDelta, bool forceDraw) {
        // Scripts follow the engine's real-time clock, not the wall clock: a
        // frame longer than the step limit then delays the script as much as
        // the game, so a slow machine replays the same touches at the same
        // moments of play.
        if (script) script->Update(*engine, Time::realtimeSinceStartup());
        engine->Step(realDelta);
        FollowFocus();
        bool shoot = !pendingShots.empty();
        // The timed screenshot follows the same clock: on a busy machine, whose
        // start-up and first frames take longer, it still shows the moment of
        // play asked for (a screen faded in), not a frame still black.
        const bool timedShot = !config.screenshot.empty() && !screenshotTaken &&
                               Time::realtimeSinceStartup() >= config.screenshotAt;
        if (!engine->running() && !shoot && !timedShot) return false;
        drawer->Collect(*engine, fit);
        const std::uint64_t hash = drawer->Hash();
        const bool dirty = engine->TakeDirty();
        const bool changed = dirty || hash != lastHash;
        quietFrames = changed ? 0 : quietFrames + 1;
        if (!(changed || forceDraw || shoot || timedShot) ||
            (background && !forceDraw && !shoot && !timedShot))
            return false;
        lastHash = hash;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        drawer->Render(engine->frames());
        for (const std::string& f : pendingShots) failed = !Capture(f) || failed;
        pendingShots.clear();
        if (timedShot) {
            screenshotTaken = true;
            failed = !Capture(config.screenshot) || failed;
            Application::Quit();
            engine->Step(0);  // delivers the quit
        }
        SDL_RenderPresent(renderer);
        ++drawn;
        return true;
    }

    // Seconds the loop may sleep before the next frame, 0 when frames must come.
    double IdleTime() const {
        const bool busy = pointerDown || fingerDown || (script && script->touching()) ||
                          !pendingShots.empty() || quietFrames < kQuietFramesBeforeIdle;
        if (busy && !background) return 0;
        double wait = kIdleWait;
        wait = std::min(wait, engine->sequences().SecondsUntilNextResume());
        if (script) wait = std::min(wait, script->nextAt() - Time::realtimeSinceStartup());
        if (!config.screenshot.empty() && !screenshotTaken) {
            wait = std::min(wait, config.screenshotAt - Time::realtimeSinceStartup());
        }
        return std::max(wait, 0.0);
    }
};

SdlApp::SdlApp(const Config& config) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.config = config;
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error_ = std::string("cannot start SDL: ") + SDL_GetError();
        impl_.reset();
        return;
    }
    m.sdlUp = true;
    m.start = m.last = SDL_GetPerformanceCounter();
    m.imgUp = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    m.ttfUp = TTF_Init() == 0;
    if (!m.ttfUp) LogError(std::string("Cannot start SDL_ttf: ") + SDL_GetError());

    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    flags |= static_cast<Uint32>(Device::isPhone() ? SDL_WINDOW_FULLSCREEN_DESKTOP
                                                   : SDL_WINDOW_RESIZABLE);
    m.window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    if (m.window == nullptr) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        impl_.reset();
        return;
    }
    SDL_SetWindowMinimumSize(m.window, 320, 200);
    m.renderer =
        SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (m.renderer == nullptr) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
    if (m.renderer == nullptr) {
        error_ = std::string("cannot create a renderer: ") + SDL_GetError();
        impl_.reset();
        return;
    }
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    int pw = 0, ph = 0;
    SDL_GetRendererInfo(m.renderer, &info);
    SDL_GetRendererOutputSize(m.renderer, &pw, &ph);
    Log(std::string("Window: ") + SDL_GetCurrentVideoDriver() + " video, " +
        (info.name != nullptr ? info.name : "?") + " renderer, " + std::to_string(pw) + "x" +
        std::to_string(ph) + " pixels");
    SDL_StopTextInput();  // SDL starts with text input on; only a focused field wants it
    Impl::DropStartupVisibility();

    const bool audio = SdlAudio::Open();
    m.engine = std::make_unique<Engine>();
    Resources::SetAssetDir(config.assetDir);
    m.engine->SetResourceBackend(std::make_unique<SdlResources>(m.renderer, audio));
    m.engine->SetAudioDevice(std::make_unique<SdlAudio>());
    if (config.storePath.empty())
        m.engine->SetStore(std::make_unique<MemoryStore>());
    else
        m.engine->SetStore(std::make_unique<SqliteStore>(config.storePath, config.storeOptions));
    m.text = std::make_unique<TextCache>(m.renderer, config.assetDir + "/fonts");
    m.drawer = std::make_unique<Drawer>(m.renderer, *m.text);
    m.Refit();
    // Pictures come in the size they take on the canvas and in twice that:
    // the doubled ones where a canvas unit spans more than about a pixel.
    Resources::SetPictureDensity(m.fit.scale > 1.25f ? 2 : 1);

    if (config.script) {
        m.script = std::make_unique<ScriptPlayer>(*config.script);
        m.script->onScreenshot = [this](const std::string& file) {
            impl_->pendingShots.push_back(file);
        };
    }
}

SdlApp::~SdlApp() = default;

bool SdlApp::ok() const {
    return impl_ != nullptr;
}

Engine& SdlApp::engine() {
    return *impl_->engine;
}

long SdlApp::framesDrawn() const {
    return impl_ ? impl_->drawn : 0;
}

void SdlApp::Frame(float realDelta, bool forceDraw) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) impl_->Handle(e);
    impl_->Frame(realDelta, forceDraw);
}

std::optional<Rect> SdlApp::OnScreen(const std::string& path) {
    if (!impl_) return std::nullopt;
    Node* n = impl_->engine->Find(path);
    if (n == nullptr || !n->activeInHierarchy()) return std::nullopt;
    const Rect r = n->WorldRect();
    const Vec2 a = impl_->ToWindow({r.x, r.y});
    const Vec2 b = impl_->ToWindow({r.x + r.w, r.y + r.h});
    return Rect{a.x, a.y, b.x - a.x, b.y - a.y};
}

bool SdlApp::Step() {
    if (!impl_) return false;
    Impl& m = *impl_;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) m.Handle(e);
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt =
        static_cast<double>(now - m.last) / static_cast<double>(SDL_GetPerformanceFrequency());
    m.last = now;
    m.Frame(static_cast<float>(std::min(dt, kMaxFrame)), false);
    if (!m.engine->running()) FlushLog();
    return m.engine->running();
}

void SdlApp::SetBackground(bool background) {
    if (!impl_) return;
    impl_->Pause(background);
    if (!background) impl_->last = SDL_GetPerformanceCounter();  // the hidden time is no frame
}

int SdlApp::Run() {
    if (!impl_) return 1;
    Impl& m = *impl_;
    m.last = SDL_GetPerformanceCounter();
    while (m.engine->running()) {
        const double frameStart = m.Now();
        SDL_Event e;
        const double idle = m.IdleTime();
        if (idle > 0) {
            // Nothing moves: sleep until an event or the next thing due.
            if (SDL_WaitEventTimeout(&e, std::max(1, static_cast<int>(idle * 1000))) != 0)
                m.Handle(e);
        }
        while (SDL_PollEvent(&e) != 0) m.Handle(e);
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt =
            static_cast<double>(now - m.last) / static_cast<double>(SDL_GetPerformanceFrequency());
        m.last = now;
        // A frame after a chosen sleep carries the time slept: nothing was due
        // meanwhile, and the real-time clock must not fall behind the wall.
        const double longest = idle > 0 ? idle + kMaxFrame : kMaxFrame;
        const bool presented = m.Frame(static_cast<float>(std::min(dt, longest)), false);
        // Vsync paces presented frames; software rendering and skipped frames need a cap.
        const double spent = m.Now() - frameStart;
        if ((!presented || spent < kFramePeriod * 0.5) && spent < kFramePeriod && idle == 0) {
            SDL_Delay(static_cast<Uint32>((kFramePeriod - spent) * 1000));
        }
    }
    FlushLog();
    return m.failed ? 1 : 0;
}

}  // namespace eng
