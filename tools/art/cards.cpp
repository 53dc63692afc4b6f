// Card faces (six decks of 52) and card backs.
#include <cmath>
#include <string>

#include "art.h"

namespace art {

namespace {

// The art below is laid out in absolute units for this 180 by 252 card, with 90 and 126 as the
// centre, so changing these two numbers alone would not rescale a face. addDecks and addBacks also
// repeat 180 and 252 as literals.
constexpr double kW = 180, kH = 252;

// Cairo has only cubic curves, so each cubic control point is set two thirds of the way from an
// end point to the quadratic one. From (0, -0.5) to (0.39, 0) with control (0.18, -0.2) they
// become (0.12, -0.3) and (0.25, -0.133). The path's current point must already be (x0, y0).
void quadTo(cairo_t* cr, double x0, double y0, double cx, double cy, double x1, double y1) {
    cairo_curve_to(cr, x0 + 2.0 / 3 * (cx - x0), y0 + 2.0 / 3 * (cy - y0), x1 + 2.0 / 3 * (cx - x1),
                   y1 + 2.0 / 3 * (cy - y1), x1, y1);
}

// One deck's palette plus the switches that choose between drawing styles. The suit array is
// indexed by the same number that is cast to Suit, with clubs at 0 and spades at 3. Setting flat
// replaces shaded fills with solid ones, puts the corner index on a tag and sends courts to
// flatCourt.
struct DeckStyle {
    Rgb faceTop, faceBottom, edge;
    Rgb suit[4];
    Font font;
    Rgb gold;
    Rgb skin;
    bool flat = false;
    bool dark = false;
    bool vintage = false;
    bool bigIndex = false;
};

// Starts from the plain black and red look and lets each case override only what differs. Deck 0
// and unknown numbers reach the default branch and keep that look unchanged.
DeckStyle deckStyle(int deck) {
    const Rgb red = hex(0xd21f2b), black = hex(0x1b1d24);
    // The values are matched to the fields by position, so reordering the members of DeckStyle
    // means reordering this list. The four switches at its end are left out here and stay false.
    DeckStyle s{hex(0xffffff),  hex(0xf1f1ee), hex(0xb9b9b4), {black, red, red, black},
                Font::SansBold, hex(0xd9a53a), hex(0xf5cfa8)};
    switch (deck) {
        case 2:
            // Deck 2 is deck 1 with the large index, so it falls through to pick up the two
            // recoloured suits. Suits 2 and 3 keep red and black, which gives both decks four
            // distinct suit colours.
            s.bigIndex = true;
            [[fallthrough]];
        case 1:
            s.suit[0] = hex(0x1d8a3a);
            s.suit[1] = hex(0x1f5fd0);
            break;
        case 3:
            s.faceTop = hex(0xfafaf7);
            s.faceBottom = hex(0xfafaf7);
            s.edge = hex(0xd0d3d8);
            s.suit[0] = s.suit[3] = hex(0x2b3445);
            s.suit[1] = s.suit[2] = hex(0xee4b5f);
            s.gold = hex(0xf2b441);
            s.flat = true;
            break;
        case 4:
            s.faceTop = hex(0x1c2233);
            s.faceBottom = hex(0x0d1019);
            s.edge = hex(0xc9a14a);
            s.suit[0] = s.suit[3] = hex(0xe8c15e);
            s.suit[1] = s.suit[2] = hex(0xff5468);
            s.gold = hex(0xe8c15e);
            s.dark = true;
            break;
        case 5:
            s.faceTop = hex(0xf7ecd2);
            s.faceBottom = hex(0xeddcb4);
            s.edge = hex(0x8a6a43);
            s.suit[0] = s.suit[3] = hex(0x3a2a1c);
            s.suit[1] = s.suit[2] = hex(0x9b1f24);
            s.font = Font::SerifBold;
            s.gold = hex(0xb8893a);
            s.skin = hex(0xf0d2a6);
            s.vintage = true;
            break;
        default:
            break;
    }
    return s;
}

// Ranks run from 0 to 12 and index the table directly, so the caller must stay in that range.
// Ranks 0 to 8 are the number cards with rank + 2 pips, 9 to 11 are jack, queen and king, and 12
// is the ace.
const char* rankName(int rank) {
    static const char* names[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    return names[rank];
}

// Suit symbol filled with a soft top-to-bottom shade, or flat.
void fillSuit(cairo_t* cr, Suit s, double cx, double cy, double size, Rgb c, bool flat) {
    // suitPath appends to the current path, so anything left over from earlier drawing has to be
    // dropped first or it would be filled along with the symbol.
    cairo_new_path(cr);
    suitPath(cr, s, cx, cy, size);
    if (flat)
        setColour(cr, c);
    else
        linear(cr, 0, cy - size / 2, 0, cy + size / 2, lighter(c, 0.18), darker(c, 0.12));
    cairo_fill(cr);
}

// The inset of 3 leaves room for the edge line, which straddles the outline: the widest one used
// is 3 units, so 1.5 of it lies outside the shape and still fits on the canvas.
void cardShape(cairo_t* cr) {
    roundRect(cr, 3, 3, kW - 6, kH - 6, 15);
}

// Draws the index for the top left corner only; drawFace turns the canvas by half a turn to get
// the opposite one. The suit symbol sits below the rank on the same centre line x.
void cornerIndex(cairo_t* cr, const DeckStyle& st, int rank, int suit, double scale) {
    Rgb c = st.suit[suit];
    const std::string r = rankName(rank);
    Font f = st.font;
    double size = 38 * scale;
    // Ten is the one rank with two characters, so it gets a smaller size, and a narrower font
    // except on the vintage deck. The flat deck goes down to 28 because the text must fit its
    // 38-unit tag.
    if (r == "10") {
        f = st.vintage ? Font::SerifBold : Font::CondensedBold;
        size = (st.flat ? 28 : 33) * scale;
    }
    // At scale 1 the centre line is 25 units from the edge. The second term moves a smaller index
    // slightly inwards: at 0.72 it gives 18 + 1.12 = 19.12 instead of 18.
    double x = 25 * scale + (1 - scale) * 4;
    if (st.flat) {
        // The modern deck sets its index in white on a suit-coloured tag.
        roundRect(cr, x - 19 * scale, 9 * scale, 38 * scale, 74 * scale, 9 * scale);
        setColour(cr, c);
        cairo_fill(cr);
        // From here on c is the face colour, so both the rank and the suit symbol stand out
        // against the tag just filled in the suit colour.
        c = st.faceTop;
    }
    label(cr, f, size, r, x, 30 * scale + 2, c, c);
    fillSuit(cr, static_cast<Suit>(suit), x, 64 * scale + 2, 26 * scale, c, st.flat);
}

// Collects the pip centres for one number card, then draws them in a single loop. The columns 61,
// 90 and 119 and the rows 54, 126 and 198 lie symmetrically about the card's centre. Ranks above 8
// match no case and draw nothing.
void pips(cairo_t* cr, const DeckStyle& st, int rank, int suit) {
    const double l = 61, m = 90, r = 119, top = 54, bot = 198, mid = 126;
    // Nine and ten have four rows instead of three, so the height is split into thirds: 54, 102,
    // 150 and 198.
    const double q1 = top + (bot - top) / 3, q2 = top + 2 * (bot - top) / 3;
    std::vector<std::pair<double, double>> p;
    int n = rank + 2;
    auto add = [&](double x, double y) { p.emplace_back(x, y); };
    switch (n) {
        case 2:
            add(m, top);
            add(m, bot);
            break;
        case 3:
            add(m, top);
            add(m, mid);
            add(m, bot);
            break;
        case 4:
            add(l, top);
            add(r, top);
            add(l, bot);
            add(r, bot);
            break;
        case 5:
            add(l, top);
            add(r, top);
            add(m, mid);
            add(l, bot);
            add(r, bot);
            break;
        case 6:
        case 7:
        case 8:
            add(l, top);
            add(r, top);
            add(l, mid);
            add(r, mid);
            add(l, bot);
            add(r, bot);
            // Seven and eight are the six plus middle pips halfway between rows. Seven adds one at
            // y = 90, and eight adds that one and another at y = 162.
            if (n >= 7) add(m, (top + mid) / 2);
            if (n == 8) add(m, (mid + bot) / 2);
            break;
        case 9:
        case 10:
            for (double y : {top, q1, q2, bot}) {
                add(l, y);
                add(r, y);
            }
            if (n == 9)
                add(m, mid);
            else {
                // The two middle pips of the ten sit between the outer pairs of rows, at y = 78
                // and y = 174.
                add(m, (top + q1) / 2);
                add(m, (q2 + bot) / 2);
            }
            break;
        default:
            break;
    }
    double size = n >= 9 ? 31 : 35;
    for (auto [x, y] : p) {
        cairo_save(cr);
        // Pips in the lower half are drawn upside down, so the card reads much the same from both
        // ends. The margin of 1 keeps the middle row at 126 upright, while the row at 150 is
        // turned.
        if (y > mid + 1) {
            // Moving the pip's centre to the origin, turning and moving back spins the pip in
            // place. Rotating alone would swing it around the card's corner. The surrounding save
            // and restore keep the turn from reaching the next pip.
            cairo_translate(cr, x, y);
            cairo_rotate(cr, M_PI);
            cairo_translate(cr, -x, -y);
        }
        fillSuit(cr, static_cast<Suit>(suit), x, y, size, st.suit[suit], st.flat);
        cairo_restore(cr);
    }
}

// Builds a zigzag outline that stands on y = base and rises by h, then sets a bead on each peak
// and a jewel near the foot. A value of points gives points + 1 peaks, since both outer corners
// are peaks too. The round flag swaps small gold beads for larger pale ones.
void crown(cairo_t* cr, double cx, double base, double w, double h, int points, Rgb gold, Rgb jewel,
           bool round) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w / 2, base);
    for (int i = 0; i <= points * 2; ++i) {
        // Even steps are peaks and odd steps are valleys at 45 percent of the height. With cx =
        // 90, w = 22 and points = 2 the x values are 79, 84.5, 90, 95.5 and 101, with peaks at the
        // first, third and fifth.
        double x = cx - w / 2 + w * i / (points * 2);
        double y = (i % 2 == 0) ? base - h : base - h * 0.45;
        if (i == 0) y = base - h;
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, cx + w / 2, base);
    cairo_close_path(cr);
    linear(cr, 0, base - h, 0, base, lighter(gold, 0.3), darker(gold, 0.2));
    fillWithEdge(cr, darker(gold, 0.45), 1.2);
    // Spacing of w / points lands exactly on the even steps of the outline above, so the beads
    // follow the peaks if the number of points changes.
    for (int i = 0; i <= points; ++i) {
        double x = cx - w / 2 + w * i / points;
        cairo_arc(cr, x, base - h, round ? 2.6 : 1.8, 0, 2 * M_PI);
        setColour(cr, round ? hex(0xfff4d0) : gold);
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, base - h * 0.22, 2.4, 0, 2 * M_PI);
    setColour(cr, jewel);
    cairo_fill(cr);
}

// Upper half of a court figure in the 100x86 box above the card's middle line.
void courtHalf(cairo_t* cr, const DeckStyle& st, int rank, int suit) {
    // Coordinates are those of the whole card, and court() sets up the transform that turns this
    // into the upper or lower half. Painting runs from back to front: held object, long hair,
    // robe, neck, head, then beard or hair and headgear. Moving a block changes what it covers.
    const Rgb c = st.suit[suit];
    const Rgb gold = st.gold;
    // Colour of the robe's front panel and the jack's beret, picked to differ from the sleeves.
    // The dark deck uses one blue throughout; elsewhere the suits at 0 and 3 get a blue and the
    // other two a dark navy.
    const Rgb second = st.dark                    ? hex(0x3a6fd8)
                       : (suit == 0 || suit == 3) ? hex(0x2a62b8)
                                                  : hex(0x1f2a44);
    const Rgb hair = rank == 11 ? hex(0xe9e4da) : rank == 10 ? hex(0xe0a83a) : hex(0x7a4a24);
    const double cx = 90;

    // A sceptre, flower or halberd held at the side.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The king holds his staff on the right at x = 120. The queen and jack hold theirs on the left
    // at x = 60.
    if (rank == 11) {
        cairo_set_line_width(cr, 3.2);
        setColour(cr, darker(gold, 0.15));
        cairo_move_to(cr, 120, 126);
        cairo_line_to(cr, 120, 62);
        cairo_stroke(cr);
        star(cr, 120, 58, 7, 3, 4);
        setColour(cr, gold);
        cairo_fill(cr);
    } else if (rank == 10) {
        cairo_set_line_width(cr, 2);
        setColour(cr, hex(0x2f8a3a));
        cairo_move_to(cr, 60, 126);
        cairo_curve_to(cr, 58, 100, 62, 84, 60, 74);
        cairo_stroke(cr);
        // Five petals sit 72 degrees apart on a circle of radius 4.5. The gold disc is drawn after
        // them so that it covers the place where they meet.
        for (int i = 0; i < 5; ++i) {
            double a = i * 2 * M_PI / 5;
            cairo_arc(cr, 60 + 4.5 * std::cos(a), 70 + 4.5 * std::sin(a), 3.6, 0, 2 * M_PI);
            setColour(cr, c);
            cairo_fill(cr);
        }
        cairo_arc(cr, 60, 70, 2.6, 0, 2 * M_PI);
        setColour(cr, gold);
        cairo_fill(cr);
    } else {
        cairo_set_line_width(cr, 2.6);
        setColour(cr, hex(0x7a5230));
        cairo_move_to(cr, 60, 126);
        cairo_line_to(cr, 60, 58);
        cairo_stroke(cr);
        // The blade is painted after the shaft and spans y = 52 to 70, which hides the shaft's
        // upper end at 58.
        cairo_move_to(cr, 60, 52);
        cairo_line_to(cr, 66, 64);
        cairo_line_to(cr, 60, 70);
        cairo_line_to(cr, 54, 64);
        cairo_close_path(cr);
        setColour(cr, hex(0xc8ccd4));
        cairo_fill(cr);
    }

    // Long hair falls behind the shoulders.
    if (rank == 10) {
        // The hair reaches down to y = 110 while the robe starts at 100, so the robe painted next
        // hides the lower ends, and the head later covers the middle.
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 17, 76);
        cairo_curve_to(cr, cx - 24, 92, cx - 22, 104, cx - 16, 110);
        cairo_line_to(cr, cx + 16, 110);
        cairo_curve_to(cr, cx + 22, 104, cx + 24, 92, cx + 17, 76);
        cairo_close_path(cr);
        setColour(cr, hair);
        cairo_fill(cr);
    }

