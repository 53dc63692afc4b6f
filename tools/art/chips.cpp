// Casino chips, chip stacks for bet sizes and gold coins.
#include <cmath>
#include <string>
#include <vector>

#include "art.h"

namespace art {

// (cx, cy) is the centre of the top face, and the rim hangs below it. tilt flattens the circles:
// with r = 30 and tilt = 0.45 the face is 13.5 high from its centre, the rim is 6 thick and the
// chip ends 19.5 below cy.
void drawChip(cairo_t* cr, double cx, double cy, double r, Rgb colour, double tilt) {
    const double ry = r * tilt, t = r * 0.2;
    const Rgb side = darker(colour, 0.3);
    // Rim: the band between the top face and the bottom edge.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r, cy);
    cairo_line_to(cr, cx - r, cy + t);
    cairo_save(cr);
    cairo_translate(cr, cx, cy + t);
    cairo_scale(cr, r, ry);
    // Running backwards from pi to 0 passes through the lowest point, as y points down, so this
    // traces the front edge. The scale turns the unit circle into the flattened ellipse.
    cairo_arc_negative(cr, 0, 0, 1, M_PI, 0);
    cairo_restore(cr);
    cairo_line_to(cr, cx + r, cy);
    cairo_close_path(cr);
    setColour(cr, side);
    cairo_fill(cr);
    const int stripes = 8;
    for (int k = 0; k < stripes; ++k) {
        double a = (k + 0.5) * 2 * M_PI / stripes, d = 0.16;
        // Only stripes on the front of the rim are visible. Of the eight angles, 22.5, 67.5, 112.5
        // and 157.5 degrees pass this test.
        if (std::sin(a) <= 0.15) continue;
        cairo_new_path(cr);
        // The stripe is a polygon that follows the upper edge one way and the lower edge back, in
        // six short steps each, so it bends with the rim.
        for (int i = 0; i <= 6; ++i) {
            double th = a - d + 2 * d * i / 6;
            cairo_line_to(cr, cx + r * std::cos(th), cy + ry * std::sin(th));
        }
        for (int i = 6; i >= 0; --i) {
            double th = a - d + 2 * d * i / 6;
            cairo_line_to(cr, cx + r * std::cos(th), cy + t + ry * std::sin(th));
        }
        cairo_close_path(cr);
        setColour(cr, hex(0xf4f1ea));
        cairo_fill(cr);
    }
    // Top face with edge spots, an inner ring and a centre inlay.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Under this scale the face can be drawn with plain circles, and its spots line up with the
    // rim stripes because both use the same angles.
    cairo_scale(cr, 1, tilt);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    radial(cr, -r * 0.3, -r * 0.4, r * 0.1, r * 1.3, lighter(colour, 0.2), darker(colour, 0.05));
    cairo_fill(cr);
    for (int k = 0; k < stripes; ++k) {
        double a = (k + 0.5) * 2 * M_PI / stripes, d = 0.16;
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, r, a - d, a + d);
        cairo_arc_negative(cr, 0, 0, r * 0.76, a + d, a - d);
        cairo_close_path(cr);
        setColour(cr, hex(0xf4f1ea));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, r * 0.62, 0, 2 * M_PI);
    setColour(cr, lighter(colour, 0.08));
    cairo_fill_preserve(cr);
    double dash[] = {r * 0.12, r * 0.08};
    cairo_set_dash(cr, dash, 2, 0);
    setColour(cr, hex(0xffffff, 0.85));
    cairo_set_line_width(cr, r * 0.06);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_new_path(cr);
    suitPath(cr, Suit::Spades, 0, 0, r * 0.55);
    setColour(cr, hex(0xffffff, 0.9));
    cairo_fill(cr);
    cairo_restore(cr);
    // The outline is stroked after the restore, so the pen keeps an even width instead of being
    // flattened by the tilt.
    ellipse(cr, cx, cy, r, ry);
    setColour(cr, hex(0x000000, 0.25));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

void drawCoin(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    // The path has to survive this call, because the gradient fill below still needs it.
    softShadow(cr, 0, r * 0.05, r * 0.06, 0.3);
    linear(cr, cx - r, cy - r, cx + r, cy + r, hex(0xffe58a), hex(0xb87a14));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * M_PI);
    // The gradient runs from dark to light, the reverse of the rim's, which makes the inner disc
    // look sunken.
    linear(cr, cx - r, cy - r, cx + r, cy + r, hex(0xd89a22), hex(0xffd76a));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * M_PI);
    setColour(cr, hex(0xfff3c0, 0.7));
    cairo_set_line_width(cr, r * 0.04);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // A darker copy shifted slightly down and right goes first and shows as a shadow beside the
    // bright symbol.
    suitPath(cr, Suit::Spades, cx + r * 0.03, cy + r * 0.04, r * 0.9);
    setColour(cr, hex(0x9a6410, 0.6));
    cairo_fill(cr);
    cairo_new_path(cr);
    suitPath(cr, Suit::Spades, cx, cy, r * 0.9);
    linear(cr, 0, cy - r * 0.45, 0, cy + r * 0.45, hex(0xfff6cc), hex(0xf0b83a));
    cairo_fill(cr);
    // Shine across the upper left.
    cairo_save(cr);
    // The highlight's circle is off centre and reaches about 1.48 r from the coin's middle, so it
    // is clipped to the coin.
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx - r * 0.3, cy - r * 0.5, r * 0.9, 0, 2 * M_PI);
    radial(cr, cx - r * 0.3, cy - r * 0.5, 0, r * 0.9, hex(0xffffff, 0.35), hex(0xffffff, 0));
    cairo_fill(cr);
    cairo_restore(cr);
}

