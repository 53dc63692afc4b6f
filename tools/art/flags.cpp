// Language flags with rounded corners, 96x64.
#include <cmath>
#include <string>

#include "art.h"

namespace art {

namespace {

// Draws eight small flags and queues them in the picture list, where the number in the path picks
// the design. When a queued function runs, flag clips to a rounded rectangle, calls one painter
// for the index, then adds a sheen and a dark edge that the designs share. The painters fill the
// full W by H area and leave the rounded corners to that clip. They pass path, colour, clip and
// line settings through the one cairo context, so a path has to be consumed before the next shape
// starts.
constexpr double W = 96, H = 64;

// Heraldic shield: flat top, straight sides, rounded point at the bottom.
void shield(cairo_t* cr, double cx, double top, double half, double h) {
    // Builds the outline and leaves filling to the caller. The sides run straight for 60% of the
    // height, then two mirrored curves meet at the tip: with top 23 and height 20, as in portugal,
    // the sides end at 35 and the tip is at 43.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - half, top);
    cairo_line_to(cr, cx + half, top);
    cairo_line_to(cr, cx + half, top + h * 0.6);
    cairo_curve_to(cr, cx + half, top + h * 0.9, cx, top + h, cx, top + h);
    cairo_curve_to(cr, cx, top + h, cx - half, top + h * 0.9, cx - half, top + h * 0.6);
    cairo_close_path(cr);
}

// Adds to the current path and then fills it, so a path still pending from the caller would be
// painted in this colour too.
void rect(cairo_t* cr, double x, double y, double w, double h, uint32_t c) {
    cairo_rectangle(cr, x, y, w, h);
    setColour(cr, hex(c));
    cairo_fill(cr);
}

// Paints three equal bands, each half a unit longer than its share, so the next band overlaps it
// and no background shows at a fractional border such as y = 21.33. The excess of the last band
// falls outside the picture.
void stripes(cairo_t* cr, bool vertical, uint32_t a, uint32_t b, uint32_t c) {
    const uint32_t colours[] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        if (vertical)
            rect(cr, i * W / 3, 0, W / 3 + 0.5, H, colours[i]);
        else
            rect(cr, 0, i * H / 3, W, H / 3 + 0.5, colours[i]);
    }
}

void unitedKingdom(cairo_t* cr) {
    rect(cr, 0, 0, W, H, 0x012169);
    const double white = H * 0.2, red = H * 0.067;
    // Square caps carry the diagonals past their end points, so the strokes also fill the corners.
    // The setting lasts until flag restores the context.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, W, H);
    cairo_move_to(cr, W, 0);
    cairo_line_to(cr, 0, H);
    setColour(cr, hex(0xffffff));
    cairo_set_line_width(cr, white);
    cairo_stroke(cr);
    // The red saltire is counterchanged: below the white's centre in the hoist
    // half, above it in the fly half.
    const double len = std::hypot(W, H), off = (white - red) / 2 * 0.9;
    // White is 12.8 wide and red 4.288, so off is 3.83. The outer side of the red then lies 5.97
    // from the diagonal, and a sliver of about 0.43 remains of the white's half width of 6.4.
    for (int half = 0; half < 2; ++half) {
        cairo_save(cr);
        // The clip confines a pass to one half of the flag, so the full-length diagonals can be
        // shifted one way on the left and the other way on the right.
        cairo_rectangle(cr, half * W / 2, 0, W / 2, H);
        cairo_clip(cr);
        const double s = half == 0 ? 1 : -1;
        // Unit normals of the two diagonals pointing downwards.
        const double n1x = -H / len, n1y = W / len;
        const double n2x = H / len, n2y = W / len;
        cairo_move_to(cr, 0 + s * off * n1x, 0 + s * off * n1y);
        cairo_line_to(cr, W + s * off * n1x, H + s * off * n1y);
        cairo_move_to(cr, W + s * off * n2x, 0 + s * off * n2y);
        cairo_line_to(cr, 0 + s * off * n2x, H + s * off * n2y);
        setColour(cr, hex(0xc8102e));
        cairo_set_line_width(cr, red);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // The upright cross goes over the diagonals, white before red. White is 21.33 wide and red
    // 12.8, which leaves a white border of about 4.27 on both sides.
    rect(cr, W / 2 - H / 6, 0, H / 3, H, 0xffffff);
    rect(cr, 0, H / 3, W, H / 3, 0xffffff);
    rect(cr, W / 2 - H / 10, 0, H / 5, H, 0xc8102e);
    rect(cr, 0, H / 2 - H / 10, W, H / 5, 0xc8102e);
}

void spain(cairo_t* cr) {
    rect(cr, 0, 0, W, H, 0xaa151b);
    rect(cr, 0, H / 4, W, H / 2, 0xf1bf00);
    // Simplified arms: a crowned shield between two pillars.
    const double x = W * 0.32, y = H / 2 + 2;
    // side takes the values -1 and 1, which puts the pillars 10 units left and right of the
    // shield's centre line.
    for (int side = -1; side <= 1; side += 2) rect(cr, x + side * 10 - 1.5, y - 9, 3, 18, 0xc8c8c8);
    shield(cr, x, y - 8, 7, 19);
    setColour(cr, hex(0xc8102e));
    fillWithEdge(cr, hex(0x8a5a10), 0.8);
    // Covers the upper right quarter of the shield, and must follow the shield's fill to stay
    // visible.
    rect(cr, x, y - 8, 7, 9, 0xf1bf00);
    cairo_new_path(cr);
    cairo_move_to(cr, x - 7, y - 10);
    cairo_line_to(cr, x - 7, y - 15);
    cairo_line_to(cr, x - 3.5, y - 12);
    cairo_line_to(cr, x, y - 16);
    cairo_line_to(cr, x + 3.5, y - 12);
    cairo_line_to(cr, x + 7, y - 15);
    cairo_line_to(cr, x + 7, y - 10);
    cairo_close_path(cr);
    setColour(cr, hex(0xd4a017));
    cairo_fill(cr);
}

void portugal(cairo_t* cr) {
    // The fields meet at 40% of the width, x = 38.4, and the emblem is centred on that border.
    rect(cr, 0, 0, W * 0.4, H, 0x046a38);
    rect(cr, W * 0.4, 0, W * 0.6, H, 0xda291c);
    const double cx = W * 0.4, cy = H / 2;
    cairo_arc(cr, cx, cy, 15, 0, 2 * M_PI);
    setColour(cr, hex(0xffe000));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    ellipse(cr, cx, cy, 15, 5);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    shield(cr, cx, cy - 9, 8, 20);
    setColour(cr, hex(0xda291c));
    cairo_fill(cr);
    // The white shield is 2.5 units narrower on both sides than the red one below it, which leaves
    // the red as a frame.
    shield(cr, cx, cy - 6.5, 5.5, 14.5);
    setColour(cr, hex(0xffffff));
    cairo_fill(cr);
    const double dots[5][2] = {{0, -3.5}, {-3, 0}, {0, 0}, {3, 0}, {0, 3.5}};
    for (const auto& d : dots) {
        cairo_arc(cr, cx + d[0], cy + d[1], 1.2, 0, 2 * M_PI);
        setColour(cr, hex(0x002d72));
        cairo_fill(cr);
    }
}

void brazil(cairo_t* cr) {
    rect(cr, 0, 0, W, H, 0x009c3b);
    cairo_move_to(cr, W / 2, 6);
    cairo_line_to(cr, W - 8, H / 2);
    cairo_line_to(cr, W / 2, H - 6);
    cairo_line_to(cr, 8, H / 2);
    cairo_close_path(cr);
    setColour(cr, hex(0xffdf00));
    cairo_fill(cr);
    const double cx = W / 2, cy = H / 2, r = 15;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColour(cr, hex(0x002776));
    cairo_fill(cr);
    // The band's circle has radius 30 and centre (44, 58), so its top is at y = 28 and its ends
    // run far beyond the disc of radius 15. The clip trims them to the disc.
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_arc(cr, cx - 4, cy + 26, 30, M_PI * 1.1, M_PI * 1.9);
    setColour(cr, hex(0xffffff));
    cairo_set_line_width(cr, 3.2);
    cairo_stroke(cr);
    const double stars[][2] = {{-6, 5}, {2, 7}, {7, 3}, {-2, 10}, {5, 10}, {-9, -1}, {9, -3}};
    for (const auto& s : stars) {
        // No colour is set here: the stars use the white left over from the band.
        star(cr, cx + s[0], cy + s[1], 1.5, 0.65, 5);
        cairo_fill(cr);
    }
    // Drops the disc clip, so that the sheen added by flag reaches the whole picture again.
    cairo_restore(cr);
}

void turkey(cairo_t* cr) {
    rect(cr, 0, 0, W, H, 0xe30a17);
    const double cx = W * 0.36, cy = H / 2;
    cairo_arc(cr, cx, cy, H * 0.25, 0, 2 * M_PI);
    setColour(cr, hex(0xffffff));
    cairo_fill(cr);
    // A red disc of radius 12.8, moved 4 units right, cuts the white disc of radius 16. That
    // leaves 7.2 units of white on the left and an opening on the right, where red reaches 0.8
    // further than white.
    cairo_arc(cr, cx + H * 0.0625, cy, H * 0.2, 0, 2 * M_PI);
    setColour(cr, hex(0xe30a17));
    cairo_fill(cr);
    // One point of the star faces the crescent's opening, towards the hoist.
    star(cr, cx + H * 0.3, cy, H * 0.125, H * 0.05, 5, -M_PI / 2);
    setColour(cr, hex(0xffffff));
    cairo_fill(cr);
}

void flag(cairo_t* cr, int i) {
    // The save also shields the edge drawn at the end from line caps and clips set by a painter.
    // An index outside 0 to 6 falls to the default design, which is how 7 is reached.
    cairo_save(cr);
    roundRect(cr, 1, 1, W - 2, H - 2, 8);
    cairo_clip(cr);
    switch (i) {
        case 0:
            unitedKingdom(cr);
            break;
        case 1:
            spain(cr);
            break;
        case 2:
            stripes(cr, false, 0x000000, 0xdd0000, 0xffce00);
            break;
        case 3:
            stripes(cr, true, 0x002395, 0xffffff, 0xed2939);
            break;
        case 4:
            stripes(cr, true, 0x009246, 0xffffff, 0xce2b37);
            break;
        case 5:
            portugal(cr);
            break;
        case 6:
            brazil(cr);
            break;
        default:
            turkey(cr);
            break;
    }
    // Gentle sheen and an edge so white parts stay visible on light panels.
    cairo_rectangle(cr, 0, 0, W, H);
    linear(cr, 0, 0, 0, H, hex(0xffffff, 0.2), hex(0x000000, 0.12));
    cairo_fill(cr);
    // The rounded clip must go before the edge is stroked. The stroke covers 0.75 to 2.25 units
    // from the border, while the clip starts at 1 and would shave its outer part.
    cairo_restore(cr);
    roundRect(cr, 1.5, 1.5, W - 3, H - 3, 7.5);
    setColour(cr, hex(0x000000, 0.35));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

}  // namespace

void addFlags(Pictures& out) {
    // The index is captured by value because the drawing runs later, from render, when this loop
    // is over.
    for (int i = 0; i < 8; ++i)
        add(out, "Flags/" + std::to_string(i), 96, 64, [i](cairo_t* cr) { flag(cr, i); });
}

}  // namespace art
