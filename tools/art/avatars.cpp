// Player avatars: round framed cartoon portraits.
#include <cmath>
#include <string>

#include "art.h"

namespace art {

namespace {

enum Hair { Bald, Short, Long, Bun, Afro, Spiky, Ponytail, SidePart, Bob, Curly };
enum Hat { NoHat, Cap, Cowboy, Beanie, TopHat, Headphones };
enum Beard { NoBeard, Full, Moustache, Stubble };
enum Animal { Human, Cat, Dog, Fox, Panda, Bear };

// The entries of looks are filled in by position, so reordering or inserting fields here silently
// changes their meaning. Fields with defaults come last so that plain entries can stop early.
struct Look {
    uint32_t back, skin, hair, shirt;
    Hair hairStyle;
    Hat hat = NoHat;
    // 0 draws none, and glasses() treats other values than 0 and 1 as sunglasses.
    int glasses = 0;  // 1 round, 2 sunglasses
    Beard beard = NoBeard;
    bool earrings = false;
    bool wink = false;
    Animal animal = Human;
    uint32_t hatColour = 0x303846;
};

// The index becomes the picture's file name, so inserting an entry in the middle renames the later
// avatars. Animals use skin as their fur colour and are Bald, because hairBack runs for them too
// and would draw hair behind the head. Entries that set a hat colour must spell out Human to reach
// that last field.
const Look looks[24] = {
    {0x3f8fd8, 0xf3c9a2, 0x6b3e1f, 0x2f5fb0, Short},
    {0xe8607a, 0xf6d2b4, 0xf0c453, 0xc8323c, Long, NoHat, 0, NoBeard, true},
    {0x39b28a, 0x7a4a2c, 0x1c1410, 0xe0a82e, Bald, NoHat, 1, Full},
    {0xf2b33d, 0x8d5a3b, 0x21160f, 0x7b3fb8, Afro, NoHat, 0, NoBeard, true},
    {0x8c7ad8, 0xf0c8a6, 0xc9c9c9, 0x3a6b4a, SidePart, NoHat, 1, Moustache},
    {0x52c0c8, 0xf1d0a8, 0x17171c, 0x2e9a58, Bob, NoHat, 0, NoBeard, false, true},
    {0xd98a3a, 0xd9a07a, 0x4a2c18, 0x8a4a2a, Short, Cowboy, 0, Stubble, false, false, Human,
     0x7a4e2a},
    {0x6fc26a, 0xf0a048, 0xf0a048, 0x3a72c8, Bald, NoHat, 0, NoBeard, false, false, Cat},
    {0x4ab0e8, 0xf7d7bd, 0xc2461e, 0xe8b340, Ponytail, NoHat, 0, NoBeard, true},
    {0xf07a4a, 0xc98e62, 0x1e1612, 0x2a3a5a, Short, Cap, 0, NoBeard, false, false, Human, 0xd23a3a},
    {0x2a4a8a, 0xeec4a0, 0xf2d060, 0xe84a8a, Spiky, NoHat, 2},
    {0xb24ad0, 0xf4cfae, 0x8a4af0, 0x222a38, Long, Headphones, 0, NoBeard, false, true, Human,
     0x2b2f3a},
    {0x30394c, 0xf0c8a6, 0x2a1a12, 0x6a1a2a, SidePart, TopHat, 0, Moustache, false, false, Human,
     0x1a1a22},
    {0xe8c35a, 0xb07a4a, 0xb07a4a, 0x3a9a8a, Bald, NoHat, 0, NoBeard, false, false, Dog},
    {0xe05a9a, 0x6e4128, 0x1a120c, 0x3ab0a0, Bun, NoHat, 1, NoBeard, true},
    {0x5aa0a0, 0xe8b48e, 0x7a4a22, 0x4a5a6a, Short, Beanie, 0, Full, false, false, Human, 0xe0612e},
    {0xc07ad0, 0xf3d4bc, 0xd8d8de, 0x7a5ac8, Bun, NoHat, 1, NoBeard, true},
    {0x3ac07a, 0x8a5634, 0x1a1210, 0xf0d040, Curly},
    {0x2a2a3a, 0xf6d0b0, 0xf28ab8, 0x20a0e0, Bob, NoHat, 2, NoBeard, true},
    {0xd0503a, 0xe6b896, 0xe0e0e0, 0x3a5a8a, Bald, NoHat, 0, Full},
    {0x2a7ad0, 0xe8782a, 0xe8782a, 0x2a5a3a, Bald, NoHat, 0, NoBeard, false, true, Fox},
    {0x7ad05a, 0xf6f6f2, 0x1a1a1e, 0xd03a5a, Bald, NoHat, 0, NoBeard, false, false, Panda},
    {0x4ac0b0, 0xf2c8a4, 0x6a3a1a, 0xd05a8a, Long, Cowboy, 0, NoBeard, true, false, Human,
     0xb0602a},
    {0xf0904a, 0x8a5a3a, 0x8a5a3a, 0x2a6ab0, Bald, NoHat, 0, NoBeard, false, false, Bear},
};

// Centre of the face in the 192 x 192 picture. It sits 6 units above the centre of the round
// frame, and the face, hair, hat and glasses are placed relative to it.
const double cx = 96, cy = 90;

// Filling also clears the path, which lets the next shape begin with a bare cairo_arc without a
// line joining it to this one.
void fillC(cairo_t* cr, Rgb c) {
    setColour(cr, c);
    cairo_fill(cr);
}

// Paints the hair that belongs behind the head, so it must run before the face, which then covers
// the middle. Styles without such a part fall to the default and are drawn by hairFront alone.
void hairBack(cairo_t* cr, const Look& l) {
    Rgb h = hex(l.hair);
    switch (l.hairStyle) {
        case Long:
            // Falls to y = 168, over the shoulders, which are already painted. The slightly darker
            // tone sets it apart from the front hair.
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 46, 80);
            cairo_curve_to(cr, cx - 56, 120, cx - 52, 150, cx - 40, 168);
            cairo_line_to(cr, cx + 40, 168);
            cairo_curve_to(cr, cx + 52, 150, cx + 56, 120, cx + 46, 80);
            cairo_close_path(cr);
            fillC(cr, darker(h, 0.1));
            break;
        case Afro:
            // Twelve overlapping circles, 30 degrees apart, make the bumpy outline; the disc after
            // the loop fills the hole they leave in the middle. The first circle is centred at x =
            // 140 and reaches 162.
            for (int i = 0; i < 12; ++i) {
                double a = i * M_PI / 6;
                cairo_arc(cr, cx + 44 * std::cos(a), cy - 8 + 40 * std::sin(a), 22, 0, 2 * M_PI);
                fillC(cr, h);
            }
            cairo_arc(cr, cx, cy - 8, 50, 0, 2 * M_PI);
            fillC(cr, h);
            break;
        case Bun:
            // Spans y = 14 to 54 while the head starts at y = 43, so the head hides the lower part
            // and the bun appears to sit behind it.
            cairo_arc(cr, cx, cy - 56, 20, 0, 2 * M_PI);
            fillC(cr, h);
            break;
        case Ponytail:
            cairo_new_path(cr);
            cairo_move_to(cr, cx + 30, cy - 30);
            cairo_curve_to(cr, cx + 70, cy - 20, cx + 66, cy + 30, cx + 50, cy + 56);
            cairo_curve_to(cr, cx + 48, cy + 20, cx + 44, cy, cx + 28, cy - 10);
            cairo_close_path(cr);
            fillC(cr, darker(h, 0.08));
            break;
        case Bob:
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 46, cy - 10);
            cairo_curve_to(cr, cx - 52, cy + 20, cx - 48, cy + 36, cx - 40, cy + 40);
            cairo_line_to(cr, cx + 40, cy + 40);
            cairo_curve_to(cr, cx + 48, cy + 36, cx + 52, cy + 20, cx + 46, cy - 10);
            cairo_close_path(cr);
            fillC(cr, darker(h, 0.08));
            break;
        default:
            break;
    }
}

