#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/time.h"
#include "lang/language_pack.h"
#include "os/headless/headless.h"
#include "os/log.h"
#include "shell/audio_manager.h"
#include "shell/generic_panel.h"
#include "shell/loading.h"

namespace shelltest {

inline eng::AudioClipRef FakeClip(const std::string& name) {
    auto c = std::make_shared<eng::AudioClip>();
    c->name = name;
    c->length = 60;
    return c;
}

// Puts four named tracks ("m0".."m3") on the audio manager.
inline void UseFakeTracks() {
    if (AudioManager::instance == nullptr) return;
    AudioManager::instance->Clips.clear();
    for (int i = 0; i < 4; ++i) {
        AudioManager::instance->Clips.push_back(
            {"T" + std::to_string(i), FakeClip("m" + std::to_string(i))});
    }
}

// A headless app starting from the state of a fresh process: untranslated,
// game time running, the loading scene heading for the menu. The log is
// collected instead of printed.
struct FreshApp {
    FreshApp() : FreshApp(eng::HeadlessApp::Options{}) {}
    explicit FreshApp(const eng::HeadlessApp::Options& options) {
        LanguagePack::Reset();
        eng::Time::SetTimeScale(1);
        Loading::toMenu = true;
        app = std::make_unique<eng::HeadlessApp>(options);
    }
    eng::HeadlessApp& operator*() { return *app; }
    eng::HeadlessApp* operator->() { return app.get(); }
    eng::LogCapture log;
    std::unique_ptr<eng::HeadlessApp> app;
};

// Steps until the next switch to a scene.
inline bool RunUntilScene(eng::HeadlessApp& app, const std::string& scene, double seconds = 3) {
    const int generation = app.engine().sceneGeneration();
    return app.RunUntil(
        [&] {
            return app.engine().sceneGeneration() != generation &&
                   app.engine().currentScene() == scene;
        },
        seconds);
}

inline bool Shown(eng::HeadlessApp& app, const std::string& path) {
    eng::Node* n = app.Find(path);
    return n != nullptr && n->activeInHierarchy();
}

inline std::string TextOf(eng::HeadlessApp& app, const std::string& path) {
    eng::Node* n = app.Find(path);
    auto* t = n != nullptr ? n->GetComponent<eng::Text>() : nullptr;
    return t != nullptr ? t->text() : std::string("<no label>");
}

}  // namespace shelltest
