/*
 * Turns labels into cached textures and measures them with the same layout code. A lookup builds a
 * string key from what affects the picture; on a miss the label is split into word pieces, laid
 * out at shrinking font sizes until it fits or reaches its minimum, drawn onto a surface and
 * uploaded as a texture. Measuring follows the same path but stops before drawing and stores no
 * entry. Fonts are opened on demand and kept until the cache is destroyed, while textures live
 * until they are evicted. Once neither font file can be opened, lookups return null.
 */
#include "os/sdl/text_cache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/widgets.h"
#include "os/log.h"

namespace eng {
namespace {

// run points into the vector passed to Tokens, so that vector must outlive its pieces. width stays
// 0 until a layout measures the text at a given pixel size.
struct Piece {
    std::string text;
    const TextRun* run;
    int width = 0;
};

// width is the sum of the piece widths. A line without pieces is a blank one and still takes a
// full line's height.
struct Line {
    std::vector<Piece> pieces;
    int width = 0;
};

// Channels outside 0 to 1 are clamped before the cast, which would otherwise wrap. 0.5 gives
// 127.5, rounded to 128.
SDL_Color ToSdl(Color c) {
    auto u = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return {u(c.r), u(c.g), u(c.b), u(c.a)};
}

// The share of a line's spare width that goes to its left. Only the horizontal part of the
// alignment counts here; a value not listed is centred.
float AlignX(Align a) {
    switch (a) {
        case Align::TopLeft:
        case Align::Left:
        case Align::BottomLeft:
            return 0;
        case Align::TopRight:
        case Align::Right:
        case Align::BottomRight:
            return 1;
        default:
            return 0.5f;
    }
}

// Two decimals are kept: 1.5 becomes "150,", and values that round to the same hundredth share a
// key. The comma keeps neighbouring numbers from running together.
void AppendKey(std::string& key, float v) {
    key += std::to_string(std::lround(v * 100));
    key += ',';
}

void AppendColor(std::string& key, Color c, bool withAlpha) {
    const SDL_Color s = ToSdl(c);
    key += std::to_string(s.r) + ',' + std::to_string(s.g) + ',' + std::to_string(s.b) + ',';
    if (withAlpha) key += std::to_string(s.a) + ',';
}

// Words with their trailing spaces, and line breaks as "\n" pieces.
std::vector<Piece> Tokens(const std::vector<TextRun>& runs) {
    std::vector<Piece> out;
    for (const TextRun& r : runs) {
        std::size_t i = 0;
        while (i < r.text.size()) {
            if (r.text[i] == '\n') {
                out.push_back({"\n", &r});
                ++i;
                continue;
            }
            std::size_t end = r.text.find_first_of(" \n", i);
            // The piece takes in the spaces after its word. With a space at i the word is empty
            // and the piece is spaces only, so i still moves forward and the loop ends.
            if (end == std::string::npos) end = r.text.size();
            while (end < r.text.size() && r.text[end] == ' ') ++end;
            out.push_back({r.text.substr(i, end - i), &r});
            i = end;
        }
    }
    return out;
}

// Blending onto a clear surface leaves colours multiplied by their coverage;
// textures are drawn with straight alpha, so divide it back out.
void Unpremultiply(SDL_Surface* s) {
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const Uint32 p = row[x];
            const Uint32 a = p >> 24;
            if (a == 0 || a == 255) continue;
            // Rounded division by the alpha: a stored 100 at alpha 128 gives (25500 + 64) / 128 =
            // 199. The cap at 255 stops rounding errors from spilling into the next channel.
            auto ch = [&](int shift) {
                return std::min<Uint32>(255, (((p >> shift) & 0xff) * 255 + a / 2) / a);
            };
            row[x] = (a << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
        }
    }
    SDL_UnlockSurface(s);
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::string fontDir)
    : renderer_(renderer), fontDir_(std::move(fontDir)) {}

// Must run while the renderer and SDL_ttf are still up, since both textures and fonts are released
// through them.
TextCache::~TextCache() {
    for (auto& [key, e] : entries_) {
        if (e.texture != nullptr) SDL_DestroyTexture(e.texture);
    }
    for (auto& [key, f] : fonts_) {
        if (f != nullptr) TTF_CloseFont(f);
    }
}

// Outline and style are settings of the TTF_Font itself, so each combination gets its own font
// object rather than changing a shared one.
TTF_Font* TextCache::Font(int pixels, bool bold, bool italic, int outline) {
    const auto key = std::make_tuple(pixels, bold, italic, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // The face asked for, else the other one: a missing bold face is drawn
    // as the regular one made bold, so labels never vanish for want of a file.
    const std::string regular = fontDir_ + "/DejaVuSans.ttf";
    const std::string boldFile = fontDir_ + "/DejaVuSans-Bold.ttf";
    const std::string& wanted = bold ? boldFile : regular;
    const std::string& other = bold ? regular : boldFile;
    int style = italic ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL;
    TTF_Font* f = TTF_OpenFont(wanted.c_str(), pixels);
    if (f == nullptr) {
        f = TTF_OpenFont(other.c_str(), pixels);
        if (f != nullptr && bold) style |= TTF_STYLE_BOLD;
        if (missingFonts_.insert(wanted).second) {
            LogWarning("Cannot open font " + wanted +
                       (f != nullptr ? ": using " + other + " instead" : ": labels are not drawn"));
        }
    }
    if (f == nullptr) {
        fontsOk_ = false;
    } else {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        TTF_SetFontStyle(f, style);
        if (outline > 0) TTF_SetFontOutline(f, outline);
    }
    // A failed open is stored as null too, so the same request does not go back to the disk.
    fonts_[key] = f;
    return f;
}

const TextCache::Entry* TextCache::Get(const Text& label, float rectWidth, float rectHeight,
                                       float scale, long frame) {
    if (!fontsOk_) return nullptr;
    std::string key = label.text();
    // Separates the free text from the fields, so a label ending in digits cannot run into its
    // font size.
    key += '\x1f';
    key += std::to_string(label.fontSize) + ',' + std::to_string(label.minFontSize) + ',';
    key += label.bold ? "b," : "r,";
    key += label.richText ? "m," : "p,";
    key += label.wrap ? "w," : "n,";
    key += std::to_string(static_cast<int>(label.alignment)) + ',';
    // The label's own alpha is left out because it is applied at drawing time; the outline's alpha
    // is baked into the texture, so it has to be part of the key.
    AppendColor(key, label.color, false);
    AppendColor(key, label.outline, true);
    AppendKey(key, scale);
    // The rect matters only when it changes the layout.
    if (label.wrap || label.minFontSize > 0) AppendKey(key, std::floor(rectWidth));
    if (label.minFontSize > 0) AppendKey(key, std::floor(rectHeight));

    auto it = entries_.find(key);
    if (it == entries_.end())
        it = entries_.emplace(key, Build(label, rectWidth, rectHeight, scale)).first;
    // The returned pointer stays valid until Evict drops the entry, as adding to a std::map does
    // not move its other elements. An entry without a texture is cached like any other.
    it->second.lastUsed = frame;
    return &it->second;
}

void TextCache::Evict(long frame, long frames) {
    std::erase_if(entries_, [&](auto& kv) {
        // With frame 500 and frames 120, an entry last used in frame 380 stays and one from 379
        // goes.
        if (frame - kv.second.lastUsed <= frames) return false;
        if (kv.second.texture != nullptr) SDL_DestroyTexture(kv.second.texture);
        return true;
    });
}

TextCache::Measured TextCache::Measure(const Text& label, float rectWidth, float rectHeight,
                                       float scale) {
    Measured m;
    // This value and the defaults stand when Build returns early, for an empty label or a missing
    // font.
    m.fontSize = label.fontSize;
    Build(label, rectWidth, rectHeight, scale, &m);
    return m;
}

TextCache::Entry TextCache::Build(const Text& label, float rectWidth, float rectHeight, float scale,
                                  Measured* measured) {
    Entry entry;
    std::vector<TextRun> plain;
    // Without rich text the whole string is one unstyled run, so both kinds of label share the
    // code below.
    if (!label.richText) plain.push_back({label.text(), false, {}, false, false});
    const std::vector<TextRun>& runs = label.richText ? label.runs() : plain;
    std::vector<Piece> tokens = Tokens(runs);
    if (tokens.empty()) return entry;

    const bool outlined = label.outline.a > 0;
    const float maxW = std::max(rectWidth, 1.f);
    auto fontFor = [&](int px, const TextRun* r) {
        return Font(px, label.bold || r->bold, r->italic, 0);
    };

    // Lays the tokens out at a pixel size; false when a font is missing.
    std::vector<Line> lines;
    int lineSkip = 0;
    auto layout = [&](int px) {
        lines.assign(1, {});
        TTF_Font* base = Font(px, label.bold, false, 0);
        if (base == nullptr) return false;
        // Every line has the height of the label's own face, whatever styles its runs use.
        lineSkip = TTF_FontLineSkip(base);
        for (Piece p : tokens) {
            if (p.text == "\n") {
                lines.emplace_back();
                continue;
            }
            TTF_Font* f = fontFor(px, p.run);
            if (f == nullptr) return false;
            int w = 0, h = 0;
            TTF_SizeUTF8(f, p.text.c_str(), &w, &h);
            p.width = w;
            // A word that would cross the right edge starts a new line; its
            // trailing spaces do not count.
            int wordW = w;
            const auto last = p.text.find_last_not_of(' ');
            if (last != std::string::npos && last + 1 < p.text.size()) {
                TTF_SizeUTF8(f, p.text.substr(0, last + 1).c_str(), &wordW, &h);
            }
            Line& cur = lines.back();
            // A word wider than the rect stays alone on its line instead of leaving blank lines
            // before it. With maxW 100 and 70 used, a word of 30 (35 with its space) still fits;
            // the trimming below brings the line from 105 back to 100.
            if (label.wrap && !cur.pieces.empty() && static_cast<float>(cur.width + wordW) > maxW)
                lines.emplace_back();
            lines.back().pieces.push_back(p);
            lines.back().width += w;
        }
        // Trailing spaces of a line take no room.
        for (Line& l : lines) {
            if (l.pieces.empty()) continue;
            Piece& p = l.pieces.back();
            const auto last = p.text.find_last_not_of(' ');
            const std::string trimmed = last == std::string::npos ? "" : p.text.substr(0, last + 1);
            if (trimmed.size() != p.text.size()) {
                int w = 0, h = 0;
                if (!trimmed.empty()) TTF_SizeUTF8(fontFor(px, p.run), trimmed.c_str(), &w, &h);
                l.width -= p.width - w;
                p.width = w;
                // Only the copy in lines is cut; tokens keeps its spaces for the next size tried.
                p.text = trimmed;
            }
        }
        return true;
    };

    int size = label.fontSize;
    const int minSize =
        label.minFontSize > 0 ? std::min(label.minFontSize, label.fontSize) : label.fontSize;
    bool fits = false;
    for (;;) {
        const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
        if (!layout(px)) return entry;
        int widest = 0;
        for (const Line& l : lines) widest = std::max(widest, l.width);
        fits =
            static_cast<float>(lineSkip) * static_cast<float>(lines.size()) <= rectHeight + 0.5f &&
            static_cast<float>(widest) <= rectWidth + 0.5f;
        // With font size 24 and minimum 18, at most seven layouts are tried, and 18 is used even
        // if it does not fit. Without a minimum, minSize equals size and the loop runs once.
        if (fits || size <= minSize) break;
        --size;
    }
    if (measured != nullptr) {
        int widest = 0;
        for (const Line& l : lines) widest = std::max(widest, l.width);
        *measured = {size, fits, widest, lineSkip * static_cast<int>(lines.size()),
                     static_cast<int>(lines.size())};
        return entry;
    }
    const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
    // The outline grows with the letters but is at least one pixel: size 28 at scale 2 gives 4.
    const int pad =
        outlined
            ? std::max(1, static_cast<int>(std::lround(scale * static_cast<float>(size) / 14.f)))
            : 0;

    int widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    const int w = widest + 2 * pad;
    // The extra pad / 2 makes room for the outline, which is drawn that much lower than the
    // letters.
    const int h = lineSkip * static_cast<int>(lines.size()) + 2 * pad + pad / 2;
    if (widest <= 0) return entry;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (canvas == nullptr) return entry;
    SDL_FillRect(canvas, nullptr, 0);

    const float ax = AlignX(label.alignment);
    // Takes over the surface and frees it after the copy; a null one, from a failed render, is
    // skipped.
    auto blit = [&](SDL_Surface* s, int x, int y, SDL_BlendMode mode, Uint8 alpha) {
        if (s == nullptr) return;
        SDL_SetSurfaceBlendMode(s, mode);
        SDL_SetSurfaceAlphaMod(s, alpha);
        SDL_Rect dst{x, y, s->w, s->h};
        SDL_BlitSurface(s, nullptr, canvas, &dst);
        SDL_FreeSurface(s);
    };
    // Outlines first for every line, so no outline covers a neighbour's letters.
    for (int pass = outlined ? 0 : 1; pass < 2; ++pass) {
        int y = pad;
        for (const Line& l : lines) {
            // Lines are aligned within the widest line, not the rect: a line of 120 in a widest of
            // 200, centred, starts 40 pixels in.
            int x = pad + static_cast<int>(std::lround(static_cast<float>(widest - l.width) * ax));
            for (const Piece& p : l.pieces) {
                if (!p.text.empty()) {
                    const bool bold = label.bold || p.run->bold;
                    // The label's colour is drawn opaque because its alpha comes later; a run's
                    // own colour keeps its alpha, which is baked in.
                    const Color c = p.run->hasColor
                                        ? p.run->color
                                        : Color{label.color.r, label.color.g, label.color.b, 1};
                    if (pass == 0) {
                        TTF_Font* of = Font(px, bold, p.run->italic, pad);
                        SDL_Color oc = ToSdl(label.outline);
                        const Uint8 oa = oc.a;
                        oc.a = 255;
                        if (of != nullptr) {
                            // An outlined glyph surface is larger by pad on each side, so it
                            // starts pad further left and up to stay around its letter.
                            blit(TTF_RenderUTF8_Blended(of, p.text.c_str(), oc), x - pad,
                                 y - pad + pad / 2, SDL_BLENDMODE_BLEND, oa);
                        }
                    } else {
                        SDL_Color fc = ToSdl(c);
                        const Uint8 fa = fc.a;
                        fc.a = 255;
                        blit(TTF_RenderUTF8_Blended(fontFor(px, p.run), p.text.c_str(), fc), x, y,
                             SDL_BLENDMODE_BLEND, fa);
                    }
                }
                x += p.width;
            }
            y += lineSkip;
        }
    }
    // Has to wait until the last blit, since further blending needs the multiplied colours.
    Unpremultiply(canvas);
    entry.texture = SDL_CreateTextureFromSurface(renderer_, canvas);
    SDL_FreeSurface(canvas);
    if (entry.texture != nullptr) {
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        entry.width = w;
        entry.height = h;
    }
    return entry;
}

}  // namespace eng
