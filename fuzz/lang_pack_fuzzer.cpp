// Feeds arbitrary bytes to LanguagePack::Create, then exercises lookups and
// language changes on whatever part of the pack was loaded.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "lang/language_pack.h"
#include "os/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::LogCapture quiet;
    LanguagePack::Reset();
    std::span<const std::uint8_t> pack(data, size);
    LanguagePack::Create(pack, 0, "default");
    for (int k = 0; k < 3; ++k) {
        LanguagePack::GetTranslatedString("TID_FOLD", "default");
        LanguagePack::GetTranslatedString("", "default");
        LanguagePack::nextLanguage();
    }
    LanguagePack::Create(pack, "default");
    LanguagePack::GetTranslatedString("TID_FOLD", "other");
    LanguagePack::Format(LanguagePack::GetTranslatedString("TID_FOLD", "default"), "{0}");
    return 0;
}
