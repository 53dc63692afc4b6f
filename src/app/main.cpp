// Ace High: opens the game window; --headless runs the engine demo without one.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "app/demo.h"
#include "engine/options.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/script.h"
#include "engine/time.h"
#include "os/desktop_notifier.h"
#include "os/device.h"
#include "os/files.h"
#include "os/headless/headless.h"
#include "os/java_bridge.h"
#include "os/log.h"
#include "os/store.h"
#include "scenes/menu.h"
#include "scenes/registry.h"
#include "table/game_manager.h"
#ifdef ACEHIGH_HAS_WINDOW
#include "os/sdl/sdl_app.h"
#endif
#ifdef ACEHIGH_HAS_JNI
#include "os/jni/jni_bridge.h"
#endif
#ifdef ACEHIGH_HAS_WEB
#include "os/web/web_host.h"
#endif

namespace {

// The demo (or a named scene) on the headless loop, with an optional script.
[[maybe_unused]] int RunHeadless(const eng::Options& options, std::optional<eng::Script> script,
                                 const std::string& dataDir, const std::string& assetDir) {
    eng::HeadlessApp::Options ho;
    ho.storePath = dataDir + "/settings.db";
    ho.assetDir = assetDir;
    eng::HeadlessApp app(ho);
    RegisterDemoScene(app.engine());
    RegisterScenes(app.engine());
    const std::string scene = options.scene.empty() ? "Demo" : options.scene;
    if (!app.engine().HasScene(scene)) {
        std::fprintf(stderr, "acehigh: no scene named %s\n", scene.c_str());
        return 2;
    }
    app.engine().LoadScene(scene);
    std::unique_ptr<eng::ScriptPlayer> player;
    if (!options.screenshot.empty()) {
        eng::LogWarning("No screenshots without a window: " + options.screenshot + " not written");
    }
    // A run ends by itself after 30 s, or with a script an hour (or its last command) later.
    double limit = 30;
    if (script) {
        limit = 3600;
        for (const eng::ScriptCommand& c : script->commands) limit = std::max(limit, c.at + 1);
        player = std::make_unique<eng::ScriptPlayer>(std::move(*script));
    }
    // Without --fast the frames keep pace with the clock; with it they never wait.
    const auto wallStart = std::chrono::steady_clock::now();
    while (app.engine().running() && eng::Time::realtimeSinceStartup() < limit) {
        if (player) player->Update(app.engine(), eng::Time::realtimeSinceStartup());
        app.Frames(1);
        if (player && player->finished() && options.scene.empty()) break;
        if (!options.fast) {
            std::this_thread::sleep_until(
                wallStart + std::chrono::duration<double>(eng::Time::realtimeSinceStartup()));
        }
    }
    return 0;
}

#ifdef ACEHIGH_HAS_WEB
// In a browser page: the data folder is the page's persistent storage and the
// game's data is preloaded; the app goes to the page's frame callback and
// outlives main. A browser shows no reminders.
int RunInBrowserPage(const eng::Options& options, std::optional<eng::Script> script) {
    eng::Device::SetRemindersAvailable(false);
    eng::SdlApp::Config config;
    eng::web::ViewportSize(&config.width, &config.height);
    config.assetDir = eng::web::kAssetDir;
    config.storePath = std::string(eng::web::kDataDir) + "/settings.db";
    config.storeOptions = eng::web::StoreOptions();
    config.script = std::move(script);
    auto app = std::make_unique<eng::SdlApp>(config);
    if (!app->ok()) {
        std::fprintf(stderr, "acehigh: %s\n", app->error().c_str());
        return 1;
    }
    RegisterScenes(app->engine());
    const std::string scene = options.scene.empty() ? FirstScene() : options.scene;
    if (!app->engine().HasScene(scene)) {
        std::fprintf(stderr, "acehigh: no scene named %s\n", scene.c_str());
        return 2;
    }
    app->engine().LoadScene(scene);
    eng::web::RunInBrowser(std::move(app));
    return 0;
}
#endif

// Where reminders go when the player leaves: the phone's notification plugin
// through the Java bridge, else the desktop's own service. ACEHIGH_REMINDERS=off
// (set by the tests that run the game) schedules nothing.
struct ReminderBackends {
    // At most one of the two backends is set, and both stay null when reminders are off.
    std::unique_ptr<eng::JavaBridge> java;
    std::unique_ptr<eng::NotificationService> desktop;

