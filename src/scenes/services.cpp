#include "scenes/services.h"

#include "engine/engine.h"
#include "lang/language_pack.h"
#include "notify/local_notification.h"
#include "progress/achievement_manager.h"
#include "scenes/progress_screens.h"
#include "shell/audio_manager.h"
#include "shell/save_notice.h"
#include "shell/splash.h"

void EnsureServices() {
    EnsureLocalNotification();
    eng::Engine* engine = eng::Engine::instance();
    if (engine != nullptr && AudioManager::instance == nullptr)
        AddAudioManager(engine->persistentRoot());
    if (engine != nullptr && AchievementManager::instance == nullptr)
        ui::BuildAchievementManager(engine->persistentRoot());
    SaveNotice::Ensure();
    // The start-up choice: the stored language, or the device's when none
    // (or none of the pack's) is stored.
    if (LanguagePack::currentLanguageID() < 0) Splash::LoadLanguage(Splash::ChooseLanguage());
}