// Paints the hair that lies over the forehead. humanFace calls it after the skin and before the
// brows and eyes, so those stay visible on top of a low fringe.
void hairFront(cairo_t* cr, const Look& l) {
    Rgb h = hex(l.hair);
    switch (l.hairStyle) {
        case Short:
        case SidePart:
        case Long:
        case Bob:
        case Bun:
        case Ponytail:
            cairo_new_path(cr);
            // These six styles share the outer dome from the left temple over the crown to the
            // right temple. Only the edge leading back differs, and each version must end at the
            // starting point.
            cairo_move_to(cr, cx - 43, cy + 2);
            cairo_curve_to(cr, cx - 48, cy - 40, cx - 20, cy - 54, cx + 4, cy - 52);
            cairo_curve_to(cr, cx + 34, cy - 52, cx + 50, cy - 34, cx + 43, cy + 2);
            if (l.hairStyle == SidePart) {
                // The inner edge rises to its turning point left of centre, at (84, 60), which
                // makes the parting lopsided.
                cairo_curve_to(cr, cx + 36, cy - 20, cx + 10, cy - 26, cx - 12, cy - 30);
                cairo_curve_to(cr, cx - 24, cy - 22, cx - 34, cy - 14, cx - 43, cy + 2);
            } else if (l.hairStyle == Short) {
                cairo_curve_to(cr, cx + 38, cy - 18, cx + 20, cy - 30, cx, cy - 28);
                cairo_curve_to(cr, cx - 22, cy - 30, cx - 38, cy - 18, cx - 43, cy + 2);
            } else {
                // Two curves meet in a low point at (90, 70), giving a fringe of two lobes.
                cairo_curve_to(cr, cx + 30, cy - 24, cx + 6, cy - 34, cx - 6, cy - 20);
                cairo_curve_to(cr, cx - 18, cy - 30, cx - 36, cy - 22, cx - 43, cy + 2);
            }
            cairo_close_path(cr);
            fillC(cr, h);
            break;
        case Spiky:
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 42, cy - 6);
            // Nine points, 10.5 apart, span the 84 units between the temples. Even ones are tips,
            // odd ones valleys, and the last term lowers them towards the sides: i = 4 gives y =
            // 28, i = 0 gives y = 40 and i = 3 gives y = 53.
            for (int i = 0; i <= 8; ++i) {
                double x = cx - 42 + i * 10.5;
                cairo_line_to(cr, x, cy - 40 - (i % 2 ? 0 : 22) + std::abs(i - 4) * 3);
            }
            cairo_line_to(cr, cx + 42, cy - 6);
            cairo_curve_to(cr, cx + 20, cy - 28, cx - 20, cy - 28, cx - 42, cy - 6);
            cairo_close_path(cr);
            fillC(cr, h);
            break;
        case Curly:
            // Nine curls go from the left side over the top to the right in steps of 22.5 degrees.
            // Their centres run from (56, 78) through (96, 40) to (136, 78).
            for (int i = 0; i < 9; ++i) {
                double a = M_PI + i * M_PI / 8;
                cairo_arc(cr, cx + 40 * std::cos(a), cy - 12 + 38 * std::sin(a), 13, 0, 2 * M_PI);
                fillC(cr, h);
            }
            break;
        case Afro:
            cairo_new_path(cr);
            // The half disc ends at the right temple, and the curve back to its start arches
            // upwards to leave the forehead free.
            cairo_arc(cr, cx, cy - 14, 42, M_PI, 2 * M_PI);
            cairo_curve_to(cr, cx + 30, cy - 30, cx - 30, cy - 30, cx - 42, cy - 14);
            fillC(cr, h);
            break;
        case Bald:
            if (l.animal == Human) {
                ellipse(cr, cx - 16, cy - 36, 10, 5);
                fillC(cr, hex(0xffffff, 0.25));
            }
            break;
    }
}

