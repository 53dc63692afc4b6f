// Ace High. Until the window backend is built this runs the headless engine
// demo; the game's scenes replace it as they arrive.
#include <cstdio>

#include "app/demo.h"
#include "platform/device.h"
#include "platform/headless/headless.h"
#include "platform/log.h"
#include "platform/options.h"
#include "platform/random.h"
#include "platform/store.h"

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

    std::puts("Ace High: the window is not built yet; running the headless engine demo.");
    eng::HeadlessApp::Options ho;
    ho.storePath = dataDir + "/settings.db";
    ho.assetDir = eng::Paths::AssetDirFor(argv[0]);
    eng::HeadlessApp app(ho);
    RegisterDemoScene(app.engine());
    app.engine().LoadScene("Demo");
    app.RunUntil([&] { return !app.engine().running(); }, 30);
    eng::CloseLogFile();
    return 0;
}
