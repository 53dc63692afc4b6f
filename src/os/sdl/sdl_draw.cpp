/*
 * Turns the node trees into a flat list of resolved items, fingerprints that list, and draws it
 * with an SDL renderer. Collect must run first, since Hash and Render both work from the list and
 * the fit it leaves behind. The items point at live Image and Text components, so the tree must
 * not lose any between Collect and Render. Opacity, tint and clipping are settled during the walk;
 * fills, borders and alignment are worked out while drawing.
 */
#include "os/sdl/sdl_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/engine.h"
#include "engine/widgets.h"
#include "os/sdl/text_cache.h"

namespace eng {
namespace {

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Clamps before scaling, so a tint product above 1 ends at 255 rather than wrapping; 0.5 gives
// 128.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}

// Rects that don't meet give zero width and height, which Walk takes as nothing left to show.
SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{};
    if (SDL_IntersectRect(&a, &b, &r) == SDL_FALSE) return {0, 0, 0, 0};
    return r;
}

// Where a label's block sits inside its rect (0 = start, 1 = end).
Vec2 AlignFactors(Align a) {
    switch (a) {
        case Align::TopLeft:
            return {0, 0};
        case Align::Top:
            return {0.5f, 0};
        case Align::TopRight:
            return {1, 0};
        case Align::Left:
            return {0, 0.5f};
        case Align::Center:
            return {0.5f, 0.5f};
        case Align::Right:
            return {1, 0.5f};
        case Align::BottomLeft:
            return {0, 1};
        case Align::Bottom:
            return {0.5f, 1};
        case Align::BottomRight:
            return {1, 1};
    }
    return {0.5f, 0.5f};
}

// Xors a byte in and then multiplies, as FNV-1a does, so the order of the bytes counts as well as
// their values.
void Mix(std::uint64_t& h, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}

// Hashes the raw bytes, so T must be a plain value without pointers to follow or padding. 0 and -0
// hash differently, which costs no more than a redraw.
template <class T>
void MixValue(std::uint64_t& h, const T& v) {
    Mix(h, &v, sizeof v);
}

// An object's identity (its address), not its contents.
void MixPointer(std::uint64_t& h, const void* p) {
    MixValue(h, reinterpret_cast<std::uintptr_t>(p));
}

}  // namespace

// The persistent tree is walked last and so lands on top of the scene.
void Drawer::Collect(Engine& engine, const CanvasFit& fit) {
    fit_ = fit;
    items_.clear();
    Walk(engine.sceneRoot(), 1, nullptr);
    Walk(engine.persistentRoot(), 1, nullptr);
}

// Adds a node's own graphics before its children, so children cover their parent and later
// siblings cover earlier ones. Opacity multiplies on the way down: a 0.5 group inside a 0.5 group
// draws at 0.25. A null clip means no clipping.
void Drawer::Walk(const Node& n, float alpha, const SDL_Rect* clip) {
    if (!n.activeSelf() || n.isDestroyed()) return;
    if (auto* g = n.GetComponent<CanvasGroup>()) alpha *= g->alpha;
    // Leaves out the whole subtree, as no child can raise the product above zero again.
    if (alpha <= 0) return;
    const Rect r = n.WorldRect();
    const Vec2 p = fit_.ToPixels({r.x, r.y});
    const SDL_FRect px{p.x, p.y, r.w * fit_.scale, r.h * fit_.scale};

    const Button* button = n.GetComponent<Button>();
    for (const auto& c : n.components()) {
        // A disabled component hides just itself; the node's children are still walked.
        if (c->isDestroyed() || !c->enabled()) continue;
        DrawItem item;
        if (auto* img = dynamic_cast<const Image*>(c.get()))
            item.image = img;
        else if (auto* txt = dynamic_cast<const Text*>(c.get()))
            item.text = txt;
        else
            continue;
        const auto* graphic = static_cast<const Graphic*>(c.get());
        item.color = graphic->color;
        // Without a target graphic the tint goes to the images on the button's node, and its texts
        // keep their colour.
        if (button != nullptr && (button->targetGraphic == graphic ||
                                  (button->targetGraphic == nullptr && item.image))) {
            item.color = Multiply(item.color, button->tint());
        }
        item.color.a *= alpha;
        // Invisible items stay out of the list, so changes to them don't alter the hash or cause a
        // redraw.
        if (item.color.a <= 0) continue;
        item.rect = px;
        // Copied by value, because the clip pointer refers to a local of a calling Walk and is
        // gone by the time Render runs.
        if (clip != nullptr) {
            item.clipped = true;
            item.clip = *clip;
        }
        items_.push_back(item);
    }
    SDL_Rect own{};
    // Set after this node's graphics are queued, so they obey the parent's clip and just the
    // children get the new one. Rounding goes outward to keep partly covered pixels: x 10.4 with
    // width 20.2 ends at 30.6, giving x 10 and width 21.
    if (n.clipChildren) {
        own = {static_cast<int>(std::floor(px.x)), static_cast<int>(std::floor(px.y)),
               static_cast<int>(std::ceil(px.x + px.w) - std::floor(px.x)),
               static_cast<int>(std::ceil(px.y + px.h) - std::floor(px.y))};
        if (clip != nullptr) own = Intersect(own, *clip);
        if (own.w <= 0 || own.h <= 0) return;
        clip = &own;
    }
    for (std::size_t i = 0; i < n.childCount(); ++i) Walk(*n.child(i), alpha, clip);
}