// Shared by human and animal faces, which pass their own iris colour. Each eye is painted from
// back to front: white, iris, pupil, glint.
void eyes(cairo_t* cr, const Look& l, Rgb iris) {
    for (int side = -1; side <= 1; side += 2) {
        double ex = cx + side * 16, ey = cy + 4;
        // Only the eye on the viewer's right can wink.
        if (l.wink && side == 1) {
            cairo_new_path(cr);
            // Going in the negative direction leads over the top of the circle, so the closed lid
            // bows upwards. cairo_arc with the same angles would trace the lower part.
            cairo_arc_negative(cr, ex, ey + 3, 7, -0.2, M_PI + 0.2);
            setColour(cr, hex(0x2a1a14));
            cairo_set_line_width(cr, 3);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            continue;
        }
        ellipse(cr, ex, ey, 7.5, 8.5);
        fillC(cr, hex(0xffffff));
        // The offsets are not mirrored by side, so both eyes look the same way and catch the light
        // from the same direction.
        cairo_arc(cr, ex + 0.5, ey + 1, 5, 0, 2 * M_PI);
        fillC(cr, iris);
        cairo_arc(cr, ex + 0.5, ey + 1, 2.6, 0, 2 * M_PI);
        fillC(cr, hex(0x101014));
        cairo_arc(cr, ex + 2.2, ey - 1.5, 1.6, 0, 2 * M_PI);
        fillC(cr, hex(0xffffff));
    }
}

