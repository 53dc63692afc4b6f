#include "os/web/web_host.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "os/log.h"
#include "os/store.h"

namespace eng::web {
namespace {

// Copies of the store's file in the browser's storage lag its commits by at
// most one copy: a copy starts as soon as the store commits while none runs.
struct Host {
    std::unique_ptr<SdlApp> app;
    long copied = 0;     // store commits the browser's storage holds
    long copying = -1;   // commits the running copy takes, -1 when none runs
    double retryAt = 0;  // after a failed copy, when to try again (ms)
    double retryDelay = 1000;
    bool quitting = false;
    bool shown = false;  // the first frame was drawn
    // How long the last passes of the loop took (ms), for the page's figures.
    std::array<double, 600> stepMs{};
    std::size_t steps = 0;
    std::string answer;  // the last text handed to the page
};

Host& TheHost() {
    static Host host;
    return host;
}

SettingsStore* Store() {
    Host& h = TheHost();
    return h.app && h.app->ok() ? h.app->engine().store() : nullptr;
}

// The page's side, in JavaScript (kept as written: clang-format would
// split its operators).
// clang-format off
// Starts copying the data folder into IndexedDB; the outcome reaches
// acehigh_copied. IDBFS writes every changed file in one transaction, so a
// refused copy (quota) leaves the previous copy whole.
EM_JS(void, acehigh_start_copy, (), {
    FS.syncfs(
        false, function(err) {
            var code = 0;
            if (err) {
                var name = (err && err.name) || String(err);
                code = name == "QuotaExceededError" ? 1 : 2;
                console.warn("Ace High: the browser's storage refused the save: " + name);
            }
            _acehigh_copied(code);
        });
});

EM_JS(int, acehigh_storage_ok, (), { return Module["acehighStorageOk"] ? 1 : 0; });

// The page's own hooks: Back gesture, tab visibility, page hide, first touch.
EM_JS(void, acehigh_install_page_hooks, (), {
    if (Module["acehighInstallPageHooks"]) Module["acehighInstallPageHooks"]();
});

EM_JS(void, acehigh_first_frame, (), {
    if (Module["acehighFirstFrame"]) Module["acehighFirstFrame"]();
});

EM_JS(void, acehigh_show_ended, (), {
    if (Module["acehighEnded"]) Module["acehighEnded"]();
});
// clang-format on

void StartCopy() {
    Host& h = TheHost();
    SettingsStore* store = Store();
    if (store == nullptr || h.copying >= 0) return;
    h.copying = store->commits();
    acehigh_start_copy();
}

// After each frame: copies what the store committed since the last copy.
void CopyIfChanged() {
    Host& h = TheHost();
    SettingsStore* store = Store();
    if (store == nullptr || h.copying >= 0 || store->commits() == h.copied) return;
    if (emscripten_get_now() < h.retryAt) return;
    StartCopy();
}

void Quit() {
    Host& h = TheHost();
    if (h.quitting) return;
    h.quitting = true;
    emscripten_cancel_main_loop();
    // The app's end writes the store's last changes; the copy follows.
    h.app.reset();
    acehigh_start_copy();
    acehigh_show_ended();
}

void Frame() {
    Host& h = TheHost();
    const double began = emscripten_get_now();
    if (!h.app || !h.app->Step()) {
        Quit();
        return;
    }
    h.stepMs[h.steps++ % h.stepMs.size()] = emscripten_get_now() - began;
    if (!h.shown && h.app->framesDrawn() > 0) {
        h.shown = true;
        acehigh_first_frame();
    }
    CopyIfChanged();
}

}  // namespace

void ViewportSize(int* width, int* height) {
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    *width = std::max(320, static_cast<int>(w));
    *height = std::max(200, static_cast<int>(h));
}

bool StorageAvailable() {
    return acehigh_storage_ok() != 0;
}

SqliteStoreOptions StoreOptions() {
    SqliteStoreOptions o;
    o.exclusive = true;  // no other program opens the page's file
    return o;
}

void RunInBrowser(std::unique_ptr<SdlApp> app) {
    Host& h = TheHost();
    h.app = std::move(app);
    if (SettingsStore* store = Store()) {
        h.copied = store->commits();
        if (!StorageAvailable()) {
            store->SetBackingTrouble(SaveTrouble::Refused);
            LogWarning("The browser keeps no storage for this page: the game plays in memory");
        }
    }
    acehigh_install_page_hooks();
    emscripten_set_main_loop(Frame, 0, 0);
}

}  // namespace eng::web