    // Robe: sleeves in the suit colour, a patterned front panel and gold trim.
    cairo_new_path(cr);
    // The robe ends exactly on y = 126, the card's middle line. The turned copy ends there as
    // well, so the two halves meet without a gap.
    cairo_move_to(cr, 52, 126);
    cairo_curve_to(cr, 52, 112, 58, 103, 72, 100);
    cairo_line_to(cr, 108, 100);
    cairo_curve_to(cr, 122, 103, 128, 112, 128, 126);
    cairo_close_path(cr);
    if (st.flat)
        setColour(cr, c);
    else
        linear(cr, 0, 100, 0, 126, lighter(c, 0.2), darker(c, 0.1));
    fillWithEdge(cr, gold, 1.4);
    cairo_new_path(cr);
    cairo_move_to(cr, 68, 126);
    cairo_line_to(cr, 77, 100);
    cairo_line_to(cr, 103, 100);
    cairo_line_to(cr, 112, 126);
    cairo_close_path(cr);
    setColour(cr, second);
    fillWithEdge(cr, gold, 1.4);
    for (int row = 0; row < 3; ++row)
        for (int k = -1; k <= 1; k += 2) {
            // k mirrors the pattern left and right, and the offset grows with each row to follow
            // the widening panel. The rows lie at y = 108, 115 and 122, with diamonds 10, 13.2 and
            // 16.4 units from the centre.
            double px = cx + k * (10 + row * 3.2), py = 108 + row * 7;
            cairo_new_path(cr);
            cairo_move_to(cr, px, py - 2.6);
            cairo_line_to(cr, px + 2.2, py);
            cairo_line_to(cr, px, py + 2.6);
            cairo_line_to(cr, px - 2.2, py);
            cairo_close_path(cr);
            setColour(cr, alpha(gold, 0.9));
            cairo_fill(cr);
        }
    for (int k = -1; k <= 1; k += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx + k * 26, 104);
        cairo_curve_to(cr, cx + k * 30, 112, cx + k * 31, 118, cx + k * 32, 126);
        setColour(cr, alpha(darker(c, 0.4), 0.6));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // The collar is stroked after the panel so that it lies over the panel's upper edge. Its point
    // at y = 115 leaves space for the small suit symbol centred at 119.
    cairo_new_path(cr);
    cairo_move_to(cr, 76, 100);
    cairo_line_to(cr, cx, 115);
    cairo_line_to(cr, 104, 100);
    cairo_set_line_width(cr, 3.4);
    setColour(cr, gold);
    cairo_stroke(cr);
    fillSuit(cr, static_cast<Suit>(suit), cx, 119, 11, st.dark ? gold : hex(0xffffff), true);