// Builds the portrait strictly from back to front, since later shapes hide earlier ones: ears,
// head, stubble, front hair, brows, eyes, nose, cheeks, mouth and finally the beard.
void humanFace(cairo_t* cr, const Look& l) {
    Rgb skin = hex(l.skin);
    Rgb shade = darker(skin, 0.12);
    // Ears, then the head.
    for (int side = -1; side <= 1; side += 2) {
        // The ears are centred on the edge of the head, 42 units out, so the head painted next
        // hides their inner halves.
        ellipse(cr, cx + side * 42, cy + 6, 8, 11);
        fillC(cr, shade);
        if (l.earrings) {
            cairo_arc(cr, cx + side * 43, cy + 20, 3.5, 0, 2 * M_PI);
            fillC(cr, hex(0xf2c94c));
        }
    }
    ellipse(cr, cx, cy, 42, 47);
    // The gradient's centre is shifted up and left of the face, so the light seems to fall from
    // there and the far edge reaches the tone of the ears.
    radial(cr, cx - 10, cy - 14, 8, 60, lighter(skin, 0.1), shade);
    cairo_fill(cr);
    if (l.beard == Stubble) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 38, cy + 14);
        cairo_curve_to(cr, cx - 30, cy + 52, cx + 30, cy + 52, cx + 38, cy + 14);
        cairo_curve_to(cr, cx + 20, cy + 30, cx - 20, cy + 30, cx - 38, cy + 14);
        // The low opacity lets the skin shading show through, unlike the full beard, which is
        // solid.
        fillC(cr, hex(0x2a1a10, 0.22));
    }
    hairFront(cr, l);
    Rgb hair = hex(l.hair);
    // Brows.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3.5);
    // A bald head has no hair to match, so its brows take a fixed brown, even when hair still
    // colours a beard.
    setColour(cr, darker(l.hairStyle == Bald ? hex(0x5a3a2a) : hair, 0.25));
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * 10, cy - 10);
        cairo_line_to(cr, cx + side * 23, cy - 12);
    }
    cairo_stroke(cr);
    eyes(cr, l, hex(0x5a3a22));
    // Nose, cheeks and smile.
    cairo_new_path(cr);
    // From 18 to 162 degrees with y pointing down, so only the underside of the circle is drawn.
    cairo_arc(cr, cx, cy + 16, 4.5, 0.1 * M_PI, 0.9 * M_PI);
    setColour(cr, darker(skin, 0.3));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cr, cx + side * 26, cy + 20, 7, 4.5);
        fillC(cr, hex(0xff6a6a, 0.28));
    }
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 14, cy + 27);
    cairo_curve_to(cr, cx - 8, cy + 38, cx + 8, cy + 38, cx + 14, cy + 27);
    cairo_close_path(cr);
    fillC(cr, hex(0x8a2a2a));
    cairo_new_path(cr);
    // The teeth narrow from 22 to 18 units towards the bottom to stay within the curve of the
    // mouth beneath them.
    cairo_move_to(cr, cx - 11, cy + 28);
    cairo_line_to(cr, cx + 11, cy + 28);
    cairo_line_to(cr, cx + 9, cy + 31);
    cairo_line_to(cr, cx - 9, cy + 31);
    cairo_close_path(cr);
    fillC(cr, hex(0xffffff));
    if (l.beard == Full) {
        cairo_new_path(cr);
        // One outline runs around the chin and back along an inner edge that leaves the mouth
        // open. The beard reaches cy + 62, below the chin at cy + 47.
        cairo_move_to(cr, cx - 42, cy + 2);
        cairo_curve_to(cr, cx - 44, cy + 50, cx - 16, cy + 62, cx, cy + 62);
        cairo_curve_to(cr, cx + 16, cy + 62, cx + 44, cy + 50, cx + 42, cy + 2);
        cairo_curve_to(cr, cx + 34, cy + 24, cx + 20, cy + 22, cx + 12, cy + 22);
        cairo_curve_to(cr, cx + 20, cy + 34, cx + 10, cy + 42, cx, cy + 42);
        cairo_curve_to(cr, cx - 10, cy + 42, cx - 20, cy + 34, cx - 12, cy + 22);
        cairo_curve_to(cr, cx - 20, cy + 22, cx - 34, cy + 24, cx - 42, cy + 2);
        cairo_close_path(cr);
        fillC(cr, hair);
    }
    // A full beard gets the moustache as well, closing the gap above the mouth. The darker tone
    // keeps it distinct from the beard.
    if (l.beard == Moustache || l.beard == Full) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy + 22);
        cairo_curve_to(cr, cx - 10, cy + 18, cx - 20, cy + 22, cx - 22, cy + 30);
        cairo_curve_to(cr, cx - 14, cy + 26, cx - 6, cy + 28, cx, cy + 26);
        cairo_curve_to(cr, cx + 6, cy + 28, cx + 14, cy + 26, cx + 22, cy + 30);
        cairo_curve_to(cr, cx + 20, cy + 22, cx + 10, cy + 18, cx, cy + 22);
        cairo_close_path(cr);
        fillC(cr, darker(hair, 0.1));
    }
}

