#pragma once

#include <cstdint>
#include <string>

#include "engine/node.h"
#include "engine/widgets.h"

// The start-up language choice: on the very first start picks the language
// from the device, then loads the language pack, starts the menu music and,
// a second of real time later, enters the menu. Hidden until the logo is done.
class Splash : public eng::Component {
public:
    eng::Text* loadingLabel = nullptr;

    void Awake() override;
    void Start() override;

    // The device's two-letter country code ("BR").
    static std::string getCountry();
    // The stored language for a device, as chosen on the first start.
    static std::int32_t LanguageForDevice(const std::string& language, const std::string& country);
    // The stored "Language" when it names one of the pack's languages (0..7);
    // otherwise (the first start, or a value no screen can store) the
    // device's, stored in one write.
    static std::int32_t ChooseLanguage();
    // Loads the "gameTexts" pack in a language.
    static void LoadLanguage(std::int32_t index);

private:
    eng::Sequence Run();
};