    // Neck and head.
    cairo_rectangle(cr, cx - 5, 90, 10, 11);
    setColour(cr, darker(st.skin, 0.1));
    cairo_fill(cr);
    ellipse(cr, cx, 80, 13.5, 15);
    setColour(cr, st.skin);
    cairo_fill(cr);
    // This colour stays in force for both eyes and the mouth, since filling and stroking do not
    // reset the source.
    setColour(cr, hex(0x2a1d16));
    cairo_arc(cr, cx - 5, 79, 1.7, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, cx + 5, 79, 1.7, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.3);
    // Angles grow clockwise on screen because y points down, so 0.2 to 0.8 of pi is the lower part
    // of the circle and gives a smile.
    cairo_arc(cr, cx, 84, 4, 0.2 * M_PI, 0.8 * M_PI);
    cairo_stroke(cr);
    ellipse(cr, cx - 8, 85, 2.6, 1.6);
    ellipse(cr, cx + 8, 85, 2.6, 1.6);
    setColour(cr, hex(0xe07a6a, 0.45));
    cairo_fill(cr);

    if (rank == 11) {
        // Beard and moustache.
        cairo_new_path(cr);
        // The outline runs from one cheek down to the chin at y = 103 and up to the other, then
        // returns along a higher curve at y = 87. The face above that inner curve, with the eyes
        // at y = 79, stays uncovered.
        cairo_move_to(cr, cx - 13, 80);
        cairo_curve_to(cr, cx - 14, 96, cx - 6, 102, cx, 103);
        cairo_curve_to(cr, cx + 6, 102, cx + 14, 96, cx + 13, 80);
        cairo_curve_to(cr, cx + 10, 88, cx + 6, 87, cx, 87);
        cairo_curve_to(cr, cx - 6, 87, cx - 10, 88, cx - 13, 80);
        cairo_close_path(cr);
        setColour(cr, hair);
        cairo_fill(cr);
        crown(cr, cx, 68, 30, 16, 3, gold, hex(0xd21f2b), false);
    } else if (rank == 10) {
        cairo_new_path(cr);
        // The arc from pi to two pi passes over the top of the head. The two curves after it lead
        // back across the forehead and meet at y = 70, which makes the parting.
        cairo_arc(cr, cx, 78, 15, M_PI * 1.0, M_PI * 2.0);
        cairo_curve_to(cr, cx + 12, 70, cx + 4, 67, cx, 70);
        cairo_curve_to(cr, cx - 4, 67, cx - 12, 70, cx - 15, 78);
        cairo_close_path(cr);
        setColour(cr, hair);
        cairo_fill(cr);
        crown(cr, cx, 66, 22, 11, 2, gold, hex(0x2a62b8), true);
    } else {
        cairo_new_path(cr);
        cairo_arc(cr, cx, 78, 14, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        setColour(cr, hair);
        cairo_fill(cr);
        // Beret with a feather.
        ellipse(cr, cx + 2, 66, 19, 6.5);
        setColour(cr, second);
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, cx + 12, 64);
        cairo_curve_to(cr, cx + 22, 50, cx + 32, 50, cx + 36, 46);
        cairo_curve_to(cr, cx + 32, 58, cx + 22, 62, cx + 14, 66);
        cairo_close_path(cr);
        setColour(cr, c);
        cairo_fill(cr);
        cairo_rectangle(cr, cx - 16, 67, 34, 3);
        setColour(cr, gold);
        cairo_fill(cr);
    }
}

