// Drawing helpers shared by every picture family of the art generator.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art {

struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB with an optional alpha.
Rgb hex(uint32_t rgb, double a = 1);
Rgb mix(Rgb x, Rgb y, double t);
Rgb lighter(Rgb c, double t);  // towards white
Rgb darker(Rgb c, double t);   // towards black
Rgb alpha(Rgb c, double a);

void setColour(cairo_t* cr, Rgb c);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A horizontal stadium (pill) or, when taller than wide, a vertical one.
void pill(cairo_t* cr, double x, double y, double w, double h);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// Fills the current path with the current source, then strokes its edge.
void fillWithEdge(cairo_t* cr, Rgb edge, double width);
void star(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points, double rot = 0);

// Sets a two-stop gradient as the source.
void linear(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb a, Rgb b);
void linear3(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb a, Rgb m, Rgb b);
void radial(cairo_t* cr, double cx, double cy, double r0, double r1, Rgb a, Rgb b);

// Soft shadow below the current path, built from a few widening translucent
// strokes; the path is kept so the caller can fill it afterwards.
void softShadow(cairo_t* cr, double dx, double dy, double blur, double strength);
// Glossy highlight over the upper part of a rounded rectangle.
void gloss(cairo_t* cr, double x, double y, double w, double h, double r, double strength);

enum class Font { Sans, SansBold, Condensed, CondensedBold, Serif, SerifBold, Mono };
enum class Align { Left, Centre, Right };

// Loads the DejaVu faces from the given folder; false when one is missing.
bool loadFonts(const std::string& folder);
void releaseFonts();
void useFont(cairo_t* cr, Font f, double size);
// Adds the text's outline to the path, its ink box centred vertically on cy.
void textPath(cairo_t* cr, Font f, double size, const std::string& s, double x, double cy,
              Align align = Align::Centre);
double textWidth(cairo_t* cr, Font f, double size, const std::string& s);
// Text filled with a vertical gradient and an optional dark outline.
void label(cairo_t* cr, Font f, double size, const std::string& s, double x, double cy, Rgb top,
           Rgb bottom, double outline = 0, Rgb outlineColour = {}, Align align = Align::Centre);

// Deterministic generator so every build draws the same pictures.
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    uint32_t next();
    double real(double lo, double hi);
    int range(int lo, int hiExclusive);

private:
    uint32_t state_;
};

// One picture the generator writes: pictures/<path>.png. Big pictures are
// drawn in the size they take on the 1280x720 canvas (out), and a second time
// at twice that into pictures/2x/<path>.png for high-density screens; draw
// always works in the picture's own units (width x height), scaled to fit.
struct Picture {
    std::string path;
    int width = 0;
    int height = 0;
    int outWidth = 0;  // 0: width x height
    int outHeight = 0;
    bool doubled = false;  // also writes the 2x file
    std::function<void(cairo_t*)> draw;
    // 9-slice insets (left top right bottom); all zero when not sliced.
    int slice[4] = {0, 0, 0, 0};
    // Runs on the finished pixels (the locked achievement variants).
    std::function<void(cairo_surface_t*)> post;
};

using Pictures = std::vector<Picture>;

// Appends a picture and returns it so the caller can set its insets.
Picture& add(Pictures& out, std::string path, int w, int h, std::function<void(cairo_t*)> draw);
// Appends a picture drawn in units of w x h, written at outW x outH and at twice that.
Picture& addAtDrawnSize(Pictures& out, std::string path, int w, int h, int outW, int outH,
                        std::function<void(cairo_t*)> draw);

void addDecks(Pictures& out);
void addBacks(Pictures& out);
void addRooms(Pictures& out);
void addAvatars(Pictures& out);
void addChips(Pictures& out);
void addUi(Pictures& out);
void addAchievements(Pictures& out);
void addFlags(Pictures& out);

// Drawing pieces other families reuse.
enum class Suit { Clubs, Diamonds, Hearts, Spades };
// Adds a suit symbol to the path, centred on (cx, cy), `size` high.
void suitPath(cairo_t* cr, Suit s, double cx, double cy, double size);
// One card face of a deck in a 180x252 box at the origin.
void drawFace(cairo_t* cr, int deck, int rank, int suit);
void drawBack(cairo_t* cr, int back);
void drawTable(cairo_t* cr, int cloth, double w, double h);
void drawRoom(cairo_t* cr, int room, double w, double h);
void drawCoin(cairo_t* cr, double cx, double cy, double r);
void drawPadlock(cairo_t* cr, double cx, double cy, double size, Rgb c);
void drawChip(cairo_t* cr, double cx, double cy, double r, Rgb colour, double tilt);

}  // namespace art