// Called from the page's script.
extern "C" {

EMSCRIPTEN_KEEPALIVE void acehigh_copied(int code) {
    using namespace eng::web;
    Host& h = TheHost();
    const long took = std::exchange(h.copying, -1);
    eng::SettingsStore* store = Store();
    if (code == 0) {
        h.copied = took;
        h.retryDelay = 1000;
        if (store != nullptr) store->SetBackingTrouble(eng::SaveTrouble::None);
        return;
    }
    // Kept in memory meanwhile; tried again later, less and less often.
    h.retryAt = emscripten_get_now() + h.retryDelay;
    h.retryDelay = std::min(h.retryDelay * 2, 30000.0);
    if (store != nullptr)
        store->SetBackingTrouble(code == 1 ? eng::SaveTrouble::DiskFull
                                           : eng::SaveTrouble::Refused);
}

// The tab was hidden (1) or shown again (0): a hidden tab gets no frames,
// so the pause and its save happen now, and the copy starts at once.
EMSCRIPTEN_KEEPALIVE void acehigh_visibility(int hidden) {
    using namespace eng::web;
    Host& h = TheHost();
    if (!h.app) return;
    h.app->SetBackground(hidden != 0);
    if (hidden != 0) StartCopy();
}

// Where a shown node is, as JSON in CSS pixels ({"x":..,"y":..,"w":..,"h":..}),
// or "null": lets a test touch the game's controls.
EMSCRIPTEN_KEEPALIVE const char* acehigh_node(const char* path) {
    using namespace eng::web;
    Host& h = TheHost();
    const std::optional<eng::Rect> r =
        h.app ? h.app->OnScreen(path != nullptr ? path : "") : std::nullopt;
    h.answer = "null";
    if (r) {
        char buf[160];
        std::snprintf(buf, sizeof buf, R"({"x":%.1f,"y":%.1f,"w":%.1f,"h":%.1f})",
                      static_cast<double>(r->x), static_cast<double>(r->y),
                      static_cast<double>(r->w), static_cast<double>(r->h));
        h.answer = buf;
    }
    return h.answer.c_str();
}

// The loop's pass times over the last frames (ms), as JSON: mean, p95, max.
EMSCRIPTEN_KEEPALIVE const char* acehigh_frame_times() {
    using namespace eng::web;
    Host& h = TheHost();
    const std::size_t n = std::min(h.steps, h.stepMs.size());
    std::vector<double> v(h.stepMs.begin(), h.stepMs.begin() + static_cast<std::ptrdiff_t>(n));
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    char buf[160];
    std::snprintf(buf, sizeof buf, R"({"frames":%zu,"mean":%.3f,"p95":%.3f,"max":%.3f})", n,
                  n > 0 ? sum / static_cast<double>(n) : 0.0, n > 0 ? v[n * 95 / 100] : 0.0,
                  n > 0 ? v.back() : 0.0);
    h.answer = buf;
    return h.answer.c_str();
}

// 1 when everything the store was asked to write is in the browser's
// storage: nothing waits for a flush, no copy runs, none is behind.
EMSCRIPTEN_KEEPALIVE int acehigh_saved() {
    using namespace eng::web;
    Host& h = TheHost();
    eng::SettingsStore* store = Store();
    return store != nullptr && !store->hasWritableChanges() && h.copying < 0 &&
                   store->commits() == h.copied
               ? 1
               : 0;
}

// Forgets the pass times so far (a test measures one stretch of play).
EMSCRIPTEN_KEEPALIVE void acehigh_frame_times_reset() {
    eng::web::TheHost().steps = 0;
}

// A stored value as JSON (a number, a string, or null when absent), and a
// whole number stored: lets the browser test give gold and check what a
// reload kept. They touch only this page's own settings.
EMSCRIPTEN_KEEPALIVE const char* acehigh_pref(const char* key) {
    using namespace eng::web;
    Host& h = TheHost();
    eng::SettingsStore* store = Store();
    const std::string k = key != nullptr ? key : "";
    h.answer = "null";
    if (store == nullptr || !store->HasKey(k)) return h.answer.c_str();
    const std::string none = "\x01";
    if (const std::string s = store->GetString(k, none); s != none) {
        std::string quoted = "\"";
        for (char c : s) {
            if (c == '"' || c == '\\') quoted += '\\';
            if (static_cast<unsigned char>(c) >= 0x20) quoted += c;
        }
        h.answer = quoted + "\"";
    } else {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(store->GetFloat(k, 0)));
        const int i = store->GetInt(k, INT_MIN);
        h.answer = i != INT_MIN ? std::to_string(i) : buf;
    }
    return h.answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void acehigh_pref_set_int(const char* key, int value) {
    if (eng::SettingsStore* store = eng::web::Store(); store != nullptr && key != nullptr)
        store->SetInt(key, value);
}

// The browser's Back gesture: the game's back key.
EMSCRIPTEN_KEEPALIVE void acehigh_back() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_AC_BACK;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}
}