// The modern deck's courts: a flat medallion with the letter under a crown.
void flatCourt(cairo_t* cr, const DeckStyle& st, int rank, int suit) {
    // Unlike the other courts there is no mirrored figure: the crown and letter stand upright
    // once, and only the two suit symbols and the corner indexes are repeated upside down.
    const Rgb c = st.suit[suit];
    const double cx = 90, cy = 126;
    cairo_arc(cr, cx, cy, 50, 0, 2 * M_PI);
    setColour(cr, c);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, 43, 0, 2 * M_PI);
    setColour(cr, alpha(st.faceTop, 0.6));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The jack's crown has three peaks and the others four, and the queen's alone has the large
    // round beads.
    crown(cr, cx, cy - 14, 40, 20, rank == 9 ? 2 : 3, st.gold, st.faceTop, rank == 10);
    label(cr, Font::SansBold, 44, rankName(rank), cx, cy + 16, st.faceTop, st.faceTop);
    // The symbols are centred 68 units above and below the middle, clear of the disc. Its radius
    // is 50, so it ends at y = 76, and the upper symbol spans only 49 to 67.
    fillSuit(cr, static_cast<Suit>(suit), cx, cy - 68, 18, c, true);
    cairo_save(cr);
    cairo_translate(cr, cx, cy + 68);
    cairo_rotate(cr, M_PI);
    fillSuit(cr, static_cast<Suit>(suit), 0, 0, 18, c, true);
    cairo_restore(cr);
}

