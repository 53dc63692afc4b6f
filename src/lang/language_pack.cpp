/*
 * Loads binary language packs into process-wide tables and answers text lookups from them. Create
 * wraps the caller's bytes in a PackReader, whose position only moves forward, so even the skipped
 * fields must be read for the next one to line up. DeserializeLanguagePack takes the IDs first,
 * then one text map per language. Malformed input is thrown as PackError and ends as log lines in
 * Create. GetTranslatedString goes from base ID to pack, from current language to map, and from
 * text ID to text. The current language and the language count are shared by all bases.
 */
#include "lang/language_pack.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "os/log.h"

namespace {

// Texts of one language, keyed by views of the IDs that their Pack owns.
using TextMap = std::unordered_map<std::string_view, std::string>;

// One loaded pack. The IDs are complete before any language map refers to
// them and never change afterwards, so the views stay valid; sharing them
// keeps memory linear in the pack size however many languages it declares.
struct Pack {
    std::vector<std::string> ids;
    std::vector<TextMap> languages;
};

// numLanguages is the count declared by the pack read last, while the maps a base really holds are
// in its Pack. The two can differ after a load that stopped early.
struct State {
    std::int32_t numLanguages = 0;
    // With -1 no language is chosen: lookups return the ID, and the first nextLanguage gives 0.
    std::int32_t currentLanguageID = -1;
    std::map<std::string, Pack> StringTranslations;
    // Raw bytes of the ID being read, reused from one ID to the next. The initial size is no
    // limit, since DeSerializeString resizes the buffer to each ID.
    std::vector<std::uint8_t> byteBuffer =
        std::vector<std::uint8_t>(LanguagePack::MAX_STRING_LETTERS);
};

// Built on first use, so it is ready even for a call made while other static objects are being
// constructed. Nothing locks it, so callers must not overlap calls from several threads.
State& state() {
    static State s;
    return s;
}

class PackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The pack is big-endian; these turn a value read in host order into its
// big-endian reading. Code units come back as 0..65535.
std::int32_t ReverseInt(std::int32_t val) {
    auto u = static_cast<std::uint32_t>(val);
    if constexpr (std::endian::native == std::endian::little) {
        // Bytes 00 00 01 02 read on a little-endian host give 0x02010000; the shifts turn that
        // into 0x00000102, which is 258.
        u = (u >> 24) | ((u >> 8) & 0xFF00u) | ((u << 8) & 0xFF0000u) | (u << 24);
    }
    return static_cast<std::int32_t>(u);
}

std::int32_t ReverseShort(std::int16_t val) {
    auto u = static_cast<std::uint16_t>(val);
    if constexpr (std::endian::native == std::endian::little) {
        u = static_cast<std::uint16_t>((u >> 8) | (u << 8));
    }
    // Widened from the unsigned form, so 0xD83D stays 55357. As a signed 16-bit value it would be
    // negative and miss the surrogate ranges.
    return u;
}

// Bounds-checked sequential reads over the pack bytes.
class PackReader {
public:
    // The reader only views the bytes, so they must outlive it.
    explicit PackReader(std::span<const std::uint8_t> data) : data_(data) {}

    std::int32_t ReadInt(const char* what) {
        std::int32_t raw = 0;
        Take(&raw, sizeof raw, what);
        return ReverseInt(raw);
    }

    std::int32_t ReadShort() {
        std::int16_t raw = 0;
        Take(&raw, sizeof raw, "text unit");
        return ReverseShort(raw);
    }

    // A block that runs past the end takes only the bytes that remain.
    std::span<const std::uint8_t> ReadBlock(std::int64_t length, const char* what) {
        if (length < 0) {
            throw PackError(std::string("Negative length ") + std::to_string(length) + " of " +
                            what + " before offset " + std::to_string(pos_));
        }
        // Compared in 64 bits before narrowing. With 4 bytes left, a length of 10 yields 4 and
        // leaves the position at the end, where the next integer or text unit read throws.
        const auto n = static_cast<std::size_t>(
            std::min<std::uint64_t>(static_cast<std::uint64_t>(length), remaining()));
        auto block = data_.subspan(pos_, n);
        pos_ += n;
        return block;
    }

    std::size_t position() const { return pos_; }

private:
    // Cannot wrap below zero, because ReadBlock and Take both check before they advance pos_.
    std::size_t remaining() const { return data_.size() - pos_; }