// Whatever changes the picture has to be mixed in here, or a change to it would go undrawn until
// something else changed. A label's string is covered by its revision, and a sprite by its
// address.
std::uint64_t Drawer::Hash() const {
    std::uint64_t h = 1469598103934665603ull;
    // Scale counts by itself, since border thickness and text size depend on it even where the
    // rects come out equal.
    MixValue(h, fit_.scale);
    for (const DrawItem& it : items_) {
        MixValue(h, it.rect);
        MixValue(h, it.clipped);
        if (it.clipped) MixValue(h, it.clip);
        MixValue(h, it.color);
        if (const Image* img = it.image) {
            MixPointer(h, img);
            MixPointer(h, img->sprite.get());
            MixValue(h, img->type);
            MixValue(h, img->fillMethod);
            MixValue(h, img->fillOrigin);
            MixValue(h, img->fillAmount);
            MixValue(h, img->preserveAspect);
        } else if (const Text* t = it.text) {
            MixPointer(h, t);
            MixValue(h, t->revision());
            MixValue(h, t->fontSize);
            MixValue(h, t->minFontSize);
            MixValue(h, t->bold);
            MixValue(h, t->wrap);
            MixValue(h, t->alignment);
            MixValue(h, t->outline);
            MixValue(h, t->richText);
        }
    }
    return h;
}

// The clip rect is renderer state that outlasts a draw call, so it is lifted at the first
// unclipped item after a clipped one, and again at the end so that later drawing isn't cut.
void Drawer::Render(long frame) {
    bool clipping = false;
    for (const DrawItem& it : items_) {
        if (it.clipped) {
            SDL_RenderSetClipRect(renderer_, &it.clip);
            clipping = true;
        } else if (clipping) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            clipping = false;
        }
        if (it.image != nullptr)
            DrawImage(it);
        else
            DrawText(it, frame);
    }
    if (clipping) SDL_RenderSetClipRect(renderer_, nullptr);
    // Comes after the loop, when the labels drawn have been requested with this frame number.
    text_.Evict(frame);
}

