/*
 * Draws shapes, shadows, gradients and text on cairo contexts, and supplies the helpers for
 * picture lists and repeatable random numbers. The shape functions append to the current path and
 * leave painting to the caller, while the gradient functions replace the context's source, so a
 * caller builds a path, picks a source and then fills. Text goes through useFont, which reads a
 * table of font faces shared within this file. loadFonts must fill that table before text is
 * measured or drawn, and releaseFonts empties it.
 */
#include "art.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace art {

namespace {

FT_Library library = nullptr;
// Indexed by the numeric value of Font, so this length, the loop in loadFonts and the enum must
// change together.
cairo_font_face_t* faces[7] = {};

const char* fontFile(Font f) {
    switch (f) {
        case Font::Sans:
            return "DejaVuSans.ttf";
        case Font::SansBold:
            return "DejaVuSans-Bold.ttf";
        case Font::Condensed:
            return "DejaVuSansCondensed.ttf";
        case Font::CondensedBold:
            return "DejaVuSansCondensed-Bold.ttf";
        case Font::Serif:
            return "DejaVuSerif.ttf";
        case Font::SerifBold:
            return "DejaVuSerif-Bold.ttf";
        case Font::Mono:
            return "DejaVuSansMono-Bold.ttf";
    }
    return "DejaVuSans.ttf";
}

// Cairo compares user data keys by address, so only the identity of this object matters, not its
// contents.
const cairo_user_data_key_t faceKey = {};

}  // namespace

// Bits above the low 24 are ignored. For example, 0xf3c9a2 gives 243/255, 201/255 and 162/255,
// about 0.95, 0.79 and 0.64.
Rgb hex(uint32_t rgb, double a) {
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, a};
}

Rgb mix(Rgb x, Rgb y, double t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

// mix interpolates alpha as well, so the white target carries c.a to leave the opacity unchanged.
Rgb lighter(Rgb c, double t) {
    return mix(c, {1, 1, 1, c.a}, t);
}
Rgb darker(Rgb c, double t) {
    return mix(c, {0, 0, 0, c.a}, t);
}
Rgb alpha(Rgb c, double a) {
    return {c.r, c.g, c.b, a};
}

void setColour(cairo_t* cr, Rgb c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limiting the radius to half of each side stops opposite corners from overlapping.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void pill(cairo_t* cr, double x, double y, double w, double h) {
    roundRect(cr, x, y, w, h, std::min(w, h) / 2);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A unit circle is stretched by the matrix. The path survives cairo_restore, so a later stroke
    // has an even width instead of a stretched one.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void fillWithEdge(cairo_t* cr, Rgb edge, double width) {
    cairo_fill_preserve(cr);
    setColour(cr, edge);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void star(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points, double rot) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Subtracting a quarter turn puts the first outer point at the top, as y grows downwards.
        // With 5 points the step is 36 degrees, alternating outer and inner radius.
        double a = rot - M_PI / 2 + i * M_PI / points;
        double r = (i % 2) ? rIn : rOut;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void linear(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb a, Rgb b) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, a.a);
    cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, b.a);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so ours can be dropped here.
    cairo_pattern_destroy(p);
}

void linear3(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb a, Rgb m, Rgb b) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, a.a);
    cairo_pattern_add_color_stop_rgba(p, 0.5, m.r, m.g, m.b, m.a);
    cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, b.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void radial(cairo_t* cr, double cx, double cy, double r0, double r1, Rgb a, Rgb b) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, a.a);
    cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, b.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void softShadow(cairo_t* cr, double dx, double dy, double blur, double strength) {
    // cairo_save does not cover the path, hence the copy. Appending it under the translated matrix
    // shifts the shadow, and appending it again after the restore gives the caller the unshifted
    // path.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    const int steps = 14;
    // Pixels near the shape lie under more of the strokes and turn darker. With blur 3 the widths
    // run from 6 down to about 0.43.
    for (int i = steps; i >= 1; --i) {
        cairo_set_line_width(cr, blur * 2 * i / steps);
        cairo_set_source_rgba(cr, 0, 0, 0, strength / steps);
        cairo_stroke_preserve(cr);
    }
    cairo_set_source_rgba(cr, 0, 0, 0, strength);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
}