    explicit ReminderBackends(const std::string& dataDir) {
        const char* setting = std::getenv("ACEHIGH_REMINDERS");
        // Only the exact lower-case value counts; an unset variable or any other text leaves
        // reminders on.
        if (setting != nullptr && std::strcmp(setting, "off") == 0) {
            eng::Log("Reminders are off (ACEHIGH_REMINDERS=off)");
            return;
        }
#if defined(ACEHIGH_HAS_JNI) && defined(__ANDROID__)
        java = eng::JniBridge::FromSdl();
        // Without a bridge the constructor goes on to the desktop notifier.
        if (java) return;
#endif
        eng::DesktopNotifier::Config config;
        config.stateDir = dataDir;
        desktop = std::make_unique<eng::DesktopNotifier>(config);
    }
};

// The game's own switches on the engine's command line.
const std::vector<eng::Options::Switch> kGameSwitches = {
    {"--autoplay", "a bot plays the human's seat, match after match"},
    {"--custom-game",
     "a table started directly (--scene Gameplay) uses the stored\n"
     "                      set-up values instead of the quick-play defaults"},
};

// A command line that cannot be run: one line, exit code 2, before any window opens.
int CommandLineError(const std::string& what) {
    std::fprintf(stderr, "acehigh: %s (acehigh --help lists the options)\n", what.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const eng::Options options = eng::Options::Parse(argc, argv, kGameSwitches);
    if (!options.error.empty()) return CommandLineError(options.error);
    if (options.help) {
        std::fputs(eng::Options::Usage("acehigh", kGameSwitches).c_str(), stdout);
        return 0;
    }
    // A screenshot replaces only a regular file: a device, FIFO, folder or
    // link at its path is refused before the game starts.
    if (std::string why;
        !options.screenshot.empty() && !eng::IsReplaceableFile(options.screenshot, &why)) {
        return CommandLineError("--screenshot " + options.screenshot + ": " + why);
    }
    std::optional<eng::Script> script;
    if (!options.script.empty()) {
        script = eng::Script::Load(options.script);
        if (!script->error.empty())
            return CommandLineError("--script " + options.script + ": " + script->error);
    }
    eng::SetLogVerbose(options.verbose);
    if (!options.panel.empty() && !OpenMenuOnPanel(options.panel)) {
        std::string names;
        for (const std::string& n : MenuPanelNames()) names += " " + n;
        std::fprintf(stderr, "acehigh: the menu has no screen %s; it has:%s\n",
                     options.panel.c_str(), names.c_str());
        return 2;
    }
    if (options.seed)
        eng::Random::Seed(*options.seed);
    else
        eng::Random::SeedFromClock();
    eng::Device::SetLocaleFromEnvironment();
    GameManager::autoplay = options.Has("--autoplay");
    if (options.Has("--custom-game")) GameManager::isDefaultGame = false;
#ifdef ACEHIGH_HAS_WEB
    // The page's console is the log; its storage keeps only the settings.
    return RunInBrowserPage(options, std::move(script));
#else
    const std::string dataDir = eng::Paths::DataDir(options.dataDir);
    eng::OpenLogFile(dataDir + "/acehigh.log");
    const eng::Paths::AssetSearch assets = eng::Paths::FindAssetDir(argv[0]);
    eng::Resources::SetAssetSearch(assets.searched);
    const std::string& assetDir = assets.dir;

    int rc = 0;
#ifdef ACEHIGH_HAS_WINDOW
    if (!options.headless) {
        eng::SdlApp::Config config;
        config.width = options.width;
        config.height = options.height;
        config.assetDir = assetDir;
        config.storePath = dataDir + "/settings.db";
        config.screenshot = options.screenshot;
        config.screenshotAt = options.at;
        config.script = std::move(script);
        eng::SdlApp app(config);
        ReminderBackends reminders(dataDir);
#if defined(ACEHIGH_HAS_JNI) && defined(__ANDROID__)
        if (reminders.java) {
            const std::string country = eng::JavaDefaultCountry(*reminders.java);
            if (!country.empty()) eng::Device::SetLocale(eng::Device::systemLanguage(), country);
        }
#endif
        if (!app.ok()) {
            std::fprintf(stderr, "acehigh: %s\n", app.error().c_str());
            eng::CloseLogFile();
            return 1;
        }
        RegisterScenes(app.engine());
        const std::string scene = options.scene.empty() ? FirstScene() : options.scene;
        if (!app.engine().HasScene(scene)) {
            std::fprintf(stderr, "acehigh: no scene named %s\n", scene.c_str());
            eng::CloseLogFile();
            return 2;
        }
        app.engine().LoadScene(scene);
        rc = app.Run();
        eng::CloseLogFile();
        return rc;
    }
#endif
    rc = RunHeadless(options, std::move(script), dataDir, assetDir);
    eng::CloseLogFile();
    return rc;
#endif
}