// Picks one of three ways to draw: a coloured rectangle, nine stretched pieces, or the picture
// whole or cut by its fill amount. The early returns on empty rects and zero amounts also keep the
// divisions further down away from zero sizes.
void Drawer::DrawImage(const DrawItem& item) {
    const Image& img = *item.image;
    const SDL_FRect& d = item.rect;
    if (d.w <= 0 || d.h <= 0) return;
    const Sprite* s = img.sprite.get();
    auto* tex = s != nullptr ? static_cast<SDL_Texture*>(s->texture.get()) : nullptr;
    SDL_Color c{Byte(item.color.r), Byte(item.color.g), Byte(item.color.b), Byte(item.color.a)};
    const bool filled = img.type == Image::Type::Filled;
    // The fill amount counts for the Filled type alone; other types draw in full whatever it
    // holds.
    const float amount = filled ? Clamp01(img.fillAmount) : 1.f;
    if (amount <= 0) return;

    // A picture of one colour over its whole rect (dimmers, fades, plain
    // backgrounds) looks the same as a fill in its colour, without scaling.
    const bool asFill = tex != nullptr && s->solid && !img.preserveAspect &&
                        !(filled && img.fillMethod == Image::FillMethod::Radial360);
    if (asFill) {
        // Multiplies two bytes as fractions of 255, rounded, the way texture modulation would tint
        // the picture: 255 with 128 stays 128, and 128 with 128 gives 64.
        auto times = [](Uint8 a, Uint8 b) { return static_cast<Uint8>((a * b + 127) / 255); };
        c = {times(c.r, s->solidRgba[0]), times(c.g, s->solidRgba[1]), times(c.b, s->solidRgba[2]),
             times(c.a, s->solidRgba[3])};
    }
    if (tex == nullptr || asFill) {
        // No picture: a plain rectangle in the colour (panels, bars, fades).
        SDL_FRect r = d;
        // Origin 1 grows from the right: x 100, width 200 and amount 0.25 give a bar 50 wide at x
        // 250. In the vertical case origin 0 is the bottom, and y grows downward, so the top edge
        // has to move.
        if (filled && img.fillMethod == Image::FillMethod::Horizontal) {
            r.w = d.w * amount;
            if (img.fillOrigin == 1) r.x = d.x + d.w - r.w;
        } else if (filled && img.fillMethod == Image::FillMethod::Vertical) {
            r.h = d.h * amount;
            if (img.fillOrigin == 0) r.y = d.y + d.h - r.h;
        }
        // An opaque fill is a plain copy, many times cheaper than a blend in software.
        SDL_SetRenderDrawBlendMode(renderer_, c.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    // Colour, alpha and blend mode stick to the texture, which several items may share, so they
    // are set anew for every draw.
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_SetTextureBlendMode(tex,
                            s->opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const float sw = static_cast<float>(s->width), sh = static_cast<float>(s->height);
    const float sx = static_cast<float>(s->srcX), sy = static_cast<float>(s->srcY);
    // Takes source positions in texture pixels and rounds them to whole ones, keeping at least one
    // pixel so that a thin sliver still samples something. Empty pieces, such as those of a zero
    // border, are skipped.
    auto copy = [&](float x, float y, float w, float h, SDL_FRect dst) {
        if (w <= 0 || h <= 0 || dst.w <= 0 || dst.h <= 0) return;
        const SDL_Rect src{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                           std::max(1, static_cast<int>(std::lround(w))),
                           std::max(1, static_cast<int>(std::lround(h)))};
        SDL_RenderCopyF(renderer_, tex, &src, &dst);
    };

    if (img.type == Image::Type::Sliced) {
        const auto& b = s->border;
        float l = static_cast<float>(b[0]), t = static_cast<float>(b[1]);
        float r = static_cast<float>(b[2]), bo = static_cast<float>(b[3]);
        // Borders keep their size in canvas units, shrinking only when the rect is too small for
        // them.
        float k = fit_.scale;
        // One factor serves both axes, so corners keep their shape. With borders of 20 and 20,
        // scale 2 and a rect 60 wide, k falls from 2 to 1.5; the two borders then take 30 pixels
        // each and the middle column vanishes.
        if (l + r > 0) k = std::min(k, d.w / (l + r));
        if (t + bo > 0) k = std::min(k, d.h / (t + bo));
        // Whole-pixel edges, so neighbouring pieces meet without seams.
        const float xs[4] = {std::round(d.x), std::round(d.x + l * k),
                             std::round(d.x + d.w - r * k), std::round(d.x + d.w)};
        const float ys[4] = {std::round(d.y), std::round(d.y + t * k),
                             std::round(d.y + d.h - bo * k), std::round(d.y + d.h)};
        // Source cuts use the full border sizes; k shrinks the drawn pieces alone.
        const float us[4] = {sx, sx + l, sx + sw - r, sx + sw};
        const float vs[4] = {sy, sy + t, sy + sh - bo, sy + sh};
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                copy(us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row],
                     {xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]});
            }
        }
        return;
    }

    SDL_FRect dst = d;
    if (img.preserveAspect && sw > 0 && sh > 0) {
        // The smaller ratio fits the picture inside the rect, centred: 100 by 50 in 200 by 200
        // gives k 2, so 200 by 100 placed 50 down.
        const float k = std::min(d.w / sw, d.h / sh);
        dst = {d.x + (d.w - sw * k) / 2, d.y + (d.h - sh * k) / 2, sw * k, sh * k};
    }
    if (!filled || amount >= 1) {
        copy(sx, sy, sw, sh, dst);
        return;
    }
    // Straight fills cut source and target by the same fraction, so the picture is uncovered
    // rather than squeezed. A sprite 80 high at 0.25 from the bottom shows its last 20 rows in the
    // lowest quarter.
    switch (img.fillMethod) {
        case Image::FillMethod::Horizontal: {
            const float w = sw * amount;
            const bool right = img.fillOrigin == 1;
            copy(right ? sx + sw - w : sx, sy, w, sh,
                 {right ? dst.x + dst.w * (1 - amount) : dst.x, dst.y, dst.w * amount, dst.h});
            break;
        }
        case Image::FillMethod::Vertical: {
            const float h = sh * amount;
            const bool top = img.fillOrigin == 1;
            copy(sx, top ? sy : sy + sh - h, sw, h,
                 {dst.x, top ? dst.y : dst.y + dst.h * (1 - amount), dst.w, dst.h * amount});
            break;
        }
        case Image::FillMethod::Radial360: {
            // A fan from the centre, clockwise from the origin side (0 bottom,
            // 1 right, 2 top, 3 left), through the rect's corners so its edges stay straight.
            int tw = 0, th = 0;
            // Vertex coordinates are fractions of the whole texture, which can be larger than the
            // sprite's part of it, so the sprite's own size won't do.
            SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
            if (tw <= 0 || th <= 0) return;
            constexpr float kPi = 3.14159265f;
            // Angles run clockwise from straight up, matching the sine and negated cosine below: 0
            // is top, half pi is right.
            const float starts[4] = {kPi, kPi / 2, 0, 3 * kPi / 2};
            const float start = starts[std::clamp(img.fillOrigin, 0, 3)];
            const float sweep = 2 * kPi * amount;
            const float hw = dst.w / 2, hh = dst.h / 2;
            std::vector<float> angles;
            constexpr int kSteps = 48;
            // These angles are relative to the start, from 0 to the full sweep.
            for (int i = 0; i <= kSteps; ++i)
                angles.push_back(sweep * static_cast<float>(i) / kSteps);
            // The angle from straight up to the top right corner; a square gives a quarter of pi,
            // and the other three follow by symmetry.
            const float corner = std::atan2(hw, hh);
            for (float a : {corner, kPi - corner, kPi + corner, 2 * kPi - corner}) {
                // Adding two full turns keeps fmod's input positive, as it would otherwise return
                // a negative remainder. For a square filled to 0.25 from the top, the sweep is
                // about 1.571 and just the corner at 0.785 is added.
                float rel = std::fmod(a - start + 4 * kPi, 2 * kPi);
                if (rel > 0 && rel < sweep) angles.push_back(rel);
            }
            // Neighbouring angles become triangles, so the corners must be moved into their places
            // among the steps.
            std::sort(angles.begin(), angles.end());
            auto vertex = [&](float px, float py) {
                SDL_Vertex v{};
                v.position = {px, py};
                v.color = c;
                v.tex_coord = {(sx + (px - dst.x) / dst.w * sw) / static_cast<float>(tw),
                               (sy + (py - dst.y) / dst.h * sh) / static_cast<float>(th)};
                return v;
            };
            const float cx = dst.x + hw, cy = dst.y + hh;
            std::vector<SDL_Vertex> verts;
            for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
                verts.push_back(vertex(cx, cy));
                for (float a : {angles[i], angles[i + 1]}) {
                    const float dx = std::sin(start + a), dy = -std::cos(start + a);
                    // Distance from the centre to the rect's edge along this direction, the nearer
                    // of the side and the top or bottom. A direction parallel to an axis gets a
                    // huge number instead of a division by zero: straight up with hw 50 and hh 30
                    // gives 30.
                    const float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f,
                                             std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
                    verts.push_back(vertex(cx + dx * t, cy + dy * t));
                }
            }
            // No index list: every three vertices in a row form one triangle.
            SDL_RenderGeometry(renderer_, tex, verts.data(), static_cast<int>(verts.size()),
                               nullptr, 0);
            break;
        }
    }
}