// Counterpart of humanFace for the other kinds. Each part picks its shape or colour by kind, and
// the last ear branch serves both Panda and Bear.
void animalFace(cairo_t* cr, const Look& l) {
    Rgb fur = hex(l.skin);
    // Used for the round ears and the panda's eye patches. The panda needs a fixed colour because
    // darkening its near-white fur would only give grey.
    Rgb dark = l.animal == Panda ? hex(0x1a1a1e) : darker(fur, 0.3);
    Rgb light = hex(0xfff4e6);
    // Ears.
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        if (l.animal == Cat || l.animal == Fox) {
            cairo_move_to(cr, cx + side * 18, cy - 38);
            cairo_line_to(cr, cx + side * 44, cy - 64);
            cairo_line_to(cr, cx + side * 44, cy - 14);
            cairo_close_path(cr);
            fillC(cr, l.animal == Fox ? darker(fur, 0.1) : fur);
            cairo_move_to(cr, cx + side * 24, cy - 36);
            cairo_line_to(cr, cx + side * 40, cy - 54);
            cairo_line_to(cr, cx + side * 40, cy - 24);
            cairo_close_path(cr);
            fillC(cr, l.animal == Fox ? hex(0x2a1a14) : hex(0xf5a6a6));
        } else if (l.animal == Dog) {
            cairo_move_to(cr, cx + side * 30, cy - 40);
            cairo_curve_to(cr, cx + side * 66, cy - 40, cx + side * 62, cy + 20, cx + side * 48,
                           cy + 26);
            cairo_curve_to(cr, cx + side * 40, cy + 10, cx + side * 38, cy - 10, cx + side * 30,
                           cy - 40);
            cairo_close_path(cr);
            fillC(cr, darker(fur, 0.35));
        } else {
            cairo_arc(cr, cx + side * 36, cy - 38, 16, 0, 2 * M_PI);
            fillC(cr, dark);
            cairo_arc(cr, cx + side * 36, cy - 38, 8, 0, 2 * M_PI);
            fillC(cr, l.animal == Panda ? hex(0x3a3a40) : lighter(fur, 0.25));
        }
    }
    // Painted over the ears so that their inner parts disappear behind the head; a dog's flaps
    // hang down outside it.
    ellipse(cr, cx, cy, 46, 44);
    radial(cr, cx - 10, cy - 14, 8, 60, lighter(fur, 0.12), darker(fur, 0.1));
    cairo_fill(cr);
    if (l.animal == Panda) {
        for (int side = -1; side <= 1; side += 2) {
            cairo_save(cr);
            cairo_translate(cr, cx + side * 17, cy + 4);
            // The sign of side mirrors the tilt, moving the top of each patch about 7 units
            // outwards. The patches must precede the eyes, which are painted on top of them.
            cairo_rotate(cr, side * 0.5);
            ellipse(cr, 0, 0, 11, 15);
            cairo_restore(cr);
            fillC(cr, dark);
        }
    }
    // Muzzle.
    if (l.animal == Fox) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 44, cy + 4);
        // The fox's pale area runs from cheek to cheek and down to a point, where the other kinds
        // have a plain oval muzzle.
        cairo_curve_to(cr, cx - 30, cy + 6, cx - 12, cy + 10, cx, cy + 44);
        cairo_curve_to(cr, cx + 12, cy + 10, cx + 30, cy + 6, cx + 44, cy + 4);
        cairo_curve_to(cr, cx + 40, cy + 40, cx - 40, cy + 40, cx - 44, cy + 4);
        fillC(cr, light);
    } else {
        ellipse(cr, cx, cy + 22, 24, 17);
        fillC(cr, l.animal == Panda ? hex(0xffffff) : lighter(fur, 0.45));
    }
    eyes(cr, l, l.animal == Cat ? hex(0x3a9a3a) : hex(0x4a2a1a));
    ellipse(cr, cx, cy + 14, 7, 5);
    fillC(cr, hex(0x2a1a1a));
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy + 18);
    cairo_line_to(cr, cx, cy + 24);
    cairo_arc(cr, cx - 6, cy + 24, 6, 0, M_PI);
    // Back to the middle before the second half of the mouth; without this a line would cross from
    // the left corner.
    cairo_move_to(cr, cx, cy + 24);
    // The negative direction passes through the bottom of the circle, mirroring the left half.
    // cairo_arc from M_PI to 0 would go over the top.
    cairo_arc_negative(cr, cx + 6, cy + 24, 6, M_PI, 0);
    setColour(cr, hex(0x2a1a1a));
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    if (l.animal == Dog) {
        cairo_new_path(cr);
        // Starts at cy + 30, the lowest level of the two mouth arcs, so the tongue hangs from
        // them.
        cairo_move_to(cr, cx - 6, cy + 30);
        cairo_curve_to(cr, cx - 6, cy + 44, cx + 6, cy + 44, cx + 6, cy + 30);
        fillC(cr, hex(0xe8606a));
    }
    if (l.animal == Cat || l.animal == Fox) {
        cairo_set_line_width(cr, 1.6);
        setColour(cr, hex(0x2a1a1a, 0.7));
        for (int side = -1; side <= 1; side += 2)
            for (int k = -1; k <= 1; ++k) {
                // The whiskers fan out, as their rows are 4 units apart at the muzzle and 8 at the
                // tips: k = -1 rises from cy + 18 to cy + 10, while k = 1 stays level at cy + 26.
                // One stroke for all six keeps crossings from darkening.
                cairo_move_to(cr, cx + side * 14, cy + 22 + k * 4);
                cairo_line_to(cr, cx + side * 40, cy + 18 + k * 8);
            }
        cairo_stroke(cr);
    }
}

