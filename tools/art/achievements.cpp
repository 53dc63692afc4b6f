// Achievement medals, earned and not yet earned.
#include <cmath>
#include <string>

#include "art.h"

namespace art {

namespace {

// Selects the drawing in emblem(); a new value needs a case there, as the switch has no default.
enum class Emblem {
    Fold,
    Raise,
    Stakes,
    Trophy,
    Bolt,
    Cards,
    Flame,
    Stacks,
    Crown,
    Level,
    Knockout
};

// Covers the ids from first to first + count - 1, one per tier: {8, 2} stands for ids 8 and 9. The
// ranges must not overlap, or two medals would get the same picture name. Together the groups
// below cover 0 to 39 without a gap.
struct Group {
    int first, count;
    uint32_t colour;
    Emblem emblem;
};

// Ids in order: folds, bets, stakes played, stakes won, all-in wins, hands
// played, win streaks, chip records, hands won, levels, bots knocked out.
const Group groups[] = {
    {0, 3, 0x4a6a9a, Emblem::Fold},      {3, 3, 0xc8403a, Emblem::Raise},
    {6, 1, 0x2a9a9a, Emblem::Stakes},    {7, 1, 0x7a3ab0, Emblem::Trophy},
    {8, 2, 0xe07a2a, Emblem::Bolt},      {10, 5, 0x2a8a4a, Emblem::Cards},
    {15, 5, 0xd03a5a, Emblem::Flame},    {20, 5, 0xa0782a, Emblem::Stacks},
    {25, 5, 0x2a5ad0, Emblem::Crown},    {30, 5, 0x5a4ad0, Emblem::Level},
    {35, 5, 0x8a2a2a, Emblem::Knockout},
};

// The two ends of a gradient; medal() swaps its direction between the rim and the inner ring.
struct Metal {
    Rgb light, dark;
};

// Takes the level worked out in medal(), not the raw tier. Level 4, the highest in use, falls to
// the default.
Metal metal(int tier) {
    switch (tier) {
        case 0:
            return {hex(0xf0b888), hex(0x8a5024)};
        case 1:
            return {hex(0xf6f8fc), hex(0x7a8494)};
        case 2:
            return {hex(0xffe88a), hex(0xb07410)};
        case 3:
            return {hex(0xe8fbff), hex(0x4a8aa8)};
        default:
            return {hex(0xffc8f0), hex(0x9a2a7a)};
    }
}

const Rgb ink = hex(0xfffaf0);

// The card is drawn around the origin, 22 by 30, so x and y give its centre and it turns about
// that point. Save and restore keep the shift and rotation from leaking into the rest of the
// emblem.
void miniCard(cairo_t* cr, double x, double y, double angle, bool faceUp) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    roundRect(cr, -11, -15, 22, 30, 3.5);
    setColour(cr, ink);
    fillWithEdge(cr, hex(0x000000, 0.35), 1);
    if (faceUp) {
        cairo_new_path(cr);
        suitPath(cr, Suit::Spades, 0, 1, 13);
        setColour(cr, hex(0x1b1d24));
    } else {
        // Inset by 3.5 on every side (11 - 7.5 and 15 - 11.5), which leaves a border of the card's
        // own colour around the back.
        roundRect(cr, -7.5, -11.5, 15, 23, 2);
        setColour(cr, hex(0xc8323c));
    }
    // Fills whichever path and colour the branch above has set up.
    cairo_fill(cr);
    cairo_restore(cr);
}

// Draws around (cx, cy) with y growing downwards, so cy - 20 is above the centre. The path is
// cleared first because leftovers would join the first shape. Line caps, width and colour stay
// changed in the context afterwards, so later steps must set their own.
void emblem(cairo_t* cr, Emblem e, double cx, double cy) {
    cairo_new_path(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (e) {
        case Emblem::Fold:
            // Opposite angles lean the two tops apart; a positive angle turns clockwise here.
            miniCard(cr, cx - 7, cy - 4, -0.3, false);
            miniCard(cr, cx + 7, cy - 4, 0.3, false);
            // An arrow pointing down: the shaft, then a head with its tip at cy + 25. The second
            // stroke reuses the colour and width, since cairo_stroke clears only the path.
            cairo_move_to(cr, cx, cy + 8);
            cairo_line_to(cr, cx, cy + 22);
            setColour(cr, ink);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            cairo_move_to(cr, cx - 7, cy + 17);
            cairo_line_to(cr, cx, cy + 25);
            cairo_line_to(cr, cx + 7, cy + 17);
            cairo_stroke(cr);
            break;
        case Emblem::Raise:
            // The lower chip comes first, so the one 5 units higher overlaps it.
            drawChip(cr, cx, cy + 10, 15, hex(0xd23a3a), 0.45);
            drawChip(cr, cx, cy + 5, 15, hex(0x2a6ad0), 0.45);
            cairo_move_to(cr, cx, cy - 2);
            cairo_line_to(cr, cx, cy - 22);
            setColour(cr, ink);
            cairo_set_line_width(cr, 4.5);
            cairo_stroke(cr);
            cairo_move_to(cr, cx - 9, cy - 13);
            cairo_line_to(cr, cx, cy - 23);
            cairo_line_to(cr, cx + 9, cy - 13);
            cairo_stroke(cr);
            break;
        case Emblem::Stakes: {
            static const uint32_t c[] = {0xd23a3a, 0x2a6ad0, 0x2a9a4a, 0x2a2a30, 0xe0a82e};
            for (int i = 0; i < 5; ++i) {
                // Spreads five chips evenly over an arc from 1.15 to 1.85 pi. The middle one, i =
                // 2, lands on 1.5 pi, straight up, at cy + 14 - 20 = cy - 6, leaving the space
                // under the arc for the label.
                double a = M_PI * (1.15 + 0.175 * i);
                drawChip(cr, cx + 20 * std::cos(a), cy + 14 + 20 * std::sin(a), 8.5, hex(c[i]),
                         0.5);
            }
            label(cr, Font::SansBold, 14, "x5", cx, cy + 12, ink, ink);
            break;
        }
        case Emblem::Trophy:
            cairo_move_to(cr, cx - 14, cy - 18);
            cairo_line_to(cr, cx + 14, cy - 18);
            cairo_curve_to(cr, cx + 14, cy + 2, cx + 8, cy + 8, cx, cy + 8);
            cairo_curve_to(cr, cx - 8, cy + 8, cx - 14, cy + 2, cx - 14, cy - 18);
            cairo_close_path(cr);
            setColour(cr, ink);
            cairo_fill(cr);
            cairo_arc(cr, cx - 14, cy - 10, 6, M_PI * 0.5, M_PI * 1.5);
            // Starts a new piece of path; otherwise cairo would draw a line across the cup from
            // the left handle to the right one.
            cairo_new_sub_path(cr);
            // Runs the other way round from the left handle's arc, so the curve bulges out to the
            // right.
            cairo_arc_negative(cr, cx + 14, cy - 10, 6, M_PI * 0.5, -M_PI * 0.5);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            // The stem spans cy + 7 to cy + 15, overlapping the bowl's bottom at cy + 8 and the
            // base's top at cy + 14, so no gap shows.
            cairo_rectangle(cr, cx - 3, cy + 7, 6, 8);
            roundRect(cr, cx - 11, cy + 14, 22, 6, 2);
            cairo_fill(cr);
            break;
        case Emblem::Bolt:
            cairo_move_to(cr, cx + 5, cy - 26);
            cairo_line_to(cr, cx - 14, cy + 3);
            cairo_line_to(cr, cx - 1, cy + 3);
            cairo_line_to(cr, cx - 6, cy + 26);
            cairo_line_to(cr, cx + 15, cy - 6);
            cairo_line_to(cr, cx + 2, cy - 6);
            cairo_close_path(cr);
            setColour(cr, hex(0xffe45a));
            fillWithEdge(cr, hex(0x7a4a0a), 1.5);
            break;
        case Emblem::Cards:
            miniCard(cr, cx - 12, cy + 2, -0.45, true);
            miniCard(cr, cx + 12, cy + 2, 0.45, true);
            // Drawn last so that the upright card lies over the two tilted ones.
            miniCard(cr, cx, cy - 2, 0, true);
            break;
        case Emblem::Flame:
            cairo_move_to(cr, cx, cy + 24);
            cairo_curve_to(cr, cx - 20, cy + 24, cx - 22, cy + 2, cx - 10, cy - 10);
            cairo_curve_to(cr, cx - 8, cy - 2, cx - 4, cy, cx - 2, cy);
            cairo_curve_to(cr, cx - 6, cy - 14, cx, cy - 22, cx + 6, cy - 28);
            cairo_curve_to(cr, cx + 6, cy - 16, cx + 22, cy - 8, cx + 18, cy + 10);
            cairo_curve_to(cr, cx + 16, cy + 20, cx + 8, cy + 24, cx, cy + 24);
            cairo_close_path(cr);
            // Equal x values make the gradient purely vertical, from the flame's tip at cy - 28 to
            // its foot at cy + 24.
            linear(cr, 0, cy - 28, 0, cy + 24, hex(0xffe45a), hex(0xff6a1a));
            cairo_fill(cr);
            // The inner flame ends at cy + 22, inside the outer one, and has to be painted after
            // it.
            cairo_move_to(cr, cx, cy + 22);
            cairo_curve_to(cr, cx - 9, cy + 22, cx - 9, cy + 10, cx - 3, cy + 4);
            cairo_curve_to(cr, cx - 1, cy + 10, cx + 3, cy + 10, cx + 4, cy + 6);
            cairo_curve_to(cr, cx + 10, cy + 12, cx + 8, cy + 22, cx, cy + 22);
            cairo_close_path(cr);
            setColour(cr, hex(0xfffbe0));
            cairo_fill(cr);
            break;
        case Emblem::Stacks:
            drawChip(cr, cx - 13, cy + 6, 11, hex(0xd23a3a), 0.45);
            drawChip(cr, cx - 13, cy + 1, 11, hex(0x2a2a30), 0.45);
            drawChip(cr, cx - 13, cy - 4, 11, hex(0xd23a3a), 0.45);
            // Coins rise by 12 each, at cy + 12, cy and cy - 12, with the middle one pushed 6 to
            // the right so the pile looks uneven.
            for (int i = 0; i < 3; ++i)
                drawCoin(cr, cx + 8 + (i == 1 ? 6 : 0), cy + 12 - i * 12, 11);
            break;
        case Emblem::Crown:
            cairo_move_to(cr, cx - 22, cy + 12);
            cairo_line_to(cr, cx - 24, cy - 12);
            cairo_line_to(cr, cx - 11, cy);
            cairo_line_to(cr, cx, cy - 18);
            cairo_line_to(cr, cx + 11, cy);
            cairo_line_to(cr, cx + 24, cy - 12);
            cairo_line_to(cr, cx + 22, cy + 12);
            cairo_close_path(cr);
            linear(cr, 0, cy - 18, 0, cy + 12, hex(0xfff2a0), hex(0xe0a020));
            cairo_fill(cr);
            roundRect(cr, cx - 22, cy + 12, 44, 7, 2);
            setColour(cr, hex(0xe0a020));
            cairo_fill(cr);
            for (int i = -1; i <= 1; ++i) {
                cairo_arc(cr, cx + i * 12, cy + 5, 2.6, 0, 2 * M_PI);
                // Zero is the middle jewel, which gets its own colour; the two outer ones share
                // the other.
                setColour(cr, i ? hex(0x2a6ad0) : hex(0xd23a3a));
                cairo_fill(cr);
            }
            break;
        case Emblem::Level:
            star(cr, cx, cy - 2, 24, 10, 5);
            linear(cr, 0, cy - 26, 0, cy + 20, hex(0xfff2a0), hex(0xe0a020));
            cairo_fill(cr);
            cairo_move_to(cr, cx - 8, cy + 2);
            cairo_line_to(cr, cx, cy - 6);
            cairo_line_to(cr, cx + 8, cy + 2);
            setColour(cr, hex(0x5a3a08));
            cairo_set_line_width(cr, 3.5);
            cairo_stroke(cr);
            break;
        case Emblem::Knockout:
            star(cr, cx, cy, 28, 17, 10, 0.1);
            setColour(cr, hex(0xffe45a));
            cairo_fill(cr);
            label(cr, Font::SansBold, 22, "KO", cx, cy, hex(0xd23a3a), hex(0x8a1a1a));
            break;
    }
}

// Paints from back to front on a 128 by 128 canvas: ribbon, rim, inner disc, emblem, star band,
// sheen. The order matters, as each layer covers part of the one before. Tier counts from 0 and
// must stay below tiers.
void medal(cairo_t* cr, const Group& g, int tier, int tiers) {
    // Placed above the middle of the canvas: the disc of radius 50 ends at y = 106, leaving room
    // for the ribbon down to 124.
    const double cx = 64, cy = 56;
    const Rgb c = hex(g.colour);
    // Shorter groups are shifted so that their top medal has the same metal, level 2. Three tiers
    // use 0, 1, 2; two tiers use 1, 2; a single one uses 2. Only groups of five reach levels 3 and
    // 4.
    const int level = tiers == 5 ? tier : tiers == 3 ? tier : tiers == 2 ? tier + 1 : 2;
    const Metal m = metal(level);
    // Ribbon tails.
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        // Side is -1 or 1 and mirrors the tail about cx. The tops at cy + 30 are hidden once the
        // disc is painted over them.
        cairo_move_to(cr, cx + side * 6, cy + 30);
        cairo_line_to(cr, cx + side * 30, cy + 34);
        cairo_line_to(cr, cx + side * 34, 124);
        cairo_line_to(cr, cx + side * 24, 116);
        cairo_line_to(cr, cx + side * 14, 124);
        cairo_close_path(cr);
        linear(cr, 0, cy + 30, 0, 124, lighter(c, 0.15), darker(c, 0.25));
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy, 50, 0, 2 * M_PI);
    // The shadow goes between the path and its fill: the circle must still be the current path
    // when cairo_fill runs.
    softShadow(cr, 0, 2, 3, 0.35);
    linear(cr, cx - 40, cy - 50, cx + 40, cy + 50, m.light, m.dark);
    cairo_fill(cr);
    // Notched edge like a struck medal.
    for (int i = 0; i < 36; ++i) {
        // Steps of 10 degrees, 36 in all. At radius 48 a dot of 1.3 reaches 49.3 and so stays
        // within the rim.
        double a = i * M_PI / 18;
        cairo_arc(cr, cx + 48 * std::cos(a), cy + 48 * std::sin(a), 1.3, 0, 2 * M_PI);
        setColour(cr, alpha(m.dark, 0.5));
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy, 41, 0, 2 * M_PI);
    // Light and dark run opposite to the rim, which makes this ring look sunk in. The next disc,
    // of radius 38, leaves 3 units of it visible.
    linear(cr, cx + 30, cy + 41, cx - 30, cy - 41, m.light, m.dark);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, 38, 0, 2 * M_PI);
    radial(cr, cx - 10, cy - 14, 4, 46, lighter(c, 0.35), darker(c, 0.25));
    cairo_fill(cr);
    emblem(cr, g.emblem, cx, cy - 2);
    // One star per tier on a band across the bottom of the medal.
    if (tiers > 1) {
        // The band grows by 14 per star and stays centred. For n = 3 it runs from x = 37 to 91,
        // with stars at 50, 64 and 78. A group with a single medal gets no band.
        const int n = tier + 1;
        roundRect(cr, cx - 6 - n * 7, cy + 28, 12 + n * 14, 15, 7);
        setColour(cr, darker(m.dark, 0.3));
        cairo_fill(cr);
        for (int i = 0; i < n; ++i) {
            star(cr, cx - (n - 1) * 7 + i * 14, cy + 35.5, 6, 2.6, 5);
            setColour(cr, m.light);
            cairo_fill(cr);
        }
    }
    // Sheen over the upper half.
    cairo_save(cr);
    // The sheen's ellipse reaches up to cy - 52, beyond the disc's edge at cy - 50, so it is
    // clipped to the disc. The restore below lifts the clip again.
    cairo_arc(cr, cx, cy, 50, 0, 2 * M_PI);
    cairo_clip(cr);
    ellipse(cr, cx - 10, cy - 30, 44, 22);
    radial(cr, cx - 10, cy - 30, 0, 44, hex(0xffffff, 0.28), hex(0xffffff, 0));
    cairo_fill(cr);
    cairo_restore(cr);
}

