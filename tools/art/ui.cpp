// Interface pieces: buttons, panels, markers, icons, the logo and small widgets.
#include <cmath>
#include <string>

#include "art.h"

namespace art {

namespace {

// Queues the interface pictures, from buttons and panels to icons and the logo, as functions that
// draw on demand. addUi is the catalogue: simple pieces are drawn inline, while shared or longer
// ones have their own helper. Pieces meant to be stretched go through sliced, which adds the
// border widths that main writes to slices.txt. A typical piece builds a path, casts its shadow,
// sets a gradient, fills, and then strokes a new path, because filling consumes the old one. These
// colours are constants, so threads can read them at the same time.
const Rgb navy = hex(0x14203a), navyLight = hex(0x24375e), gold = hex(0xe8b84a),
          goldDark = hex(0x9a6a1a), white = hex(0xffffff);

// Borders come in the order left, top, right, bottom, as in 28, 28, 28, 12 for the tabs. They are
// set on the entry that add has just returned.
Picture& sliced(Pictures& out, const std::string& path, int w, int h, int l, int t, int r, int b,
                std::function<void(cairo_t*)> draw) {
    Picture& p = add(out, path, w, h, std::move(draw));
    p.slice[0] = l;
    p.slice[1] = t;
    p.slice[2] = r;
    p.slice[3] = b;
    return p;
}

// A raised, glossy rounded button face in the given colour.
void button(cairo_t* cr, double w, double h, Rgb c) {
    // The dark base has the full height and the bright face ends 6 units sooner, so a strip of the
    // base shows below as the button's thickness. At a height of 96 the base ends at 92 and the
    // face at 86.
    const double r = 28, lip = 6;
    roundRect(cr, 4, 4, w - 8, h - 8, r);
    softShadow(cr, 0, 2, 3, 0.35);
    setColour(cr, darker(c, 0.45));
    cairo_fill(cr);
    roundRect(cr, 4, 4, w - 8, h - 8 - lip, r);
    linear(cr, 0, 4, 0, h - lip, lighter(c, 0.25), darker(c, 0.1));
    fillWithEdge(cr, lighter(c, 0.45), 2);
    gloss(cr, 4, 4, w - 8, h - 8 - lip, r, 0.35);
}

void panel(cairo_t* cr, double w, double h, double r, Rgb top, Rgb bottom, Rgb border,
           double borderWidth) {
    // The body leaves 8 units free at the sides, 6 above and 10 below. The larger space at the
    // bottom holds the shadow, which is moved down by 4.
    roundRect(cr, 8, 6, w - 16, h - 16, r);
    softShadow(cr, 0, 4, 5, 0.4);
    linear(cr, 0, 6, 0, h - 10, top, bottom);
    cairo_fill(cr);
    // A stroke lies half on either side of its path, so the path moves inwards by half the border
    // and the outer edge meets the body. For the popup with a border of 4 this gives x = 10, width
    // 236 and radius 30.
    roundRect(cr, 8 + borderWidth / 2, 6 + borderWidth / 2, w - 16 - borderWidth,
              h - 16 - borderWidth, r - borderWidth / 2);
    setColour(cr, border);
    cairo_set_line_width(cr, borderWidth);
    cairo_stroke(cr);
    roundRect(cr, 8 + borderWidth + 2, 6 + borderWidth + 2, w - 20 - 2 * borderWidth,
              h - 20 - 2 * borderWidth, r - borderWidth - 2);
    setColour(cr, hex(0xffffff, 0.08));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// Consumes the current path. The width and the round caps and joins stay set for later strokes.
void whiteStroke(cairo_t* cr, double width) {
    setColour(cr, white);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void whiteFill(cairo_t* cr) {
    setColour(cr, white);
    cairo_fill(cr);
}

// The 96x96 white glyphs, drawn on a 96 unit grid.
void icon(cairo_t* cr, const std::string& name) {
    // Draws the glyph that belongs to the name; an unknown name leaves the picture empty. Outlines
    // and solid parts take separate passes, since a path can be given to just one of whiteStroke
    // and whiteFill.
    const double c = 48;
    cairo_new_path(cr);
    // With the even-odd rule a shape inside another becomes a hole, which the gear uses for its
    // hub. Shapes filled together must therefore not overlap where they should stay solid.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    if (name == "pause") {
        roundRect(cr, 24, 18, 16, 60, 4);
        roundRect(cr, 56, 18, 16, 60, 4);
        whiteFill(cr);
    } else if (name == "help") {
        // The arc starts at the left, goes over the top and ends at 54 degrees, near (57, 49). The
        // curve carries on from there down to the stem at y = 62.
        cairo_arc(cr, c, 36, 16, M_PI * 1.05, M_PI * 2.3);
        cairo_curve_to(cr, 58, 52, 48, 52, 48, 62);
        whiteStroke(cr, 11);
        cairo_arc(cr, 48, 80, 7, 0, 2 * M_PI);
        whiteFill(cr);
    } else if (name == "settings") {
        // Sixteen arcs of 22.5 degrees alternate between radius 40 for teeth and 30 for gaps.
        // cairo_arc joins an arc to the previous one with a straight line, which makes the flanks.
        // Shortening a tooth by 0.08 radians at both ends makes them slope.
        const int teeth = 8;
        for (int i = 0; i < teeth * 2; ++i) {
            double a0 = i * M_PI / teeth, a1 = (i + 1) * M_PI / teeth;
            double r = i % 2 ? 30 : 40;
            cairo_arc(cr, c, c, r, a0 + (i % 2 ? 0 : 0.08), a1 - (i % 2 ? 0 : 0.08));
        }
        cairo_close_path(cr);
        // Without a new sub-path a line would join the outline to the hub circle.
        cairo_new_sub_path(cr);
        cairo_arc(cr, c, c, 13, 0, 2 * M_PI);
        whiteFill(cr);
    } else if (name == "shop") {
        // Shopping bag with handles.
        cairo_move_to(cr, 36, 34);
        cairo_curve_to(cr, 36, 14, 60, 14, 60, 34);
        whiteStroke(cr, 7);
        roundRect(cr, 18, 32, 60, 52, 8);
        whiteFill(cr);
        cairo_new_path(cr);
        suitPath(cr, Suit::Spades, c, 59, 24);
        setColour(cr, hex(0xffffff, 0));
        // CLEAR erases the spade from the bag, so the background shows through and the colour set
        // above has no effect. The operator has to go back to OVER, or later drawing would erase
        // as well.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    } else if (name == "profile") {
        cairo_arc(cr, c, 32, 17, 0, 2 * M_PI);
        whiteFill(cr);
        cairo_move_to(cr, 14, 86);
        cairo_curve_to(cr, 14, 56, 82, 56, 82, 86);
        cairo_close_path(cr);
        whiteFill(cr);
    } else if (name == "trophy") {
        cairo_move_to(cr, 26, 14);
        cairo_line_to(cr, 70, 14);
        cairo_curve_to(cr, 70, 46, 62, 58, 48, 58);
        cairo_curve_to(cr, 34, 58, 26, 46, 26, 14);
        cairo_close_path(cr);
        whiteFill(cr);
        // The left handle runs through 180 degrees and the right one backwards through 0, so both
        // bulge outwards. The new sub-path between them prevents a line across the cup.
        cairo_arc(cr, 26, 28, 11, M_PI * 0.5, M_PI * 1.5);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, 70, 28, 11, M_PI * 0.5, -M_PI * 0.5);
        whiteStroke(cr, 6);
        // Stem and foot touch at y = 70 without overlapping, so both stay solid under the even-odd
        // rule. The stem starts at 56 to run into the cup, which was filled separately.
        cairo_rectangle(cr, 43, 56, 10, 14);
        roundRect(cr, 28, 70, 40, 12, 3);
        whiteFill(cr);
    } else if (name == "stats") {
        // The tops differ but the bars share a base line: 52 + 30, 34 + 48 and 16 + 66 all give
        // 82.
        roundRect(cr, 14, 52, 16, 30, 3);
        roundRect(cr, 40, 34, 16, 48, 3);
        roundRect(cr, 66, 16, 16, 66, 3);
        whiteFill(cr);
    } else if (name == "back") {
        cairo_move_to(cr, 78, 72);
        cairo_curve_to(cr, 78, 44, 62, 40, 34, 40);
        whiteStroke(cr, 11);
        cairo_move_to(cr, 14, 40);
        cairo_line_to(cr, 40, 18);
        cairo_line_to(cr, 40, 62);
        cairo_close_path(cr);
        whiteFill(cr);
    } else if (name == "close") {
        cairo_move_to(cr, 24, 24);
        cairo_line_to(cr, 72, 72);
        cairo_move_to(cr, 72, 24);
        cairo_line_to(cr, 24, 72);
        whiteStroke(cr, 13);
    } else if (name == "music") {
        cairo_move_to(cr, 38, 68);
        cairo_line_to(cr, 38, 22);
        cairo_line_to(cr, 76, 14);
        cairo_line_to(cr, 76, 60);
        whiteStroke(cr, 7);
        // A slanted bar 12 units high, parallel to the line above, thickens the beam between the
        // two stems.
        cairo_move_to(cr, 38, 22);
        cairo_line_to(cr, 76, 14);
        cairo_line_to(cr, 76, 26);
        cairo_line_to(cr, 38, 34);
        cairo_close_path(cr);
        whiteFill(cr);
        ellipse(cr, 29, 70, 12, 9.5);
        ellipse(cr, 67, 62, 12, 9.5);
        whiteFill(cr);
    } else if (name == "sound") {
        cairo_move_to(cr, 12, 36);
        cairo_line_to(cr, 28, 36);
        cairo_line_to(cr, 48, 18);
        cairo_line_to(cr, 48, 78);
        cairo_line_to(cr, 28, 60);
        cairo_line_to(cr, 12, 60);
        cairo_close_path(cr);
        whiteFill(cr);
        // The waves span 45 degrees up and down. They are stroked one by one, because in a single
        // path cairo would join the end of the first arc to the start of the second.
        cairo_arc(cr, 50, 48, 14, -M_PI / 4, M_PI / 4);
        whiteStroke(cr, 6);
        cairo_arc(cr, 50, 48, 28, -M_PI / 4, M_PI / 4);
        whiteStroke(cr, 6);
    } else if (name == "lock") {
        drawPadlock(cr, c, 44, 84, white);
    } else if (name == "check") {
        cairo_move_to(cr, 16, 50);
        cairo_line_to(cr, 38, 72);
        cairo_line_to(cr, 80, 26);
        whiteStroke(cr, 13);
    }
    // Back to cairo's default rule, so nothing drawn later on this context gets holes by surprise.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void arrowButton(cairo_t* cr, bool left) {
    cairo_arc(cr, 48, 46, 40, 0, 2 * M_PI);
    softShadow(cr, 0, 3, 3, 0.35);
    linear(cr, 0, 6, 0, 86, lighter(gold, 0.3), goldDark);
    cairo_fill(cr);
    cairo_arc(cr, 48, 46, 34, 0, 2 * M_PI);
    linear(cr, 0, 12, 0, 80, navyLight, navy);
    cairo_fill(cr);
    // The sign mirrors the arrow around x = 48. For the left one the tip is at 38 and the tails at
    // 56; for the right one they are at 58 and 40.
    double d = left ? -1 : 1;
    cairo_move_to(cr, 48 - d * 8, 28);
    cairo_line_to(cr, 48 + d * 10, 46);
    cairo_line_to(cr, 48 - d * 8, 64);
    whiteStroke(cr, 9);
}

void toggle(cairo_t* cr, bool on) {
    pill(cr, 4, 6, 120, 52);
    softShadow(cr, 0, 1, 2, 0.3);
    if (on)
        linear(cr, 0, 6, 0, 58, hex(0x2a9a4a), hex(0x4ad06a));
    else
        linear(cr, 0, 6, 0, 58, hex(0x3a4250), hex(0x59606c));
    cairo_fill(cr);
    pill(cr, 4, 6, 120, 52);
    setColour(cr, hex(0x000000, 0.25));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The two positions mirror each other around the middle at 64. With a radius of 22 the knob
    // stays 6 units from the pill's end in either state.
    double kx = on ? 96 : 32;
    cairo_arc(cr, kx, 32, 22, 0, 2 * M_PI);
    softShadow(cr, 0, 2, 2, 0.3);
    linear(cr, 0, 10, 0, 54, hex(0xffffff), hex(0xd8dce4));
    cairo_fill(cr);
}

// Glow that fades outwards from a rounded rectangle, leaving its inside clear.
void glowAround(cairo_t* cr, double x, double y, double w, double h, double r, double spread,
                Rgb c) {
    // Draws from the outside in, with alpha rising from 0.03 to about 0.23. A stroke is twice as
    // wide as the distance between steps, so neighbours overlap and no gaps show.
    const int steps = 14;
    for (int i = steps; i >= 1; --i) {
        double t = static_cast<double>(i) / steps;
        roundRect(cr, x - spread * t, y - spread * t, w + 2 * spread * t, h + 2 * spread * t,
                  r + spread * t);
        setColour(cr, alpha(c, 0.22 * (1 - t) + 0.03));
        cairo_set_line_width(cr, spread / steps * 2);
        cairo_stroke(cr);
    }
    // The crisp inner line comes last, over the innermost layers of the glow.
    roundRect(cr, x, y, w, h, r);
    setColour(cr, alpha(lighter(c, 0.4), 0.95));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void winFrame(cairo_t* cr, int frame) {
    // Frames run from 0 to 5, so t goes from 0 to 1. The burst grows from 55% to full size,
    // quickly at first and then slower, and the last frame is dimmed to 60%.
    const double c = 128, t = frame / 5.0;
    const double grow = 0.55 + 0.45 * std::sin(t * M_PI / 2);
    const double fade = frame == 5 ? 0.6 : 1.0;
    cairo_save(cr);
    cairo_translate(cr, c, c);
    // The full turn is 22.5 degrees, the angle between two rays, so by the last frame a long ray
    // has reached the place where a short one began.
    cairo_rotate(cr, t * M_PI / 8);
    for (int i = 0; i < 16; ++i) {
        double a = i * M_PI / 8;
        // The longest ray stays inside the picture, so no scale cuts the ring.
        double len = (i % 2 ? 84 : 104) * grow;
        // The base of a ray is at radius 68, under the ring stroked later. In frame 0 a long ray
        // ends at 73.2 and a short one at 62.2, so the short ones barely show at first.
        cairo_move_to(cr, 68 * std::cos(a - 0.12), 68 * std::sin(a - 0.12));
        cairo_line_to(cr, (len + 16) * std::cos(a), (len + 16) * std::sin(a));
        cairo_line_to(cr, 68 * std::cos(a + 0.12), 68 * std::sin(a + 0.12));
        cairo_close_path(cr);
    }
    radial(cr, 0, 0, 66, 140 * grow, hex(0xfff0a0, fade), hex(0xffb020, 0.1 * fade));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_arc(cr, c, c, 66, 0, 2 * M_PI);
    setColour(cr, alpha(gold, 0.9 * fade));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // The generator starts anew with the same number in each frame, so a sparkle keeps its angle
    // while its distance grows with t.
    Random rnd(7);
    for (int i = 0; i < 12; ++i) {
        double a = rnd.real(0, 2 * M_PI), d = rnd.real(70, 110) * (0.7 + 0.3 * t);
        double s = rnd.real(5, 11) * (0.4 + 0.6 * std::sin((t + i * 0.13) * M_PI));
        // The sine can push the size below 1 or even below zero, and such sparkles are skipped.
        // Their random numbers have been drawn by then, so the remaining sparkles keep their
        // places.
        if (s < 1) continue;
        star(cr, c + d * std::cos(a), c + d * std::sin(a), s, s * 0.3, 4, t);
        setColour(cr, hex(0xfffbe8, fade));
        cairo_fill(cr);
    }
}

void logo(cairo_t* cr) {
    // Two fanned aces behind the word mark.
    const double cards[2][3] = {{110, 150, -0.28}, {170, 140, 0.12}};
    const int ids[2][2] = {{12, 2}, {12, 3}};
    for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        // Transformations act on a point in reverse order: the card is first moved so that (90,
        // 126) lies at the origin, then shrunk, tilted and put in place. It therefore turns around
        // that point and not around its corner.
        cairo_translate(cr, cards[i][0], cards[i][1]);
        cairo_rotate(cr, cards[i][2]);
        cairo_scale(cr, 0.88, 0.88);
        cairo_translate(cr, -90, -126);
        roundRect(cr, 3, 3, 174, 246, 15);
        softShadow(cr, 4, 6, 6, 0.35);
        // The rounded shape served for the shadow and is dropped before the card is drawn.
        cairo_new_path(cr);
        drawFace(cr, 0, ids[i][0], ids[i][1]);
        cairo_restore(cr);
    }
    label(cr, Font::SerifBold, 98, "ACE HIGH", 590, 126, hex(0xfff0b0), hex(0xc8891e), 7,
          hex(0x2a1a06), Align::Centre);
    cairo_new_path(cr);
    // Repeats font, size, text and position of the label so that the clip matches the letters. The
    // white shine, fading from y = 70 to 128, then falls on the letters and not on the space
    // around them. A change to the label has to be made here as well.
    textPath(cr, Font::SerifBold, 98, "ACE HIGH", 590, 126);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 70, 900, 58);
    linear(cr, 0, 70, 0, 128, hex(0xffffff, 0.45), hex(0xffffff, 0));
    cairo_fill(cr);
    cairo_restore(cr);
    // Ribbon with the game's subtitle.
    roundRect(cr, 340, 212, 480, 52, 26);
    softShadow(cr, 0, 3, 3, 0.35);
    linear(cr, 0, 212, 0, 264, hex(0x1d7a4c), hex(0x0e4a2c));
    fillWithEdge(cr, gold, 3);
    label(cr, Font::SansBold, 28, "TEXAS HOLD'EM POKER", 580, 238, white, hex(0xe8f0e8));
    // One heart at 312 and one spade at 848, both 28 units beyond the ends of the ribbon.
    for (int s = 0; s < 2; ++s) {
        cairo_new_path(cr);
        suitPath(cr, s ? Suit::Spades : Suit::Hearts, s ? 848 : 312, 238, 30);
        setColour(cr, gold);
        cairo_fill(cr);
    }
}

void trophy(cairo_t* cr, double cx, double top, double s) {
    // The cup is drawn around x = 0 with its rim at y = 0 and its foot ending at 78, and s scales
    // that. At scale 1 and top 40, as in the won_hand picture, it reaches down to 118.
    cairo_save(cr);
    cairo_translate(cr, cx, top);
    cairo_scale(cr, s, s);
    cairo_new_path(cr);
    // The handles come first, so the cup covers their inner ends.
    cairo_arc(cr, -26, 20, 14, M_PI * 0.5, M_PI * 1.5);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 26, 20, 14, M_PI * 0.5, -M_PI * 0.5);
    setColour(cr, goldDark);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_move_to(cr, -30, 0);
    cairo_line_to(cr, 30, 0);
    cairo_curve_to(cr, 30, 40, 18, 54, 0, 54);
    cairo_curve_to(cr, -18, 54, -30, 40, -30, 0);
    cairo_close_path(cr);
    linear(cr, -30, 0, 30, 0, hex(0xffe48a), hex(0xc8891e));
    cairo_fill(cr);
    cairo_rectangle(cr, -6, 52, 12, 14);
    setColour(cr, goldDark);
    cairo_fill(cr);
    roundRect(cr, -22, 64, 44, 14, 3);
    linear(cr, 0, 64, 0, 78, hex(0x5a3a1a), hex(0x2a1a0a));
    cairo_fill(cr);
    cairo_new_path(cr);
    suitPath(cr, Suit::Spades, 0, 22, 24);
    setColour(cr, hex(0x8a5a10, 0.8));
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

void drawPadlock(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    // cy is the top of the lock's body and not its middle: the shackle's centre line rises 0.34 of
    // s above it and the body reaches 0.48 below. The icon uses a size of 84 at 44, so the body
    // ends near 84.3.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy - s * 0.12, s * 0.22, M_PI, 2 * M_PI);
    // Both legs run slightly below cy, where the body painted afterwards hides their ends. The
    // left leg starts with a move, because the arc ended on the right.
    cairo_line_to(cr, cx + s * 0.22, cy + s * 0.05);
    cairo_move_to(cr, cx - s * 0.22, cy + s * 0.05);
    cairo_line_to(cr, cx - s * 0.22, cy - s * 0.12);
    setColour(cr, c);
    cairo_set_line_width(cr, s * 0.09);
    cairo_stroke(cr);
    roundRect(cr, cx - s * 0.34, cy, s * 0.68, s * 0.48, s * 0.08);
    setColour(cr, c);
    cairo_fill(cr);
}

// The names given here end up as file paths and as entries in index.txt. Lambdas in loops copy the
// loop value, since drawing happens after the loop.
void addUi(Pictures& out) {
    add(out, "UI/dealer_button", 64, 64, [](cairo_t* cr) {
        cairo_arc(cr, 32, 32, 27, 0, 2 * M_PI);
        softShadow(cr, 0, 2, 2, 0.4);
        linear(cr, 0, 4, 0, 60, hex(0xdadde4), hex(0x9aa0ac));
        cairo_fill(cr);
        // The upper disc is smaller and 2 units higher than the lower one. The rim is therefore 1
        // unit thick at the top and 5 at the bottom, which gives the button height.
        cairo_arc(cr, 32, 30, 24, 0, 2 * M_PI);
        linear(cr, 0, 6, 0, 54, hex(0xffffff), hex(0xe6e8ee));
        cairo_fill(cr);
        cairo_arc(cr, 32, 30, 19, 0, 2 * M_PI);
        setColour(cr, hex(0x1b1d24, 0.25));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        label(cr, Font::SansBold, 28, "D", 32, 30, hex(0x1b1d24), hex(0x1b1d24));
    });
    add(out, "UI/turn_marker", 224, 224, [](cairo_t* cr) {
        // Strokes narrow from 26.4 to 2.2 units while their alpha rises from 0.05 to 0.27, so the
        // glow gathers on the circle. The widest reaches radius 109.2 and still fits within 112.
        for (int i = 12; i >= 1; --i) {
            cairo_arc(cr, 112, 112, 96, 0, 2 * M_PI);
            setColour(cr, hex(0xffd24a, 0.05 + 0.02 * (12 - i)));
            cairo_set_line_width(cr, i * 2.2);
            cairo_stroke(cr);
        }
        cairo_arc(cr, 112, 112, 96, 0, 2 * M_PI);
        setColour(cr, hex(0xfff2b0));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    });
    add(out, "UI/timebar_back", 240, 24, [](cairo_t* cr) {
        pill(cr, 1, 1, 238, 22);
        linear(cr, 0, 0, 0, 24, hex(0x05080f, 0.9), hex(0x1a2236, 0.9));
        fillWithEdge(cr, hex(0xffffff, 0.18), 1.5);
    });
    add(out, "UI/timebar_fill", 240, 24, [](cairo_t* cr) {
        // Sits 2 units inside the pill of timebar_back, so the back remains visible as a frame.
        pill(cr, 3, 3, 234, 18);
        linear3(cr, 0, 0, 240, 0, hex(0xe8402a), hex(0xf2c23a), hex(0x3ad06a));
        cairo_fill(cr);
        gloss(cr, 3, 3, 234, 18, 9, 0.45);
    });
    add(out, "UI/card_glow", 220, 292,
        [](cairo_t* cr) { glowAround(cr, 20, 20, 180, 252, 15, 18, hex(0xffc83a)); });
    // Six frames, matching the division by 5 and the special case for frame 5 in winFrame.
    for (int f = 0; f < 6; ++f)
        add(out, "UI/win_" + std::to_string(f), 256, 256, [f](cairo_t* cr) { winFrame(cr, f); });
    add(out, "UI/coin", 96, 96, [](cairo_t* cr) { drawCoin(cr, 48, 47, 42); });
    add(out, "UI/gold_pile", 192, 128, [](cairo_t* cr) {
        const double coins[][3] = {{60, 100, 0}, {100, 104, 0}, {138, 98, 0},
                                   {80, 84, 0},  {120, 86, 0},  {100, 70, 0}};
        for (const auto& c : coins) {
            // A stack has four coins at steps of 5. The dark ellipse 4 units lower is the coin's
            // edge, and the bright one drawn over it is its face.
            for (int k = 3; k >= 0; --k) {
                ellipse(cr, c[0], c[1] - k * 5 + 4, 30, 11);
                setColour(cr, hex(0x9a6410));
                cairo_fill(cr);
                ellipse(cr, c[0], c[1] - k * 5, 30, 11);
                linear(cr, c[0] - 30, 0, c[0] + 30, 0, hex(0xffe58a), hex(0xd09a2a));
                cairo_fill(cr);
            }
        }
        drawCoin(cr, 148, 52, 26);
        drawCoin(cr, 46, 58, 22);
    });
    add(out, "UI/level_badge", 96, 96, [](cairo_t* cr) {
        cairo_new_path(cr);
        cairo_move_to(cr, 48, 6);
        cairo_curve_to(cr, 62, 14, 76, 16, 86, 16);
        cairo_curve_to(cr, 86, 54, 74, 78, 48, 92);
        cairo_curve_to(cr, 22, 78, 10, 54, 10, 16);
        cairo_curve_to(cr, 20, 16, 34, 14, 48, 6);
        cairo_close_path(cr);
        softShadow(cr, 0, 2, 2, 0.35);
        linear(cr, 0, 6, 0, 92, lighter(gold, 0.3), goldDark);
        cairo_fill(cr);
        // Shrinks the same outline to 82% around (48, 50), which leaves a gold rim: the tip at y =
        // 6 moves to about 13.9.
        cairo_save(cr);
        cairo_translate(cr, 48, 50);
        cairo_scale(cr, 0.82, 0.82);
        cairo_translate(cr, -48, -50);
        cairo_move_to(cr, 48, 6);
        cairo_curve_to(cr, 62, 14, 76, 16, 86, 16);
        cairo_curve_to(cr, 86, 54, 74, 78, 48, 92);
        cairo_curve_to(cr, 22, 78, 10, 54, 10, 16);
        cairo_curve_to(cr, 20, 16, 34, 14, 48, 6);
        cairo_close_path(cr);
        // Restoring drops the scale but not the path, since cairo does not save paths and has
        // already transformed its points. The gradient below then works in plain picture units.
        cairo_restore(cr);
        linear(cr, 0, 10, 0, 86, hex(0x3a6ad0), hex(0x142a6a));
        cairo_fill(cr);
        star(cr, 48, 10, 11, 4.6, 5);
        setColour(cr, hex(0xfff2b0));
        cairo_fill(cr);
    });
    add(out, "UI/logo", 900, 300, logo);
    add(out, "UI/won_hand", 160, 160, [](cairo_t* cr) {
        cairo_arc(cr, 80, 80, 70, 0, 2 * M_PI);
        // The glow has no opacity left at radius 72, so the edge of the disc at 70 is barely
        // noticeable.
        radial(cr, 80, 80, 10, 72, hex(0xffe27a, 0.7), hex(0xffb020, 0));
        cairo_fill(cr);
        for (int i = 0; i < 2; ++i) {
            cairo_save(cr);
            cairo_translate(cr, 60 + i * 40, 92);
            cairo_rotate(cr, i ? 0.3 : -0.3);
            cairo_scale(cr, 0.34, 0.34);
            cairo_translate(cr, -90, -126);
            drawFace(cr, 0, 12, i ? 3 : 2);
            cairo_restore(cr);
        }
        // Drawn last, so the cup stands in front of the two cards.
        trophy(cr, 80, 40, 1.0);
    });

    // The corner ends at 4 + 28 = 32, inside the border of 40, so stretching the middle leaves it
    // intact. The buttons share this geometry and differ in colour, so a new radius in button must
    // be checked against these borders.
    sliced(out, "UI/button_green", 240, 96, 40, 40, 40, 40,
           [](cairo_t* cr) { button(cr, 240, 96, hex(0x27a350)); });
    sliced(out, "UI/button_blue", 240, 96, 40, 40, 40, 40,
           [](cairo_t* cr) { button(cr, 240, 96, hex(0x2a72d0)); });
    sliced(out, "UI/button_red", 240, 96, 40, 40, 40, 40,
           [](cairo_t* cr) { button(cr, 240, 96, hex(0xd0383a)); });
    sliced(out, "UI/button_gray", 240, 96, 40, 40, 40, 40,
           [](cairo_t* cr) { button(cr, 240, 96, hex(0x6a7282)); });
    sliced(out, "UI/button_gold", 240, 96, 40, 40, 40, 40,
           [](cairo_t* cr) { button(cr, 240, 96, hex(0xe0a42a)); });
    sliced(out, "UI/panel", 256, 256, 48, 48, 48, 48, [](cairo_t* cr) {
        panel(cr, 256, 256, 28, hex(0x1d2c4c, 0.97), hex(0x0e1628, 0.97), hex(0x3a5a8a), 2);
    });
    // The border of 56 has to hold the rounded corner, which ends at 40, and also that of the thin
    // inner line, which ends at 18 + 24 = 42.
    sliced(out, "UI/popup", 256, 256, 56, 56, 56, 56, [](cairo_t* cr) {
        panel(cr, 256, 256, 32, hex(0x243a66), hex(0x111b32), gold, 4);
        roundRect(cr, 18, 16, 220, 220, 24);
        setColour(cr, alpha(gold, 0.35));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    });
    for (int active = 0; active < 2; ++active)
        sliced(out, active ? "UI/tab_active" : "UI/tab", 192, 72, 28, 28, 28, 12,
               [active](cairo_t* cr) {
                   // The top corners are rounded and the sides run straight to the lower edge of
                   // the picture, so the tab can join what lies below. With no curve there, a
                   // bottom border of 12 is enough.
                   cairo_new_path(cr);
                   cairo_move_to(cr, 4, 72);
                   cairo_line_to(cr, 4, 26);
                   cairo_arc(cr, 26, 26, 22, M_PI, 1.5 * M_PI);
                   cairo_arc(cr, 166, 26, 22, 1.5 * M_PI, 2 * M_PI);
                   cairo_line_to(cr, 188, 72);
                   cairo_close_path(cr);
                   if (active)
                       linear(cr, 0, 4, 0, 72, hex(0x2f4c82), hex(0x1d2c4c));
                   else
                       linear(cr, 0, 4, 0, 72, hex(0x1a2438), hex(0x111826));
                   fillWithEdge(cr, active ? gold : hex(0x34445e), active ? 3 : 2);
               });
    add(out, "UI/arrow_left", 96, 96, [](cairo_t* cr) { arrowButton(cr, true); });
    add(out, "UI/arrow_right", 96, 96, [](cairo_t* cr) { arrowButton(cr, false); });
    add(out, "UI/switch_on", 128, 64, [](cairo_t* cr) { toggle(cr, true); });
    add(out, "UI/switch_off", 128, 64, [](cairo_t* cr) { toggle(cr, false); });
    // Track and fill use the same pill and the same borders, so one lies exactly over the other
    // when both are stretched alike.
    sliced(out, "UI/slider_track", 256, 24, 12, 8, 12, 8, [](cairo_t* cr) {
        pill(cr, 2, 4, 252, 16);
        linear(cr, 0, 4, 0, 20, hex(0x05080f), hex(0x263250));
        fillWithEdge(cr, hex(0xffffff, 0.15), 1.5);
    });
    sliced(out, "UI/slider_fill", 256, 24, 12, 8, 12, 8, [](cairo_t* cr) {
        pill(cr, 2, 4, 252, 16);
        linear(cr, 0, 4, 0, 20, lighter(gold, 0.3), goldDark);
        cairo_fill(cr);
        gloss(cr, 2, 4, 252, 16, 8, 0.4);
    });
    add(out, "UI/slider_handle", 56, 56, [](cairo_t* cr) {
        cairo_arc(cr, 28, 27, 22, 0, 2 * M_PI);
        softShadow(cr, 0, 2, 2, 0.4);
        linear(cr, 0, 5, 0, 49, lighter(gold, 0.4), goldDark);
        cairo_fill(cr);
        cairo_arc(cr, 28, 27, 15, 0, 2 * M_PI);
        linear(cr, 0, 12, 0, 42, hex(0xffffff), hex(0xdfe3ea));
        cairo_fill(cr);
    });
    // A name here must match a branch in icon, or its picture comes out empty.
    for (const char* name : {"pause", "help", "settings", "shop", "profile", "trophy", "stats",
                             "back", "close", "music", "sound", "lock", "check"})
        add(out, std::string("UI/icon_") + name, 96, 96,
            [n = std::string(name)](cairo_t* cr) { icon(cr, n); });
    sliced(out, "UI/pot_frame", 240, 64, 30, 20, 30, 20, [](cairo_t* cr) {
        pill(cr, 3, 3, 234, 56);
        softShadow(cr, 0, 2, 2, 0.3);
        linear(cr, 0, 3, 0, 59, hex(0x0a1020, 0.85), hex(0x1a2440, 0.85));
        cairo_fill(cr);
        // Inset by 1.5, half the stroke width, so the gold line ends flush with the pill below it.
        pill(cr, 4.5, 4.5, 231, 53);
        setColour(cr, gold);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    });
    sliced(out, "UI/nameplate", 240, 80, 24, 24, 24, 24, [](cairo_t* cr) {
        roundRect(cr, 3, 3, 234, 72, 18);
        softShadow(cr, 0, 2, 2, 0.4);
        linear(cr, 0, 3, 0, 75, hex(0x22345a, 0.95), hex(0x0d1526, 0.95));
        cairo_fill(cr);
        roundRect(cr, 4, 4, 232, 70, 17);
        setColour(cr, alpha(gold, 0.8));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // The line runs from 22 to 218 and so reaches into the side borders of 24. When the middle
        // is stretched, it stays unbroken.
        cairo_move_to(cr, 22, 40);
        cairo_line_to(cr, 218, 40);
        setColour(cr, hex(0xffffff, 0.12));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    });
    // The round ends have a radius of 21 and stop at x = 23, just inside the side border of 24.
    sliced(out, "UI/bet_pill", 160, 48, 24, 20, 24, 20, [](cairo_t* cr) {
        pill(cr, 2, 3, 156, 42);
        linear(cr, 0, 3, 0, 45, hex(0x000000, 0.65), hex(0x10182a, 0.7));
        fillWithEdge(cr, hex(0xffffff, 0.25), 1.5);
    });
    sliced(out, "UI/hint_bar", 512, 64, 32, 24, 32, 24, [](cairo_t* cr) {
        roundRect(cr, 2, 2, 508, 60, 22);
        linear(cr, 0, 2, 0, 62, hex(0x0c1424, 0.94), hex(0x16223a, 0.94));
        fillWithEdge(cr, hex(0x5a8ad0, 0.6), 2);
    });
    // Paint fills the whole surface without a path, so the border pixels are fully opaque too and
    // the plain square can be stretched to any size.
    add(out, "UI/fade", 16, 16, [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
    });
    add(out, "UI/white", 16, 16, [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    });
}

}  // namespace art
