// Ace High: opens the game window; --headless runs the engine demo without one.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <memory>

#include "app/demo.h"
#include "platform/device.h"
#include "platform/headless/headless.h"
#include "platform/log.h"
#include "platform/options.h"
#include "platform/random.h"
#include "platform/script.h"
#include "platform/store.h"
#include "platform/time.h"
#include "scenes/registry.h"
#include "table/game_manager.h"
#ifdef ACEHIGH_HAS_WINDOW
#include "platform/sdl/sdl_app.h"
#endif

namespace {

// The demo (or a named scene) on the headless loop, with an optional script.
int RunHeadless(const eng::Options& options, const std::string& dataDir, const std::string& assetDir) {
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
    // A run ends by itself after 30 s, or with a script an hour (or its last command) later.
    double limit = 30;
    if (!options.script.empty()) {
        eng::Script s = eng::Script::Load(options.script);
        if (!s.error.empty()) {
            eng::Log("Script " + options.script + " not run: " + s.error);
            return 1;
        }
        limit = 3600;
        for (const eng::ScriptCommand& c : s.commands) limit = std::max(limit, c.at + 1);
        player = std::make_unique<eng::ScriptPlayer>(std::move(s));
    }
    if (!options.screenshot.empty()) eng::Log("No screenshots without a window: " + options.screenshot + " not written");
    // Without --fast the frames keep pace with the clock; with it they never wait.
    const auto wallStart = std::chrono::steady_clock::now();
    while (app.engine().running() && eng::Time::realtimeSinceStartup() < limit) {
        if (player) player->Update(app.engine(), eng::Time::realtimeSinceStartup());
        app.Frames(1);
        if (player && player->finished() && options.scene.empty()) break;
        if (!options.fast) {
            std::this_thread::sleep_until(wallStart + std::chrono::duration<double>(eng::Time::realtimeSinceStartup()));
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const eng::Options options = eng::Options::Parse(argc, argv);
    if (options.help || !options.error.empty()) {
        if (!options.error.empty()) std::fprintf(stderr, "acehigh: %s\n", options.error.c_str());
        std::fputs(eng::Options::Usage("acehigh").c_str(), options.help ? stdout : stderr);
        return options.help ? 0 : 2;
    }
    const std::string dataDir = eng::Paths::DataDir(options.dataDir);
    eng::OpenLogFile(dataDir + "/acehigh.log");
    if (options.seed) eng::Random::Seed(*options.seed);
    else eng::Random::SeedFromClock();
    eng::Device::SetLocaleFromEnvironment();
    const std::string assetDir = eng::Paths::AssetDirFor(argv[0]);
    GameManager::autoplay = options.autoplay;
    if (options.customGame) GameManager::isDefaultGame = false;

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
        config.script = options.script;
        eng::SdlApp app(config);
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
    rc = RunHeadless(options, dataDir, assetDir);
    eng::CloseLogFile();
    return rc;
}
