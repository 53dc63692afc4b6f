#include "scenes/services.h"

#include "lang/language_pack.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/store.h"
#include "progress/achievement_manager.h"
#include "scenes/progress_screens.h"
#include "shell/audio_manager.h"

void EnsureServices() {
    eng::Engine* engine = eng::Engine::instance();
    if (engine == nullptr) return;
    if (AudioManager::instance == nullptr) AddAudioManager(engine->persistentRoot());
    if (AchievementManager::instance == nullptr) ui::BuildAchievementManager(engine->persistentRoot());
    if (LanguagePack::currentLanguageID() < 0) {
        if (const auto bytes = eng::Resources::LoadBytes("gameTexts")) {
            LanguagePack::Create(*bytes, eng::Prefs::GetInt("Language", 0), "default");
        }
    }
}