// Runs last of the figure's parts, so it covers hair and glasses. It is still inside the clip set
// by drawAvatar, which crops what passes the inner disc.
void hat(cairo_t* cr, const Look& l) {
    Rgb c = hex(l.hatColour);
    switch (l.hat) {
        case Cap:
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy - 18, 44, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            linear(cr, 0, cy - 62, 0, cy - 18, lighter(c, 0.15), darker(c, 0.1));
            cairo_fill(cr);
            cairo_new_path(cr);
            // The peak extends to the left only, as if the cap were turned to that side.
            cairo_move_to(cr, cx - 46, cy - 18);
            cairo_curve_to(cr, cx - 70, cy - 16, cx - 76, cy - 8, cx - 60, cy - 6);
            cairo_line_to(cr, cx + 10, cy - 14);
            cairo_close_path(cr);
            fillC(cr, darker(c, 0.2));
            cairo_arc(cr, cx, cy - 62, 4, 0, 2 * M_PI);
            fillC(cr, darker(c, 0.3));
            break;
        case Cowboy:
            // The brim comes first so that the crown overlaps it. Its half width of 74 just fits
            // the clip, which is about 76 wide on each side at this height.
            ellipse(cr, cx, cy - 30, 74, 14);
            fillC(cr, darker(c, 0.15));
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 36, cy - 30);
            // The two curves meet at cy - 70 while their controls reach cy - 80, which leaves a
            // dent between two humps.
            cairo_curve_to(cr, cx - 40, cy - 70, cx - 20, cy - 80, cx, cy - 70);
            cairo_curve_to(cr, cx + 20, cy - 80, cx + 40, cy - 70, cx + 36, cy - 30);
            cairo_close_path(cr);
            linear(cr, 0, cy - 80, 0, cy - 30, lighter(c, 0.15), c);
            cairo_fill(cr);
            cairo_rectangle(cr, cx - 36, cy - 42, 72, 8);
            fillC(cr, hex(0x2a1a10));
            break;
        case Beanie:
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy - 20, 45, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            fillC(cr, c);
            roundRect(cr, cx - 48, cy - 28, 96, 16, 6);
            fillC(cr, darker(c, 0.15));
            // The bobble's top is at y = 12, exactly where the clip circle begins, so moving it up
            // would cut it off.
            cairo_arc(cr, cx, cy - 68, 10, 0, 2 * M_PI);
            fillC(cr, lighter(c, 0.3));
            break;
        case TopHat:
            ellipse(cr, cx, cy - 34, 60, 10);
            fillC(cr, c);
            // The crown starts at y = 0, but the clip begins at y = 12, so the frame crops its
            // top.
            cairo_rectangle(cr, cx - 34, cy - 90, 68, 56);
            linear(cr, cx - 34, 0, cx + 34, 0, lighter(c, 0.15), c);
            cairo_fill(cr);
            cairo_rectangle(cr, cx - 34, cy - 48, 68, 10);
            fillC(cr, hex(0xc8323c));
            break;
        case Headphones:
            cairo_new_path(cr);
            // The band runs over the top from 189 to 351 degrees. Its ends lie near cy - 12, the
            // upper edge of the ear cups, which then cover them.
            cairo_arc(cr, cx, cy - 4, 52, M_PI * 1.05, M_PI * 1.95);
            setColour(cr, c);
            cairo_set_line_width(cr, 9);
            cairo_stroke(cr);
            for (int side = -1; side <= 1; side += 2) {
                roundRect(cr, cx + side * 48 - 10, cy - 12, 20, 32, 8);
                fillC(cr, c);
                roundRect(cr, cx + side * 48 - 5, cy - 6, 10, 20, 4);
                fillC(cr, hex(0x4ad0f0));
            }
            break;
        case NoHat:
            break;
    }
}