// Expects an empty path, since anything already there would join the clip region.
void gloss(cairo_t* cr, double x, double y, double w, double h, double r, double strength) {
    cairo_save(cr);
    roundRect(cr, x, y, w, h, r);
    cairo_clip(cr);
    roundRect(cr, x + 2, y + 2, w - 4, h * 0.5, r);
    linear(cr, 0, y, 0, y + h * 0.5, {1, 1, 1, strength}, {1, 1, 1, 0});
    cairo_fill(cr);
    cairo_restore(cr);
}

bool loadFonts(const std::string& folder) {
    if (FT_Init_FreeType(&library) != 0) return false;
    for (int i = 0; i < 7; ++i) {
        std::string file = folder + "/" + fontFile(static_cast<Font>(i));
        FT_Face face = nullptr;
        if (FT_New_Face(library, file.c_str(), 0, &face) != 0) return false;
        faces[i] = cairo_ft_font_face_create_for_ft_face(face, 0);
        // The face is released together with cairo's font face.
        cairo_font_face_set_user_data(faces[i], &faceKey, face,
                                      [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); });
    }
    return true;
}

// Drops this table's references only; a context that still uses a face keeps it alive.
void releaseFonts() {
    for (auto& f : faces) {
        if (f) cairo_font_face_destroy(f);
        f = nullptr;
    }
}

void useFont(cairo_t* cr, Font f, double size) {
    cairo_set_font_face(cr, faces[static_cast<int>(f)]);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    // Unrounded metrics let text keep its proportions when a picture is drawn at another scale.
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

void textPath(cairo_t* cr, Font f, double size, const std::string& s, double x, double cy,
              Align align) {
    useFont(cr, f, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // The bearing is the gap from the origin to the ink, so removing it puts the ink itself at x.
    double left = x - e.x_bearing;
    if (align == Align::Centre) left = x - e.width / 2 - e.x_bearing;
    if (align == Align::Right) left = x - e.width - e.x_bearing;
    // y_bearing is negative for ink above the baseline. With height 10, bearing -10 and cy 50 the
    // baseline is 55 and the ink spans 45 to 55.
    cairo_move_to(cr, left, cy - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, s.c_str());
}

double textWidth(cairo_t* cr, Font f, double size, const std::string& s) {
    useFont(cr, f, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    return e.width;
}

void label(cairo_t* cr, Font f, double size, const std::string& s, double x, double cy, Rgb top,
           Rgb bottom, double outline, Rgb outlineColour, Align align) {
    cairo_new_path(cr);
    textPath(cr, f, size, s, x, cy, align);
    if (outline > 0) {
        setColour(cr, outlineColour);
        // The stroke is centred on the glyph edge and the later fill hides its inner half, so
        // doubling leaves the requested width visible.
        cairo_set_line_width(cr, outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    linear(cr, 0, cy - size * 0.5, 0, cy + size * 0.5, top, bottom);
    cairo_fill(cr);
}

// The reference points into the vector and may dangle after the next append, so use it at once.
Picture& add(Pictures& out, std::string path, int w, int h, std::function<void(cairo_t*)> draw) {
    Picture p;
    p.path = std::move(path);
    p.width = w;
    p.height = h;
    p.draw = std::move(draw);
    out.push_back(std::move(p));
    return out.back();
}

Picture& addAtDrawnSize(Pictures& out, std::string path, int w, int h, int outW, int outH,
                        std::function<void(cairo_t*)> draw) {
    Picture& p = add(out, std::move(path), w, h, std::move(draw));
    p.outWidth = outW;
    p.outHeight = outH;
    p.doubled = true;
    return p;
}

// Xorshift step: a state of 0 would stay 0. From state 1 the result is 270369.
uint32_t Random::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// Both ends can be returned, in steps of a millionth of the span.
double Random::real(double lo, double hi) {
    return lo + (hi - lo) * (next() % 1000001) / 1e6;
}

// hiExclusive must exceed lo, as an equal pair divides by zero. For range(3, 7), a draw of 270369
// leaves remainder 1 and returns 4.
int Random::range(int lo, int hiExclusive) {
    return lo + static_cast<int>(next() % static_cast<uint32_t>(hiExclusive - lo));
}

}  // namespace art
