#include "scenes/services.h"

#include "lang/language_pack.h"
#include "lang/splash.h"
#include "notify/local_notification.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "shell/audio_manager.h"

void EnsureServices() {
    EnsureLocalNotification();
    eng::Engine* engine = eng::Engine::instance();
    if (engine != nullptr && AudioManager::instance == nullptr) AddAudioManager(engine->persistentRoot());
    if (LanguagePack::currentLanguageID() < 0) {
        // Before the first start has stored a choice, the device's language
        // stands in, as the start-up choice would pick it.
        const std::string language = eng::Device::systemLanguage();
        const int fallback =
            Splash::LanguageForDevice(language, language == "pt" ? Splash::getCountry() : std::string());
        Splash::LoadLanguage(eng::Prefs::GetInt("Language", fallback));
    }
}