// Turns a finished medal into its locked look: grey, dimmed, with a padlock.
void lockedLook(cairo_surface_t* s) {
    // Edits the pixels in place as 32-bit words with alpha in the top byte, so the surface has to
    // be a 32-bit ARGB image.
    unsigned char* px = cairo_image_surface_get_data(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        // Rows are found by stride in bytes, since cairo may pad them beyond w pixels.
        auto* row = reinterpret_cast<uint32_t*>(px + y * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // Pixels are premultiplied: alpha and grey drop by the same 4/5, and the
            // grey a further 3/5 so the locked medal reads darker.
            uint32_t l = ((r * 54 + g * 183 + b * 19) >> 8) * 12 / 25;
            a = a * 4 / 5;
            // Opaque white becomes alpha 204 and grey 122. The grey never exceeds the alpha, as
            // premultiplied pixels require.
            row[x] = (a << 24) | (l << 16) | (l << 8) | l;
        }
    }
    // Cairo must be told that the pixels changed behind its back before it draws on the surface
    // again.
    cairo_surface_mark_dirty(s);
    cairo_t* cr = cairo_create(s);
    // The badge is added after the greying, so it keeps its full colours. Its circle spans y = 5
    // to 43, the same range as the gradient.
    cairo_arc(cr, 102, 24, 19, 0, 2 * M_PI);
    softShadow(cr, 0, 1, 2, 0.4);
    linear(cr, 0, 5, 0, 43, hex(0x3a4254), hex(0x1a1e28));
    fillWithEdge(cr, hex(0x8a94a8), 2);
    drawPadlock(cr, 102, 22, 24, hex(0xe8ecf2));
    // Frees only the context made here; the surface still belongs to the caller.
    cairo_destroy(cr);
}

}  // namespace

// Adds two pictures per medal, 80 in all, both from the same drawing function. The locked one
// differs only in its folder and its post step.
void addAchievements(Pictures& out) {
    for (const Group& g : groups)
        for (int t = 0; t < g.count; ++t) {
            // In the group {10, 5}, t = 3 gives id 13, drawn with level 3.
            const int id = g.first + t;
            // Captured by value, so the drawing does not depend on the loop variables still
            // existing when it runs.
            auto draw = [g, t](cairo_t* cr) { medal(cr, g, t, g.count); };
            add(out, "Achievements/" + std::to_string(id), 128, 128, draw);
            Picture& locked = add(out, "AchievementsEmpty/" + std::to_string(id), 128, 128, draw);
            // Set at once, before another add to the same collection could make the reference
            // stale.
            locked.post = lockedLook;
        }
}

}  // namespace art