// Flat decks leave for flatCourt at once; the others get a framed figure made of two halves. The
// frame is centred on (90, 126), so a half turn about that point maps it onto itself.
void court(cairo_t* cr, const DeckStyle& st, int rank, int suit) {
    if (st.flat) {
        flatCourt(cr, st, rank, suit);
        return;
    }
    const double x = 42, y = 40, w = 96, h = 172;
    const Rgb c = st.suit[suit];
    // Saved because the clip set below can be widened again only by restoring the state. Keeping
    // the path during the fill lets the same rounded frame serve as the clip.
    cairo_save(cr);
    roundRect(cr, x, y, w, h, st.flat ? 10 : 4);
    if (st.dark)
        setColour(cr, hex(0x263047));
    else if (st.vintage)
        setColour(cr, hex(0xf2e2bd));
    else
        setColour(cr, alpha(c, 0.07));
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    for (int half = 0; half < 2; ++half) {
        cairo_save(cr);
        // The second pass turns the canvas by 180 degrees about the card's centre, so the same
        // drawing code yields the opposite half: a point at (90, 62) ends up at (90, 190).
        if (half == 1) {
            cairo_translate(cr, 90, 126);
            cairo_rotate(cr, M_PI);
            cairo_translate(cr, -90, -126);
        }
        // The figure is drawn a little larger than its box so it fills the frame.
        cairo_translate(cr, 90, 126);
        // Scaling about the centre leaves the line y = 126 where it is, so the halves still join.
        // A crown peak at y = 52 moves to about 41.6, just inside the frame's upper edge at 40.
        cairo_scale(cr, 1.14, 1.14);
        cairo_translate(cr, -90, -126);
        courtHalf(cr, st, rank, suit);
        cairo_restore(cr);
    }
    // This line is painted over both halves, still inside the clip, and covers the seam between
    // them.
    cairo_move_to(cr, x, 126);
    cairo_line_to(cr, x + w, 126);
    setColour(cr, alpha(st.gold, 0.9));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The clip must be gone before the frame is stroked, or the outer half of its 2-unit line
    // would be cut away.
    cairo_restore(cr);
    roundRect(cr, x, y, w, h, st.flat ? 10 : 4);
    setColour(cr, st.flat ? alpha(c, 0.5) : c);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    if (!st.flat) {
        roundRect(cr, x + 3.5, y + 3.5, w - 7, h - 7, 2);
        setColour(cr, alpha(st.gold, 0.9));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // Small pips in the frame's corners tell the suit at a glance.
    fillSuit(cr, static_cast<Suit>(suit), x + 11, y + 13, 12, c, true);
    cairo_save(cr);
    // This is the point opposite the first symbol: (53, 53) maps to (127, 199). Drawing at the
    // origin after the move and turn gives an upside-down symbol at that spot.
    cairo_translate(cr, x + w - 11, y + h - 13);
    cairo_rotate(cr, M_PI);
    fillSuit(cr, static_cast<Suit>(suit), 0, 0, 12, c, true);
    cairo_restore(cr);
}

// Layers two rings, a circle of small diamonds and one large suit symbol around the card's centre.
// It saves and restores only around the scaled outline, so the early return for clubs leaves
// nothing open.
void ace(cairo_t* cr, const DeckStyle& st, int suit) {
    const Rgb c = st.suit[suit];
    const double cx = 90, cy = 126;
    Rgb ring = st.dark || st.vintage ? st.gold : alpha(c, 0.55);
    cairo_set_line_width(cr, 1.6);
    setColour(cr, ring);
    cairo_arc(cr, cx, cy, 62, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 0.8);
    cairo_arc(cr, cx, cy, 57, 0, 2 * M_PI);
    cairo_stroke(cr);
    // Sixteen diamonds sit 22.5 degrees apart on the outer ring. Each is 9 units long along the
    // radius and 5 across, with the sideways direction found by adding a quarter turn to the
    // angle.
    for (int i = 0; i < 16; ++i) {
        double a = i * M_PI / 8;
        double px = cx + 62 * std::cos(a), py = cy + 62 * std::sin(a);
        cairo_new_path(cr);
        cairo_move_to(cr, px + 4.5 * std::cos(a), py + 4.5 * std::sin(a));
        cairo_line_to(cr, px + 2.5 * std::cos(a + M_PI / 2), py + 2.5 * std::sin(a + M_PI / 2));
        cairo_line_to(cr, px - 4.5 * std::cos(a), py - 4.5 * std::sin(a));
        cairo_line_to(cr, px - 2.5 * std::cos(a + M_PI / 2), py - 2.5 * std::sin(a + M_PI / 2));
        cairo_close_path(cr);
        setColour(cr, ring);
        cairo_fill(cr);
    }
    double size = suit == 3 ? 96 : 84;
    cairo_new_path(cr);
    suitPath(cr, static_cast<Suit>(suit), cx, cy, size);
    // The fill further down uses this same path, so softShadow has to leave it in place.
    softShadow(cr, 0, 2, 3, st.flat ? 0 : 0.12);
    if (st.flat)
        setColour(cr, c);
    else
        linear(cr, 0, cy - size / 2, 0, cy + size / 2, lighter(c, 0.25), darker(c, 0.2));
    cairo_fill(cr);
    // An inner outline makes the big symbol look engraved; the club's three
    // lobes would show their overlaps, so it keeps a plain fill.
    if (suit == 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 0.8, 0.8);
    cairo_new_path(cr);
    suitPath(cr, static_cast<Suit>(suit), 0, 0, size);
    // The path keeps its shape when the state is restored, because cairo does not save the path
    // with the state. Restoring before the stroke keeps the pen at 1.6 units; under the 0.8 scale
    // it would shrink to 1.28.
    cairo_restore(cr);
    setColour(cr, st.dark ? alpha(hex(0x000000), 0.35) : hex(0xffffff, 0.55));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // Only the spade gets the caption, set at y = 200, below the ring's diamonds, which end at
    // about 192.5.
    if (suit == 3) {
        label(cr, st.vintage ? Font::Serif : Font::Condensed, 9, "ACE HIGH", cx, cy + 74, ring,
              ring);
    }
}

// Shows the rank and suit side by side at large size, with a crown or a single symbol below
// instead of counted pips. It draws no corner index itself; drawFace adds a small one at the lower
// right.
void bigIndexFace(cairo_t* cr, const DeckStyle& st, int rank, int suit) {
    const Rgb c = st.suit[suit];
    std::string r = rankName(rank);
    double size = r == "10" ? 66 : 92;
    Font f = r == "10" ? Font::CondensedBold : Font::SansBold;
    label(cr, f, size, r, 56, 62, lighter(c, 0.1), darker(c, 0.1), 0, {}, Align::Centre);
    fillSuit(cr, static_cast<Suit>(suit), 136, 62, 66, c, false);
    cairo_new_path(cr);
    cairo_move_to(cr, 20, 118);
    cairo_line_to(cr, 160, 118);
    setColour(cr, alpha(c, 0.25));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Jack, queen and king share the crown, varied in the same way as in flatCourt. The ace gets a
    // larger symbol at full strength, while number cards get a slightly faded one. They are
    // centred at x = 82, left of the middle, away from the small index.
    if (rank >= 9 && rank <= 11) {
        crown(cr, 82, 200, 66, 40, rank == 9 ? 2 : 3, st.gold, c, rank == 10);
    } else {
        fillSuit(cr, static_cast<Suit>(suit), 82, 178, rank == 12 ? 92 : 64,
                 alpha(c, rank == 12 ? 1 : 0.85), false);
    }
}

// Paints the blank card that the rest of the face is drawn on, so it has to run first. Dark and
// vintage decks also get a thin gold line inside the edge.
void shadeFace(cairo_t* cr, const DeckStyle& st) {
    cardShape(cr);
    linear(cr, 0, 0, 0, kH, st.faceTop, st.faceBottom);
    fillWithEdge(cr, st.edge, st.dark ? 3 : 2);
    if (st.dark || st.vintage) {
        roundRect(cr, 9, 9, kW - 18, kH - 18, 10);
        setColour(cr, alpha(st.gold, st.dark ? 0.8 : 0.6));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

}  // namespace

// Appends a suit outline to the current path without painting it, so callers choose the fill or
// stroke. Shapes are defined in a box from -0.5 to 0.5 and scaled, which makes size the full
// height. The scale is undone before returning, so later gradients and line widths are in the
// caller's units. A size of zero would put the cairo context into an error state.
void suitPath(cairo_t* cr, Suit s, double cx, double cy, double size) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size, size);
    // Dropping the current point matters for the club, which begins with an arc: cairo would
    // otherwise draw a line from the previous point to the arc's start.
    cairo_new_sub_path(cr);
    switch (s) {
        case Suit::Hearts:
            cairo_move_to(cr, 0, 0.5);
            cairo_curve_to(cr, -0.12, 0.34, -0.5, 0.08, -0.5, -0.2);
            cairo_curve_to(cr, -0.5, -0.38, -0.37, -0.5, -0.24, -0.5);
            cairo_curve_to(cr, -0.11, -0.5, -0.03, -0.42, 0, -0.3);
            cairo_curve_to(cr, 0.03, -0.42, 0.11, -0.5, 0.24, -0.5);
            cairo_curve_to(cr, 0.37, -0.5, 0.5, -0.38, 0.5, -0.2);
            cairo_curve_to(cr, 0.5, 0.08, 0.12, 0.34, 0, 0.5);
            cairo_close_path(cr);
            break;
        case Suit::Diamonds:
            cairo_move_to(cr, 0, -0.5);
            // The control points lie nearer the centre than the straight edges would, so the four
            // sides curve slightly inwards. The diamond is also narrower than the other suits,
            // 0.78 of its height.
            quadTo(cr, 0, -0.5, 0.18, -0.2, 0.39, 0);
            quadTo(cr, 0.39, 0, 0.18, 0.2, 0, 0.5);
            quadTo(cr, 0, 0.5, -0.18, 0.2, -0.39, 0);
            quadTo(cr, -0.39, 0, -0.18, -0.2, 0, -0.5);
            cairo_close_path(cr);
            break;
        case Suit::Spades:
            cairo_move_to(cr, 0, -0.5);
            cairo_curve_to(cr, 0.12, -0.32, 0.5, -0.12, 0.5, 0.1);
            cairo_curve_to(cr, 0.5, 0.27, 0.37, 0.36, 0.25, 0.36);
            cairo_curve_to(cr, 0.15, 0.36, 0.07, 0.31, 0.04, 0.25);
            cairo_curve_to(cr, 0.05, 0.37, 0.1, 0.45, 0.19, 0.5);
            cairo_line_to(cr, -0.19, 0.5);
            cairo_curve_to(cr, -0.1, 0.45, -0.05, 0.37, -0.04, 0.25);
            cairo_curve_to(cr, -0.07, 0.31, -0.15, 0.36, -0.25, 0.36);
            cairo_curve_to(cr, -0.37, 0.36, -0.5, 0.27, -0.5, 0.1);
            cairo_curve_to(cr, -0.5, -0.12, -0.12, -0.32, 0, -0.5);
            cairo_close_path(cr);
            break;
        case Suit::Clubs:
            // Three lobes, a small disc that closes the gap between them, and a stem are separate
            // overlapping outlines. They run in the same direction, so the winding rule fills
            // their union. An even-odd fill would leave holes where they overlap.
            cairo_arc(cr, 0, -0.265, 0.225, 0, 2 * M_PI);
            cairo_close_path(cr);
            cairo_new_sub_path(cr);
            cairo_arc(cr, -0.265, 0.08, 0.225, 0, 2 * M_PI);
            cairo_close_path(cr);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0.265, 0.08, 0.225, 0, 2 * M_PI);
            cairo_close_path(cr);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, 0.13, 0, 2 * M_PI);
            cairo_close_path(cr);
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 0.045, 0.0);
            cairo_curve_to(cr, 0.05, 0.3, 0.1, 0.43, 0.2, 0.5);
            cairo_line_to(cr, -0.2, 0.5);
            cairo_curve_to(cr, -0.1, 0.43, -0.05, 0.3, -0.045, 0.0);
            cairo_close_path(cr);
            break;
    }
    cairo_restore(cr);
}

