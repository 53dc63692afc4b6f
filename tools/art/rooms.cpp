// Table cloths, room backgrounds and the shop's table-set previews.
#include <cmath>
#include <string>

#include "art.h"

namespace art {

namespace {

// Paints poker tables and five kinds of room, and queues them as full pictures and as small
// combined previews. drawRoom and drawTable serve both uses: the first scales a fixed 1280x720
// scene to the wanted size, the second derives its measures from the given width and height. A
// room passes through a clip, one scene painter, a pool of light and a darkening of the corners,
// in that order. Room and cloth numbers wrap at five, so cloth 7 gets the third colour, and they
// must not be negative.
Rgb clothColour(int cloth) {
    static const uint32_t colours[] = {0x1d7a4c, 0x1d5c9c, 0x9a2431, 0x5c2f8c, 0x3b424c};
    return hex(colours[cloth % 5]);
}

// The centre stays clear up to a radius of h * 0.35, and full strength lies at w * 0.62. In a
// 1280x720 room these are 252 and 793.6, and a corner is about 734 away, so it gets some 89% of
// the strength.
void vignette(cairo_t* cr, double w, double h, double strength) {
    cairo_pattern_t* p =
        cairo_pattern_create_radial(w / 2, h / 2, h * 0.35, w / 2, h / 2, w * 0.62);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, strength);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this gives up just the one made here.
    cairo_pattern_destroy(p);
}

// The alpha of c sets the brightness in the centre. The outer stop repeats the same colour at
// alpha 0, so the light fades without changing hue.
void spotlight(cairo_t* cr, double w, double h, Rgb c) {
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h * 0.45, 0, w / 2, h * 0.45, w * 0.5);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void paint(cairo_t* cr, double w, double h, Rgb c) {
    cairo_rectangle(cr, 0, 0, w, h);
    setColour(cr, c);
    cairo_fill(cr);
}

void woodRoom(cairo_t* cr, double w, double h) {
    // The generator is local and starts from a fixed number, so parallel renders share no state.
    // The random calls run in sequence: one more or less changes the planks that follow.
    Random rnd(11);
    const double plank = 128;
    for (double x = 0; x < w; x += plank) {
        Rgb base = mix(hex(0x4a2c1a), hex(0x5e3821), rnd.real(0, 1));
        cairo_rectangle(cr, x, 0, plank, h);
        // The gradient runs across a single plank, light to dark, which sets it off from its
        // neighbours. A width of 1280 takes ten planks of 128.
        linear(cr, x, 0, x + plank, 0, lighter(base, 0.06), darker(base, 0.12));
        cairo_fill(cr);
        cairo_set_line_width(cr, 1.6);
        for (int g = 0; g < 9; ++g) {
            // The margin of 8 exceeds the largest sway of 7, so a grain line stays within its
            // plank.
            double gx = x + rnd.real(8, plank - 8), amp = rnd.real(2, 7), ph = rnd.real(0, 6);
            cairo_move_to(cr, gx, 0);
            for (double y = 0; y <= h; y += 24)
                cairo_line_to(cr, gx + amp * std::sin(y / 90 + ph), y);
            setColour(cr, g % 3 ? hex(0x2a160c, 0.22) : hex(0x8a5a36, 0.18));
            cairo_stroke(cr);
        }
        cairo_rectangle(cr, x, 0, 3, h);
        setColour(cr, hex(0x1a0d06, 0.8));
        cairo_fill(cr);
        // Plank ends at staggered heights.
        double cut = rnd.real(0.1, 0.9) * h;
        // Uses the dark colour still set from the gap between the planks.
        cairo_rectangle(cr, x, cut, plank, 3);
        cairo_fill(cr);
    }
}

void carpetRoom(cairo_t* cr, double w, double h) {
    paint(cr, w, h, hex(0x5a0e1a));
    const double step = 80;
    int row = 0;
    // Rows are half a step apart and odd rows move half a step sideways, so the diamonds interlock
    // without gaps. Both loops run past the far borders to fill the cut-off diamonds there.
    for (double y = 0; y <= h + step; y += step / 2, ++row) {
        for (double x = (row % 2) * step / 2; x <= w + step; x += step) {
            cairo_new_path(cr);
            cairo_move_to(cr, x, y - step / 2);
            cairo_line_to(cr, x + step / 2, y);
            cairo_line_to(cr, x, y + step / 2);
            cairo_line_to(cr, x - step / 2, y);
            cairo_close_path(cr);
            // The shade changes after two rows: rows 0 and 1 get the first colour, rows 2 and 3
            // the second.
            setColour(cr, row % 4 < 2 ? hex(0x6e1422) : hex(0x4c0b16));
            fillWithEdge(cr, hex(0xd9a53a, 0.28), 2);
            star(cr, x, y, 12, 5, 4);
            setColour(cr, hex(0xd9a53a, 0.35));
            cairo_fill(cr);
            // The ring fits inside the diamond, whose sides are about 28.3 from the centre.
            cairo_arc(cr, x, y, 22, 0, 2 * M_PI);
            setColour(cr, hex(0x1c5f6b, 0.45));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
    }
}

void loungeRoom(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    linear(cr, 0, 0, 0, h, hex(0x0b1230), hex(0x1b1140));
    cairo_fill(cr);
    Random rnd(23);
    // Scatters soft discs over the upper three quarters, cycling through three colours. They take
    // random numbers before the skyline does, so changing their count also changes the buildings.
    for (int i = 0; i < 70; ++i) {
        double x = rnd.real(0, w), y = rnd.real(0, h * 0.75), r = rnd.real(12, 60);
        Rgb c = i % 3 == 0 ? hex(0xffb347) : i % 3 == 1 ? hex(0x5ec8ff) : hex(0xff6fae);
        // The disc keeps its tint up to 60% of the radius and fades to nothing at the rim, which
        // gives it a blurred edge.
        radial(cr, x, y, r * 0.6, r, alpha(c, rnd.real(0.08, 0.2)), alpha(c, 0));
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    // Low skyline seen through the lounge window.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    double x = 0;
    // Adds flat roofs until the right border is reached. The last building may stick out past w,
    // where the clip set by drawRoom cuts it off.
    while (x < w) {
        double bw = rnd.real(40, 110), bh = rnd.real(0.12, 0.34) * h;
        cairo_line_to(cr, x, h - bh);
        cairo_line_to(cr, x + bw, h - bh);
        x += bw;
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    setColour(cr, hex(0x070a1a, 0.85));
    cairo_fill(cr);
}

void decoRoom(cairo_t* cr, double w, double h) {
    paint(cr, w, h, hex(0x0e1a22));
    const double r = 64;
    int row = 0;
    // Domes stand 128 apart in rows of 32, with odd rows shifted by 64. A later row covers the
    // lower part of the one above, which makes the scale pattern. The loop goes on to h + r
    // because a dome rises above its base line.
    for (double y = 0; y <= h + r; y += r * 0.5, ++row) {
        for (double x = (row % 2) * r; x <= w + r; x += 2 * r) {
            for (int k = 0; k < 4; ++k) {
                cairo_new_path(cr);
                cairo_move_to(cr, x, y);
                // Going from 0 to pi in the negative direction passes through the top, so this is
                // the upper half circle. The radii 64, 50, 36 and 22 are drawn from large to
                // small, because a later one would otherwise be covered.
                cairo_arc_negative(cr, x, y, r - k * 14, 0, M_PI);
                cairo_close_path(cr);
                setColour(cr, k % 2 ? hex(0x13252f) : hex(0x0e1a22));
                fillWithEdge(cr, hex(0xd4a84b, k == 0 ? 0.45 : 0.22), 2);
            }
            // Five rays, 30 degrees apart, run from the base to the second arc at radius 50. They
            // are gathered in one path and stroked together.
            for (int ray = 1; ray < 6; ++ray) {
                double a = M_PI + ray * M_PI / 6;
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x + (r - 14) * std::cos(a), y + (r - 14) * std::sin(a));
            }
            setColour(cr, hex(0xd4a84b, 0.2));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    }
}

void velvetRoom(cairo_t* cr, double w, double h) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    const int folds = 14;
    // Four stops make up one fold: the sine takes 0, 1, 0 and -1, so v is 0.5, 1, 0.5 and 0.
    // Squaring turns 0.5 into 0.25, which pulls the slopes towards the dark colour and leaves
    // narrow highlights.
    for (int i = 0; i <= folds * 4; ++i) {
        double t = static_cast<double>(i) / (folds * 4);
        double v = 0.5 + 0.5 * std::sin(t * folds * 2 * M_PI);
        Rgb c = mix(hex(0x2a0a2e), hex(0x6a1f5e), v * v);
        cairo_pattern_add_color_stop_rgb(p, t, c.r, c.g, c.b);
    }
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A gold pelmet with scallops along the top.
    cairo_rectangle(cr, 0, 0, w, h * 0.06);
    linear(cr, 0, 0, 0, h * 0.06, hex(0x8a6424), hex(0xd9a53a));
    cairo_fill(cr);
    for (double x = 0; x < w; x += 64) {
        // Angles from 0 to pi lie below the centre, so the scallops hang from the lower edge of
        // the gold strip. The arc is built again for the outline because the fill consumed it.
        cairo_arc(cr, x + 32, h * 0.06, 32, 0, M_PI);
        setColour(cr, hex(0x4a1446));
        cairo_fill(cr);
        cairo_arc(cr, x + 32, h * 0.06, 32, 0, M_PI);
        setColour(cr, hex(0xd9a53a));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

}  // namespace

// Clips to the wanted area first, then scales, so scene painters may draw past the borders. A
// preview of 384x216 gives a factor of 0.3 both ways; another aspect ratio would stretch the
// scene.
void drawRoom(cairo_t* cr, int room, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    cairo_scale(cr, w / 1280, h / 720);
    switch (room % 5) {
        case 0:
            woodRoom(cr, 1280, 720);
            break;
        case 1:
            carpetRoom(cr, 1280, 720);
            break;
        case 2:
            loungeRoom(cr, 1280, 720);
            break;
        case 3:
            decoRoom(cr, 1280, 720);
            break;
        default:
            velvetRoom(cr, 1280, 720);
            break;
    }
    // Every room gets a warm pool of light over the table and dark corners.
    static const uint32_t light[] = {0xffcf8a, 0xffd59a, 0x7f8cff, 0xffe2a0, 0xffc6e8};
    static const double strength[] = {0.22, 0.18, 0.14, 0.14, 0.16};
    static const double dark[] = {0.75, 0.8, 0.7, 0.8, 0.75};
    // The three tables are indexed by the same wrapped number as the switch, so a new room needs
    // an entry in each of them and a larger divisor.
    spotlight(cr, 1280, 720, hex(light[room % 5], strength[room % 5]));
    vignette(cr, 1280, 720, dark[room % 5]);
    cairo_restore(cr);
}

void drawTable(cairo_t* cr, int cloth, double w, double h) {
    const Rgb felt = clothColour(cloth);
    // At a height of 1000 the outer margin is 30 and the rail 85, so the felt starts 115 units
    // from the border.
    const double m = h * 0.03, rail = h * 0.085;
    cairo_save(cr);
    cairo_new_path(cr);
    pill(cr, m, m, w - 2 * m, h - 2 * m);
    // The shadow is made from the pill's path, and the fill below still needs that path.
    softShadow(cr, 0, h * 0.012, m * 0.8, 0.45);
    linear(cr, 0, m, 0, h - m, hex(0x4a2c1a), hex(0x1a0d06));
    cairo_fill(cr);
    // Padded leather rail: a highlight along its crown and a stitched seam.
    // Stacked soft strokes along the rail's crown make it look rounded.
    for (int i = 0; i < 8; ++i) {
        // The strokes share one centre line and narrow from 0.9 to 0.2 of the rail. Where the
        // eight overlap, their 5% layers add up to about 34%, and this falls off towards the
        // sides.
        const double inset = rail * 0.42;
        pill(cr, m + inset, m + inset, w - 2 * m - 2 * inset, h - 2 * m - 2 * inset);
        setColour(cr, hex(0xc89470, 0.05));
        cairo_set_line_width(cr, rail * (0.9 - i * 0.1));
        cairo_stroke(cr);
    }
    pill(cr, m + 2, m + 2, w - 2 * m - 4, h - 2 * m - 4);
    setColour(cr, hex(0xffffff, 0.12));
    cairo_set_line_width(cr, h * 0.003);
    cairo_stroke(cr);
    // At a height of 1000 a stitch is 12 long with a gap of 8.
    double dash[] = {h * 0.012, h * 0.008};
    cairo_set_dash(cr, dash, 2, 0);
    pill(cr, m + rail * 0.5, m + rail * 0.5, w - 2 * m - rail, h - 2 * m - rail);
    setColour(cr, hex(0xd9b48a, 0.35));
    cairo_set_line_width(cr, h * 0.0025);
    cairo_stroke(cr);
    // Dashes stay set in the context, so without this the weave, the inner shadow and the betting
    // line would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);

    // Wooden racetrack between rail and felt.
    const double fx = m + rail, fy = m + rail, fw = w - 2 * fx, fh = h - 2 * fy;
    // The wood is a larger pill below the felt. What remains visible is a band of 12% of the rail,
    // 10.2 units at a height of 1000.
    pill(cr, fx - rail * 0.12, fy - rail * 0.12, fw + rail * 0.24, fh + rail * 0.24);
    linear(cr, 0, fy, 0, fy + fh, hex(0xc08a4a), hex(0x7a4e24));
    cairo_fill(cr);
    pill(cr, fx, fy, fw, fh);
    // The inner circle sits a little above the outer one, which moves the brightest felt above the
    // middle.
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h * 0.45, 0, w / 2, h / 2, w * 0.5);
    Rgb c0 = lighter(felt, 0.12), c1 = darker(felt, 0.35);
    cairo_pattern_add_color_stop_rgb(p, 0, c0.r, c0.g, c0.b);
    cairo_pattern_add_color_stop_rgb(p, 0.6, felt.r, felt.g, felt.b);
    cairo_pattern_add_color_stop_rgb(p, 1, c1.r, c1.g, c1.b);
    cairo_set_source(cr, p);
    // The path is kept because it becomes the clip for whatever lies on the felt.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);

    cairo_save(cr);
    cairo_clip(cr);
    // Fine woven texture, kept faint so the felt still reads as smooth.
    const double step = std::max(3.0, h * 0.006);
    // The slanted lines start at -h so that they also reach the lower left corner. Their spacing
    // is 6 at a height of 1000, while the preview's 148 would give under 1 and gets the minimum of
    // 3.
    for (double d = -h; d < w; d += step) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + h, h);
    }
    setColour(cr, hex(0xffffff, 0.022));
    cairo_set_line_width(cr, step * 0.4);
    cairo_stroke(cr);
    // Inner shadow under the rail.
    for (int i = 0; i < 12; ++i) {
        // The strokes are centred on the felt's edge and the clip removes their outer half. Widths
        // grow from 0.2 to 0.86 of the rail, so the most layers overlap, and the shadow is
        // darkest, next to the rail.
        pill(cr, fx, fy, fw, fh);
        setColour(cr, hex(0x000000, 0.04));
        cairo_set_line_width(cr, rail * (0.2 + i * 0.06));
        cairo_stroke(cr);
    }
    // Betting line and the faint logo in the middle.
    const double in = rail * 0.9;
    pill(cr, fx + in, fy + in, fw - 2 * in, fh - 2 * in);
    setColour(cr, alpha(lighter(felt, 0.6), 0.28));
    cairo_set_line_width(cr, h * 0.004);
    cairo_stroke(cr);
    Rgb ink = alpha(lighter(felt, 0.55), 0.16);
    label(cr, Font::SerifBold, h * 0.085, "ACE HIGH", w / 2, h * 0.5 + h * 0.17, ink, ink);
    // Starts with an empty path, so the fill below covers just the suit sign.
    cairo_new_path(cr);
    suitPath(cr, Suit::Spades, w / 2, h * 0.5 - h * 0.2, h * 0.1);
    setColour(cr, ink);
    cairo_fill(cr);
    // The inner restore removes the felt clip, the outer one gives the caller back its line and
    // colour settings.
    cairo_restore(cr);
    cairo_restore(cr);
}

// Queues five tables, five rooms and 25 previews. The drawings run later, so the lambdas copy
// their number.
void addRooms(Pictures& out) {
    for (int t = 0; t < 5; ++t)
        addAtDrawnSize(out, "Table/" + std::to_string(t), 2200, 1000, 1100, 500,
                       [t](cairo_t* cr) { drawTable(cr, t, 2200, 1000); });
    for (int b = 0; b < 5; ++b)
        addAtDrawnSize(out, "BG/" + std::to_string(b), 1280, 720, 1280, 720,
                       [b](cairo_t* cr) { drawRoom(cr, b, 1280, 720); });
    for (int k = 0; k < 25; ++k)
        add(out, "TableSets/" + std::to_string(k), 384, 216, [k](cairo_t* cr) {
            // The room is k % 5. The cloth further down also adds k / 5, so another group of five
            // previews pairs the rooms with other cloths: 2 gives room 2 with cloth 2, and 7 gives
            // room 2 with cloth 3. The 25 pairs are all different.
            drawRoom(cr, k % 5, 384, 216);
            cairo_save(cr);
            // The table of 324x148 leaves 30 units on both sides, 44 above and 24 below, so the
            // room stays visible around it.
            cairo_translate(cr, 30, 44);
            drawTable(cr, (k + k / 5 + 5) % 5, 324, 148);
            cairo_restore(cr);
            // A few face-down cards and a chip so the preview reads as a poker table.
            for (int i = 0; i < 3; ++i) {
                cairo_save(cr);
                // The move comes before the scale, so the step of 22 counts in preview units and
                // is not shrunk with the card.
                cairo_translate(cr, 162 + i * 22, 102);
                cairo_scale(cr, 0.105, 0.105);
                drawFace(cr, 0, 12 - i, 3 - i);
                cairo_restore(cr);
            }
        });
}

}  // namespace art