    void Take(void* out, std::size_t n, const char* what) {
        if (remaining() < n) {
            throw PackError(std::string("Read of ") + what + " at offset " + std::to_string(pos_) +
                            " runs past the end of the " + std::to_string(data_.size()) +
                            "-byte pack");
        }
        // Copied rather than read through a pointer cast, because IDs of arbitrary length leave
        // the following fields unaligned.
        std::memcpy(out, data_.data() + pos_, n);
        pos_ += n;
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

// Expects a code point up to 0x10FFFF that is no surrogate; the callers see to that. U+00E9 takes
// the second branch and becomes C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

// Decodes UTF-8, replacing each maximal invalid subsequence by U+FFFD (the
// Unicode recommended practice), so the result is always valid UTF-8.
std::string DecodeUtf8(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::uint8_t lead = bytes[i];
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        // A tail of 0 survives the branches below for bytes that cannot start a sequence (0x80 to
        // 0xC1, 0xF5 to 0xFF), and each of them becomes one replacement.
        int tail = 0;
        std::uint8_t lo = 0x80, hi = 0xBF;  // range of the first continuation byte
        char32_t cp = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            tail = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            tail = 2;
            cp = lead & 0x0F;
            // The narrowed limits refuse overlong forms after E0 and F0, surrogates after ED, and
            // values above 0x10FFFF after F4.
            if (lead == 0xE0) lo = 0xA0;
            if (lead == 0xED) hi = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            tail = 3;
            cp = lead & 0x07;
            if (lead == 0xF0) lo = 0x90;
            if (lead == 0xF4) hi = 0x8F;
        }
        ++i;
        bool complete = tail > 0;
        for (int k = 0; k < tail; ++k) {
            // The offending byte is not consumed, so the outer loop takes it as a new lead: E2 82
            // 41 gives U+FFFD and then "A".
            if (i >= bytes.size() || bytes[i] < lo || bytes[i] > hi) {
                complete = false;
                break;
            }
            cp = (cp << 6) | (bytes[i] & 0x3F);
            ++i;
            lo = 0x80;
            hi = 0xBF;
        }
        AppendUtf8(out, complete ? cp : kReplacement);
    }
    return out;
}

bool IsHighSurrogate(std::int32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(std::int32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

std::string DeSerializeString(PackReader& dis) {
    std::int32_t length = dis.ReadInt("ID length");
    eng::LogDebug("Length: " + std::to_string(length));
    auto bytes = dis.ReadBlock(length, "ID");
    // assign sets the buffer to exactly this ID's bytes, so nothing of a longer previous ID
    // remains.
    state().byteBuffer.assign(bytes.begin(), bytes.end());
    return DecodeUtf8(state().byteBuffer);
}

std::string DeSerializeString2(PackReader& dis) {
    std::int32_t count = dis.ReadInt("text length");
    eng::LogDebug("Length: " + std::to_string(count));
    std::string text;
    std::int32_t pendingHigh = -1;
    // A zero or negative count reads no units and gives an empty text.
    for (std::int32_t k = 0; k < count; ++k) {
        std::int32_t unit = dis.ReadShort();
        if (pendingHigh >= 0) {
            if (IsLowSurrogate(unit)) {
                // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                AppendUtf8(text, static_cast<char32_t>(0x10000 + ((pendingHigh - 0xD800) << 10) +
                                                       (unit - 0xDC00)));
                pendingHigh = -1;
                continue;
            }
            // The waiting high surrogate had no partner. The current unit is still handled below,
            // and may itself be a high surrogate that starts waiting.
            AppendUtf8(text, kReplacement);
            pendingHigh = -1;
        }
        if (IsHighSurrogate(unit)) {
            pendingHigh = unit;
        } else {
            AppendUtf8(text, IsLowSurrogate(unit) ? kReplacement : static_cast<char32_t>(unit));
        }
    }
    // A high surrogate as the last unit has nothing left to pair with.
    if (pendingHigh >= 0) AppendUtf8(text, kReplacement);
    return text;
}

void DeserializeLanguagePack(PackReader& dis, const std::string& baseID) {
    State& s = state();
    std::int32_t idCount = dis.ReadInt("ID count");
    eng::Log("Number of stringIDs = " + std::to_string(idCount));
    eng::Log("Deserializing IDs");
    // Collected locally, so a failure in the ID section or at the language count leaves the base
    // unregistered and a later Create can try it again.
    std::vector<std::string> ids;
    for (std::int32_t j = 0; j < idCount; ++j) {
        dis.ReadInt("ID leading field");
        std::string id = DeSerializeString(dis);
        eng::LogDebug("String: " + id);
        ids.push_back(std::move(id));
        dis.ReadInt("ID trailing field");
    }

    s.numLanguages = dis.ReadInt("language count");
    eng::Log("Number of languages = " + std::to_string(s.numLanguages));
    // From here on the base counts as created, even if a later read throws.
    Pack& pack = s.StringTranslations[baseID];
    // Must come before the language loop: the map keys view the strings in pack.ids, which must
    // not grow or change afterwards.
    pack.ids = std::move(ids);
    eng::Log("Deserializing translated strings");

    for (std::int32_t k = 0; k < s.numLanguages; ++k) {
        TextMap& texts = pack.languages.emplace_back();
        // Doubled in 64 bits, so a large count cannot overflow. A negative one makes ReadBlock
        // throw.
        dis.ReadBlock(2 * static_cast<std::int64_t>(dis.ReadInt("skipped block count")),
                      "skipped block");
        for (const std::string& id : pack.ids) {
            std::string text = DeSerializeString2(dis);
            eng::LogDebug("Translated string: " + text);
            // Equal IDs show up here, while the first language is filled, not while the IDs are
            // read. That language then keeps the texts stored before the duplicate.
            if (!texts.emplace(id, std::move(text)).second) {
                throw PackError("Duplicate ID " + id + " in language " + std::to_string(k) +
                                " (text ending at offset " + std::to_string(dis.position()) + ")");
            }
        }
        std::int32_t extraCount = dis.ReadInt("extra block count");
        for (std::int32_t e = 0; e < extraCount; ++e) {
            dis.ReadBlock(dis.ReadInt("extra block length"), "extra block");
        }
    }
}

}  // namespace