// Asks the cache for the label's texture at this rect and scale, then places it by the alignment.
// A label wider than its rect spills out by the same factors: 120 in 100, centred, starts 10
// pixels to the left.
void Drawer::DrawText(const DrawItem& item, long frame) {
    const Text& t = *item.text;
    const TextCache::Entry* e = text_.Get(t, item.rect.w, item.rect.h, fit_.scale, frame);
    if (e == nullptr || e->texture == nullptr) return;
    const Vec2 a = AlignFactors(t.alignment);
    const float w = static_cast<float>(e->width), h = static_cast<float>(e->height);
    // Whole-pixel positions keep the glyphs sharp, as the texture is copied at its own size.
    const SDL_FRect dst{std::round(item.rect.x + (item.rect.w - w) * a.x),
                        std::round(item.rect.y + (item.rect.h - h) * a.y), w, h};
    // The label's own colour is baked in; a button's tint and the opacity are applied here.
    const Color tint{item.color.r / std::max(t.color.r, 1e-3f),
                     item.color.g / std::max(t.color.g, 1e-3f),
                     item.color.b / std::max(t.color.b, 1e-3f), item.color.a};
    SDL_SetTextureColorMod(e->texture, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(e->texture, Byte(item.color.a));
    SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
}

}  // namespace eng