void glasses(cairo_t* cr, const Look& l) {
    if (!l.glasses) return;
    cairo_set_line_width(cr, 3);
    for (int side = -1; side <= 1; side += 2) {
        if (l.glasses == 1) {
            // The rim shares the centre of the eye that eyes() draws, and is stroked without a
            // fill so the eye stays visible.
            cairo_arc(cr, cx + side * 16, cy + 4, 12, 0, 2 * M_PI);
            setColour(cr, hex(0x2a2a30));
            cairo_stroke(cr);
        } else {
            roundRect(cr, cx + side * 17 - 14, cy - 4, 28, 18, 6);
            setColour(cr, hex(0x15151a));
            cairo_fill_preserve(cr);
            // The edge stroke adds 1.5 units around the lens. That is needed to cover the eye,
            // whose top at cy - 4.5 is above the filled part at cy - 4.
            cairo_stroke(cr);
            cairo_move_to(cr, cx + side * 17 - 8, cy + 1);
            cairo_line_to(cr, cx + side * 17 - 2, cy + 1);
            setColour(cr, hex(0xffffff, 0.5));
            cairo_stroke(cr);
        }
    }
    // The bridge spans the 8 units between the round rims: 16 - 12 = 4 on each side of the centre.
    cairo_move_to(cr, cx - 4, cy + 2);
    cairo_line_to(cr, cx + 4, cy + 2);
    setColour(cr, hex(0x2a2a30));
    cairo_stroke(cr);
}