void LanguagePack::Create(std::span<const std::uint8_t> langPack, std::int32_t selectedLanguage,
                          const std::string& baseID) {
    State& s = state();
    // Set before the check for an existing base, so calling Create again with a known base still
    // switches the language.
    s.currentLanguageID = selectedLanguage;
    eng::Log("Current language: " + std::to_string(s.currentLanguageID));
    if (s.StringTranslations.contains(baseID)) {
        eng::Log("Base already created: " + baseID);
        return;
    }
    try {
        PackReader reader(langPack);
        DeserializeLanguagePack(reader, baseID);
    } catch (const std::exception& e) {
        // Nothing is rolled back: languages finished before the failure, and the texts of the one
        // in progress, can still be looked up.
        eng::LogWarning("Error when loading lang pack!");
        eng::LogWarning(e.what());
    }
}

void LanguagePack::Create(std::span<const std::uint8_t> langPack, const std::string& baseID) {
    Create(langPack, state().currentLanguageID, baseID);
}

std::string LanguagePack::GetTranslatedString(const std::string& stringID,
                                              const std::string& baseID) {
    const State& s = state();
    auto base = s.StringTranslations.find(baseID);
    if (base == s.StringTranslations.end()) {
        eng::Log("Must use Create() method first!");
        return stringID;
    }
    const auto& languages = base->second.languages;
    // Checked against the maps this base holds, not numLanguages, which may come from another pack
    // or exceed what was read.
    if (s.currentLanguageID >= 0 &&
        static_cast<std::size_t>(s.currentLanguageID) < languages.size()) {
        const TextMap& texts = languages[static_cast<std::size_t>(s.currentLanguageID)];
        if (auto it = texts.find(stringID); it != texts.end()) return it->second;
    }
    eng::Log("Exception when taking string: " + std::to_string(s.currentLanguageID) + "," + baseID +
             "," + stringID + ",");
    return stringID;
}

void LanguagePack::nextLanguage() {
    State& s = state();
    // Zero before any load and after a pack that declares no languages; the remainder below would
    // then divide by zero.
    if (s.numLanguages == 0) {
        // Wraps like the 32-bit counter it is instead of overflowing.
        s.currentLanguageID =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(s.currentLanguageID) + 1u);
        return;
    }
    // Truncating remainder, computed wide so no operand pair can overflow.
    s.currentLanguageID =
        static_cast<std::int32_t>((static_cast<std::int64_t>(s.currentLanguageID) + 1) %
                                  static_cast<std::int64_t>(s.numLanguages));
}

std::int32_t LanguagePack::currentLanguageID() {
    return state().currentLanguageID;
}

std::int32_t LanguagePack::numLanguages() {
    return state().numLanguages;
}

std::string LanguagePack::Format(const std::string& text, const std::string& arg0) {
    // Passing "{1}" as its own replacement leaves that mark as it was: "{0} of {1}" with "5" gives
    // "5 of {1}".
    return Format(text, arg0, "{1}");
}

// One pass over the text, so a name that itself reads "{1}" is never filled in again.
std::string LanguagePack::Format(const std::string& text, const std::string& arg0,
                                 const std::string& arg1) {
    std::string out;
    std::size_t from = 0;
    // from marks the first character not yet copied, and each search resumes there, behind
    // inserted arguments.
    for (std::size_t at = text.find('{'); at != std::string::npos; at = text.find('{', from)) {
        const std::string_view rest = std::string_view(text).substr(at);
        out.append(text, from, at - from);
        if (rest.starts_with("{0}"))
            out += arg0;
        else if (rest.starts_with("{1}"))
            out += arg1;
        else {
            // Only the brace is copied, so a mark right behind it still counts: "{{0}" with "x"
            // gives "{x".
            out += '{';
            from = at + 1;
            continue;
        }
        from = at + 3;
    }
    out.append(text, from, std::string::npos);
    return out;
}

void LanguagePack::Reset() {
    // Drops the packs of all bases as well as the language choice, so each base can be created
    // anew.
    state() = State{};
}
