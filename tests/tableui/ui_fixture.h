#pragma once

#include <string>
#include <vector>

#include "engine/resources.h"
#include "shell/shell_fixture.h"

namespace uitest {

using shelltest::RunUntilScene;
using shelltest::Shown;
using shelltest::TextOf;

// A fresh-process app with the game's own language pack in its first language.
struct App : shelltest::FreshApp {
    explicit App(const eng::HeadlessApp::Options& options = {}) : shelltest::FreshApp(options) {
        GenericPanel::SetCurrentPanel(nullptr);  // the last app's scene is gone
        if (auto bytes = eng::Resources::LoadBytes("gameTexts"))
            LanguagePack::Create(*bytes, 0, "default");
    }
};

inline std::string T(const std::string& id) {
    return LanguagePack::GetTranslatedString(id, "default");
}

// The scenes passed through, in order, until the named one is current.
inline std::vector<std::string> ScenesUntil(eng::HeadlessApp& app, const std::string& scene,
                                            double seconds = 3) {
    std::vector<std::string> seen;
    int generation = app.engine().sceneGeneration();
    app.RunUntil(
        [&] {
            if (app.engine().sceneGeneration() != generation) {
                generation = app.engine().sceneGeneration();
                seen.push_back(app.engine().currentScene());
            }
            return !seen.empty() && seen.back() == scene;
        },
        seconds);
    return seen;
}

// Loads a scene and steps until its first panel is current and faded in.
inline bool OpenScene(eng::HeadlessApp& app, const std::string& scene) {
    const int generation = app.engine().sceneGeneration();
    app.engine().LoadScene(scene);
    const bool ok = app.RunUntil(
        [&] {
            return app.engine().sceneGeneration() != generation &&
                   GenericPanel::CurrentPanel() != nullptr;
        },
        2);
    app.RunFor(0.4);
    return ok;
}

}  // namespace uitest