// Paints one face into a 180 by 252 box at the current origin and leaves the state as it found it.
// The order is background, centre art, then corner indexes.
void drawFace(cairo_t* cr, int deck, int rank, int suit) {
    const DeckStyle st = deckStyle(deck);
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    shadeFace(cr, st);
    if (st.bigIndex) {
        bigIndexFace(cr, st, rank, suit);
        cairo_save(cr);
        // Moving the origin to the far corner and turning by half a turn maps (x, y) to (180 - x,
        // 252 - y). The reduced index centred at x = 19.12 therefore shows up at x = 160.88.
        cairo_translate(cr, kW, kH);
        cairo_rotate(cr, M_PI);
        cornerIndex(cr, st, rank, suit, 0.72);
        cairo_restore(cr);
        cairo_restore(cr);
        return;
    }
    // The three branches cover 12 for the ace, 9 to 11 for courts and 0 to 8 for pips. pips()
    // relies on this split, since it has layouts for two to ten only.
    if (rank == 12)
        ace(cr, st, suit);
    else if (rank >= 9)
        court(cr, st, rank, suit);
    else
        pips(cr, st, rank, suit);
    for (int corner = 0; corner < 2; ++corner) {
        cairo_save(cr);
        if (corner == 1) {
            cairo_translate(cr, kW, kH);
            cairo_rotate(cr, M_PI);
        }
        cornerIndex(cr, st, rank, suit, 1);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

namespace {

struct BackStyle {
    Rgb base, light, accent;
};

// Back 0 has no case of its own and takes the red default. The three colours are matched by
// position to base, light and accent.
BackStyle backStyle(int back) {
    switch (back) {
        case 1:
            return {hex(0x173a7a), hex(0x2f64c0), hex(0xe8c15e)};
        case 2:
            return {hex(0x0d5a43), hex(0x1f8c68), hex(0xd8f2e6)};
        case 3:
            return {hex(0x12141b), hex(0x2a2e3a), hex(0xe0b453)};
        case 4:
            return {hex(0x4a1f6e), hex(0x7a3fb0), hex(0xf0d8ff)};
        case 5:
            return {hex(0x0f5e66), hex(0x1b8c95), hex(0xffb35c)};
        default:
            return {hex(0x9c1822), hex(0xd0343e), hex(0xffffff)};
    }
}

// Draws the decoration over the gradient already painted by drawBack, which has also clipped to
// the panel. The patterns can therefore run past its edges without being trimmed here.
void backPattern(cairo_t* cr, int back, const BackStyle& b, double x, double y, double w,
                 double h) {
    const double cx = x + w / 2, cy = y + h / 2;
    cairo_set_line_width(cr, 1.4);
    switch (back) {
        case 0:
        case 1: {
            // Diamond lattice with dots at the crossings.
            double step = back == 0 ? 16 : 12;
            setColour(cr, alpha(b.accent, back == 0 ? 0.35 : 0.3));
            // Starting at -h brings in diagonals that begin left of the panel and cross it lower
            // down. The lines are gathered into one path and stroked once, so the translucent
            // colour does not build up where they cross.
            for (double d = -h; d < w + h; d += step) {
                cairo_move_to(cr, x + d, y);
                cairo_line_to(cr, x + d + h, y + h);
                cairo_move_to(cr, x + d, y + h);
                cairo_line_to(cr, x + d + h, y);
            }
            cairo_stroke(cr);
            for (double d = -h; d < w + h; d += step)
                for (double yy = y; yy <= y + h; yy += step) {
                    cairo_arc(cr, x + d + (yy - y), yy, 1.6, 0, 2 * M_PI);
                    cairo_fill(cr);
                }
            break;
        }
        case 2: {
            for (int i = 0; i < 12; ++i) {
                // Each frame is 6.5 units further in and 3 units thick, leaving 3.5 between
                // neighbours. The break stops the series once a frame would be 10 units wide or
                // less; with a width of 156 the twelfth is still 13 wide.
                double inset = i * 6.5;
                if (inset * 2 >= w - 10) break;
                roundRect(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, 12);
                setColour(cr, alpha(i % 2 ? b.light : b.accent, i % 2 ? 0.7 : 0.22));
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
            }
            break;
        }
        case 3: {
            for (int i = 0; i < 36; ++i) {
                // Rays start every 10 degrees and are 5 degrees wide, so rays and gaps are equal.
                // The length of 300 goes well past the panel's corners, about 138 from the centre,
                // and the clip trims the rest.
                double a0 = i * M_PI / 18, a1 = a0 + M_PI / 36;
                cairo_move_to(cr, cx, cy);
                cairo_line_to(cr, cx + 300 * std::cos(a0), cy + 300 * std::sin(a0));
                cairo_line_to(cr, cx + 300 * std::cos(a1), cy + 300 * std::sin(a1));
                cairo_close_path(cr);
            }
            setColour(cr, alpha(b.accent, 0.22));
            cairo_fill(cr);
            for (int r = 24; r < 160; r += 18) {
                cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
                setColour(cr, alpha(b.accent, 0.35));
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
            }
            break;
        }
        case 4: {
            int i = 0;
            for (double yy = y + 10; yy < y + h; yy += 22, ++i)
                for (double xx = x + 10 + (i % 2) * 11; xx < x + w; xx += 22) {
                    // Dividing by the spacing and truncating gives the column, even in odd rows
                    // that are shifted by 11: an offset of 21 still yields column 0. Adding the
                    // row number moves the sequence along by one suit per row.
                    int s = (static_cast<int>((xx - x) / 22) + i) % 4;
                    fillSuit(cr, static_cast<Suit>(s), xx, yy, 11, alpha(b.accent, 0.28), true);
                }
            break;
        }
        default: {
            // Overlapping wave scales.
            double r = 14;
            int row = 0;
            for (double yy = y - r; yy < y + h + r; yy += r * 0.6, ++row)
                for (double xx = x - r + (row % 2) * r; xx < x + w + r; xx += r * 2)
                    for (int k = 0; k < 3; ++k) {
                        cairo_new_path(cr);
                        // Rows are only 8.4 units apart while each scale is 14 high, so the filled
                        // half disc at k = 0 hides the lower part of the row before it. The loop
                        // must therefore run from top to bottom. The next two passes add smaller
                        // arcs inside the scale.
                        cairo_arc(cr, xx, yy + r, r - k * 4.5, M_PI, 2 * M_PI);
                        cairo_line_to(cr, xx + r - k * 4.5, yy + r);
                        setColour(cr, k == 0 ? b.base : k == 1 ? b.light : alpha(b.accent, 0.8));
                        if (k == 0) {
                            fillWithEdge(cr, alpha(b.accent, 0.6), 1.2);
                        } else {
                            cairo_set_line_width(cr, 1.5);
                            cairo_stroke(cr);
                        }
                    }
            break;
        }
    }
}

}  // namespace

// Draws the card edge, then the patterned panel, its two border lines and the centre medallion.
// back must be 0 to 5 because it indexes the medal table directly, even though the colour and
// pattern switches have defaults.
void drawBack(cairo_t* cr, int back) {
    const BackStyle b = backStyle(back);
    cairo_save(cr);
    cardShape(cr);
    setColour(cr, back == 3 ? hex(0x0b0c10) : hex(0xffffff));
    fillWithEdge(cr, hex(0xb9b9b4), 2);
    const double x = 12, y = 12, w = kW - 24, h = kH - 24;
    roundRect(cr, x, y, w, h, 9);
    radial(cr, kW / 2, kH / 2, 10, 160, b.light, b.base);
    // The path is kept so that the clip below can reuse the panel's shape. Restoring after the
    // pattern lifts the clip, which lets the border be stroked at its full width.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    backPattern(cr, back, b, x, y, w, h);
    cairo_restore(cr);
    roundRect(cr, x, y, w, h, 9);
    setColour(cr, back == 3 ? b.accent : alpha(b.accent, 0.85));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    roundRect(cr, x + 5, y + 5, w - 10, h - 10, 6);
    setColour(cr, alpha(b.accent, 0.5));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Centre medallion with a spade.
    const double cx = kW / 2, cy = kH / 2;
    // Painted after the pattern so that it covers the busy centre, such as the point where the
    // rays of back 3 meet.
    cairo_arc(cr, cx, cy, 30, 0, 2 * M_PI);
    radial(cr, cx, cy - 8, 4, 32, lighter(b.base, 0.25), darker(b.base, 0.2));
    fillWithEdge(cr, b.accent, 2.5);
    cairo_arc(cr, cx, cy, 25, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    static const Suit medal[] = {Suit::Spades, Suit::Diamonds, Suit::Clubs,
                                 Suit::Spades, Suit::Hearts,   Suit::Spades};
    fillSuit(cr, medal[back], cx, cy, 30, b.accent, false);
    cairo_restore(cr);
}

// Puts each deck on a single sheet with the rank choosing the column and the suit the row. The
// cell for rank 12 of suit 3 starts at (2160, 756) on the 2340 by 1008 drawing.
void addDecks(Pictures& out) {
    for (int d = 0; d < 6; ++d)
        // Faces are 84x118 on the table.
        addAtDrawnSize(out, "Deck/" + std::to_string(d), 13 * 180, 4 * 252, 13 * 84, 4 * 118,
                       [d](cairo_t* cr) {
                           for (int s = 0; s < 4; ++s)
                               for (int r = 0; r < 13; ++r) {
                                   cairo_save(cr);
                                   cairo_translate(cr, r * kW, s * kH);
                                   // Clipping to the cell keeps drawing from spilling onto the
                                   // neighbouring cards. The restore afterwards removes both the
                                   // clip and the offset before the next card.
                                   cairo_rectangle(cr, 0, 0, kW, kH);
                                   cairo_clip(cr);
                                   drawFace(cr, d, r, s);
                                   cairo_restore(cr);
                               }
                       });
}

// Each back is a picture of its own at the full 180 by 252, not a cell on a shared sheet.
void addBacks(Pictures& out) {
    for (int b = 0; b < 6; ++b)
        add(out, "Back/" + std::to_string(b), 180, 252, [b](cairo_t* cr) { drawBack(cr, b); });
}

}  // namespace art