namespace {

const Rgb chipColours[] = {hex(0xd23a3a), hex(0x2a6ad0), hex(0x2a9a4a),
                           hex(0x2a2a30), hex(0x7a3ab0), hex(0xe0a82e)};

// Chips are painted from the bottom up so that each covers the one below. The step equals the rim
// thickness in drawChip, which makes neighbours touch; change both together.
void stack(cairo_t* cr, double cx, double baseY, double r, int n, int colour) {
    const double step = r * 0.2;
    ellipse(cr, cx, baseY + r * 0.2 + r * 0.45 * 0.5, r * 1.05, r * 0.45);
    setColour(cr, hex(0x000000, 0.25));
    cairo_fill(cr);
    // The colour moves on after three chips, but the top chip keeps the stack's own. Seven chips
    // starting at colour 2 give 2, 2, 2, 3, 3, 3, 2.
    for (int i = 0; i < n; ++i)
        drawChip(cr, cx, baseY - i * step, r, chipColours[(colour + (i == n - 1 ? 0 : i / 3)) % 6],
                 0.45);
}

}  // namespace

void addChips(Pictures& out) {
    // x and y place the bottom chip's top face. Stacks are painted in the order listed, so the
    // ones in front come last in a pile.
    struct Stack {
        double x, y;
        int n, colour;
    };
    // Bigger bets show more and taller stacks.
    const std::vector<std::vector<Stack>> piles = {
        {{60, 62, 1, 0}},
        {{60, 70, 2, 0}},
        {{60, 78, 4, 1}},
        {{60, 86, 7, 2}},
        {{44, 88, 7, 0}, {80, 92, 4, 1}},
        {{38, 80, 7, 3}, {78, 78, 6, 0}, {58, 100, 3, 2}},
        {{36, 74, 8, 4}, {76, 72, 7, 1}, {40, 102, 4, 0}, {82, 102, 5, 2}},
        {{30, 72, 8, 5}, {64, 62, 9, 3}, {96, 76, 7, 4}, {40, 104, 5, 0}, {82, 106, 6, 1}},
    };
    for (size_t i = 0; i < piles.size(); ++i) {
        auto pile = piles[i];
        // A lone chip is largest, single stacks use 26, and piles of two or more stacks, from
        // index 4 on, shrink to 19 to fit the same 120 by 120 picture.
        double r = i == 0 ? 30 : i < 4 ? 26 : 19;
        add(out, "Chips/" + std::to_string(i), 120, 120, [pile, r](cairo_t* cr) {
            for (const auto& s : pile) stack(cr, s.x, s.y, r, s.n, s.colour);
        });
    }
}

}  // namespace art