// Paints frame, background, shirt, rear hair, face, glasses and hat in that order, then the rim
// lines. Each step relies on the previous one having used up its path.
void drawAvatar(cairo_t* cr, const Look& l) {
    const double r = 90;
    cairo_arc(cr, 96, 96, r, 0, 2 * M_PI);
    // The shadow keeps the circle, which the gold gradient then fills. Its lowest edge is 186 + 2
    // + 3 = 191, just inside the picture.
    softShadow(cr, 0, 2, 3, 0.35);
    linear(cr, 0, 6, 0, 186, hex(0xf7dd8a), hex(0xa8761e));
    cairo_fill(cr);
    // The smaller disc leaves 6 units of gold showing as the frame.
    cairo_arc(cr, 96, 96, r - 6, 0, 2 * M_PI);
    Rgb back = hex(l.back);
    radial(cr, 80, 70, 10, 110, lighter(back, 0.3), darker(back, 0.2));
    // The preserved circle becomes the clip, so shoulders, hair and hats cannot spill over the
    // frame.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // Soft rings behind the figure.
    cairo_arc(cr, 96, 96, 60, 0, 2 * M_PI);
    setColour(cr, hex(0xffffff, 0.08));
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
    // Shoulders.
    ellipse(cr, 96, 200, 68, 58);
    Rgb shirt = hex(l.shirt);
    linear(cr, 0, 142, 0, 200, lighter(shirt, 0.12), darker(shirt, 0.15));
    cairo_fill(cr);
    if (l.animal == Human) {
        cairo_new_path(cr);
        // The neck starts at y = 136, one unit above the chin at 137, so the head hides the joint.
        // Its point forms the shirt's V-neck.
        cairo_move_to(cr, 80, 136);
        cairo_line_to(cr, 112, 136);
        cairo_line_to(cr, 96, 160);
        cairo_close_path(cr);
        fillC(cr, darker(hex(l.skin), 0.12));
    }
    hairBack(cr, l);
    if (l.animal == Human)
        humanFace(cr, l);
    else
        animalFace(cr, l);
    glasses(cr, l);
    hat(cr, l);
    cairo_restore(cr);
    // Drawn after the restore, because the clip would cut off the outer half of this line. It
    // covers the seam between frame and background.
    cairo_arc(cr, 96, 96, r - 6, 0, 2 * M_PI);
    setColour(cr, hex(0x6a4410, 0.6));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_arc(cr, 96, 96, r - 1, 0, 2 * M_PI);
    setColour(cr, hex(0xfff2c0, 0.7));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

}  // namespace

// The loop bound must match the size of looks. The index is captured by value because draw is
// called after the loop variable is gone.
void addAvatars(Pictures& out) {
    for (int i = 0; i < 24; ++i)
        add(out, "Avatars/" + std::to_string(i), 192, 192,
            [i](cairo_t* cr) { drawAvatar(cr, looks[i]); });
}

}  // namespace art
