/*
 * Takes the game from logo to menu in one sequence. Awake hides the node, so Run begins once it is
 * activated. The order in Run matters: ChooseLanguage gives the index LoadLanguage needs, and the
 * loading label can be translated only after the pack is created.
 */
#include "shell/splash.h"

#include <optional>
#include <vector>

#include "engine/prefs.h"
#include "engine/resources.h"
#include "lang/language_pack.h"
#include "os/device.h"
#include "os/log.h"
#include "shell/audio_manager.h"
#include "shell/fade_manager.h"

namespace {

constexpr const char* kLanguage = "Language";
// Must cover every index LanguageForDevice returns (0..7); a higher one would be stored and then
// rejected at the next start.
constexpr std::int32_t kLanguageCount = 8;
constexpr double kMenuDelay = 1;

}  // namespace

void Splash::Awake() {
    if (loadingLabel != nullptr) loadingLabel->SetText("");
    node().SetActive(false);
}

void Splash::Start() {
    StartSequence(Run());
}

std::string Splash::getCountry() {
    return eng::Device::country();
}

std::int32_t Splash::LanguageForDevice(const std::string& language, const std::string& country) {
    if (language == "es") return 1;
    if (language == "de") return 2;
    if (language == "fr") return 3;
    if (language == "it") return 4;
    if (language == "tr") return 7;
    // "pt" with "BR" gives 6; with another country, or an empty one, 5.
    if (language == "pt") return country == "BR" ? 6 : 5;
    return 0;
}

void Splash::LoadLanguage(std::int32_t index) {
    const std::optional<std::vector<std::uint8_t>> bytes = eng::Resources::LoadBytes("gameTexts");
    if (!bytes) eng::Log("No language pack: every label shows its text ID");
    const std::vector<std::uint8_t> none;
    // Without the file the pack is created from an empty list, and start-up goes on.
    LanguagePack::Create(bytes ? *bytes : none, index, "default");
}

std::int32_t Splash::ChooseLanguage() {
    const std::int32_t stored =
        eng::Prefs::HasKey(kLanguage) ? eng::Prefs::GetInt(kLanguage, -1) : -1;
    // A stored 7 is used; 8 or -1 falls through and is overwritten below.
    if (stored >= 0 && stored < kLanguageCount) return stored;
    if (eng::Prefs::HasKey(kLanguage))
        eng::Log("Stored Language is not one of the pack's; choosing it from the device again");
    const std::string language = eng::Device::systemLanguage();
    // The country is asked for only when it decides between the two Portugueses.
    const std::string country = language == "pt" ? getCountry() : std::string();
    const std::int32_t chosen = LanguageForDevice(language, country);
    eng::Prefs::SetInt(kLanguage, chosen);
    return chosen;
}

eng::Sequence Splash::Run() {
    co_await eng::NextFrame{};
    LoadLanguage(ChooseLanguage());
    if (loadingLabel != nullptr)
        loadingLabel->SetText(LanguagePack::GetTranslatedString("TID_LOADING", "default"));
    AudioManager::PlayMusic(0);
    eng::Resources::UnloadUnusedAssets();
    eng::GC::Collect();
    // Counted from here, so a slow load adds to this second.
    co_await eng::WaitRealtime(kMenuDelay);
    FadeManager::LoadScene("Menu");
}
