// Build-time generator of every picture of the game. Usage:
//   acehigh_art <pictures folder> --fonts <DejaVu folder> [--contact-sheet <folder>]
// Writes <Folder>/<Name>.png for each picture, 2x/<Folder>/<Name>.png for the
// big ones, index.txt and slices.txt.
#include <png.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "art.h"

namespace fs = std::filesystem;

namespace {

// Writes 8-bit RGBA with straight alpha. Cairo's own writer drops the alpha
// channel from opaque pictures; the loader expects every file to carry one.
bool writePng(cairo_surface_t* s, const fs::path& file) {
    // An image surface's sizes are never negative.
    const auto w = static_cast<size_t>(cairo_image_surface_get_width(s));
    const auto h = static_cast<size_t>(cairo_image_surface_get_height(s));
    // Rows may be padded, so the loop steps by the surface's stride and not by w * 4.
    const auto stride = static_cast<size_t>(cairo_image_surface_get_stride(s));
    const unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<unsigned char> rgba(w * h * 4);
    for (size_t y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (size_t x = 0; x < w; ++x) {
            // An ARGB32 pixel is one native 32-bit number with alpha in the top byte, so shifts
            // work on either byte order. Its colours are premultiplied by alpha.
            const uint32_t p = row[x], a = p >> 24;
            unsigned char* o = &rgba[(y * w + x) * 4];
            for (int c = 0; c < 3; ++c) {
                // Takes red, green and blue from shifts 16, 8 and 0, then divides by alpha with
                // rounding: a stored 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128. Alpha 0
                // would divide by zero, so such pixels become black, and min keeps the result
                // within a byte.
                const uint32_t v = (p >> (16 - 8 * c)) & 255;
                o[c] = static_cast<unsigned char>(a ? std::min<uint32_t>(255, (v * 255 + a / 2) / a)
                                                    : 0);
            }
            o[3] = static_cast<unsigned char>(a);
        }
    }
    // libpng's simplified interface needs a zeroed structure with the version set. The row stride
    // of 0 in the write call means tightly packed rows, which is how rgba is laid out.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, file.string().c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

// An output size of zero or less means that the picture is written at its drawing size. A width of
// 96 without an output width gives 96, or 192 for the doubled file.
int outWidth(const art::Picture& p, int times) {
    return (p.outWidth > 0 ? p.outWidth : p.width) * times;
}
int outHeight(const art::Picture& p, int times) {
    return (p.outHeight > 0 ? p.outHeight : p.height) * times;
}

// The picture at `times` its written size (1, or 2 for the doubled file).
cairo_surface_t* render(const art::Picture& p, int times = 1) {
    // The surface has the output size, while the drawing function keeps its own units. The scale
    // below bridges the two, so drawings need not know about doubling. The caller owns the
    // returned surface and must destroy it.
    const int w = outWidth(p, times), h = outHeight(p, times);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    if (w != p.width || h != p.height)
        cairo_scale(cr, static_cast<double>(w) / p.width, static_cast<double>(h) / p.height);
    p.draw(cr);
    cairo_destroy(cr);
    // Pending drawing has to reach memory before post or writePng touches the pixels directly.
    cairo_surface_flush(s);
    if (p.post) p.post(s);
    return s;
}

// One sheet per folder, pictures scaled into equal cells, for reviewing a set.
void writeContactSheets(const art::Pictures& pics, const fs::path& dir) {
    // Holds pointers into pics, so the list must not change while the sheets are made.
    std::map<std::string, std::vector<const art::Picture*>> folders;
    // The folder is the text before the first slash, "Flags" for "Flags/3". A path without a slash
    // becomes a folder of its own.
    for (const auto& p : pics) folders[p.path.substr(0, p.path.find('/'))].push_back(&p);
    fs::create_directories(dir);
    for (const auto& [folder, list] : folders) {
        // Decks keep their real proportions; everything else is fitted into equal cells.
        const bool deck = folder == "Deck";
        const int cw = deck ? 1178 : 308, ch = deck ? 512 : 308;
        const int cols = std::max(1, std::min(static_cast<int>(list.size()), deck ? 2 : 8));
        // Rounds up, so a partly filled last row gets its space: 25 pictures in 8 columns need (25
        // + 7) / 8 = 4 rows.
        const int rows = (static_cast<int>(list.size()) + cols - 1) / cols;
        cairo_surface_t* sheet =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * cw, rows * ch);
        cairo_t* cr = cairo_create(sheet);
        cairo_set_source_rgb(cr, 0.55, 0.55, 0.6);
        cairo_paint(cr);
        for (size_t i = 0; i < list.size(); ++i) {
            cairo_surface_t* s = render(*list[i]);
            // Fits the picture inside a margin of 4 on each side and enlarges it at most three
            // times. A 96x64 picture in a 308 cell could grow 3.125 times by width, so the limit
            // of 3 applies.
            double scale = std::min(
                {3.0, (cw - 8.0) / outWidth(*list[i], 1), (ch - 8.0) / outHeight(*list[i], 1)});
            cairo_save(cr);
            const int cell = static_cast<int>(i);
            // Cells fill row by row: number 9 in 8 columns of 308 starts at (312, 312), in the
            // second column of the second row.
            cairo_translate(cr, cell % cols * cw + 4, cell / cols * ch + 4);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, s, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(s);
        }
        cairo_destroy(cr);
        cairo_surface_write_to_png(sheet, (dir / (folder + ".png")).string().c_str());
        cairo_surface_destroy(sheet);
    }
}

}  // namespace

// Loads the fonts, collects the picture list, then either writes contact sheets and stops, or
// renders the files on several threads and lists them in two text files. Returns 2 for wrong
// arguments and 1 when fonts or output fail.
int main(int argc, char** argv) {
    if (argc < 4 || std::string(argv[2]) != "--fonts") {
        std::fprintf(
            stderr,
            "usage: acehigh_art <pictures folder> --fonts <folder> [--contact-sheet <folder>]\n");
        return 2;
    }
    fs::path out = argv[1];
    if (!art::loadFonts(argv[3])) {
        std::fprintf(stderr, "acehigh_art: cannot load the DejaVu fonts from %s\n", argv[3]);
        return 1;
    }
    // The order of these calls is also the order of the lines in index.txt and slices.txt.
    art::Pictures pics;
    art::addDecks(pics);
    art::addBacks(pics);
    art::addRooms(pics);
    art::addAvatars(pics);
    art::addChips(pics);
    art::addUi(pics);
    art::addAchievements(pics);
    art::addFlags(pics);

    if (argc >= 6 && std::string(argv[4]) == "--contact-sheet") {
        writeContactSheets(pics, argv[5]);
        art::releaseFonts();
        return 0;
    }

    // One job per file: every picture once, the doubled ones a second time.
    struct Job {
        const art::Picture* picture;
        int times;
        fs::path file;
    };
    // Jobs point into pics, so no picture may be added from here on.
    std::vector<Job> jobs;
    for (const auto& p : pics) {
        jobs.push_back({&p, 1, out / (p.path + ".png")});
        if (p.doubled) jobs.push_back({&p, 2, out / "2x" / (p.path + ".png")});
    }
    // The doubled ones are the biggest: start them first so the threads end together.
    std::stable_sort(jobs.begin(), jobs.end(),
                     [](const Job& a, const Job& b) { return a.times > b.times; });
    // Folders are made before the threads start, so the workers only have to write files.
    for (const auto& j : jobs) fs::create_directories(j.file.parent_path());
    // The shared counter hands an index to exactly one thread, with no lock. Drawing functions run
    // at the same time and so must not change shared data.
    std::atomic<size_t> nextJob{0};
    std::atomic<bool> failed{false};
    auto worker = [&] {
        for (size_t i = nextJob++; i < jobs.size(); i = nextJob++) {
            cairo_surface_t* s = render(*jobs[i].picture, jobs[i].times);
            if (!writePng(s, jobs[i].file)) {
                std::fprintf(stderr, "acehigh_art: cannot write %s\n",
                             jobs[i].file.string().c_str());
                // A failed file is noted and the worker goes on, so one run reports the other
                // failures too.
                failed = true;
            }
            cairo_surface_destroy(s);
        }
    };
    // hardware_concurrency may return 0 when the number is unknown, hence the minimum of two.
    unsigned n = std::max(2u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < n; ++i) threads.emplace_back(worker);
    // The fonts may be released only after the last render is done. Joining also makes the final
    // value of failed visible here.
    for (auto& t : threads) t.join();
    art::releaseFonts();
    if (failed) return 1;

    std::ofstream index(out / "index.txt"), slices(out / "slices.txt");
    for (const auto& p : pics) {
        index << p.path << ' ' << outWidth(p, 1) << ' ' << outHeight(p, 1) << '\n';
        // Pictures with four zero borders are left out of slices.txt.
        if (p.slice[0] || p.slice[1] || p.slice[2] || p.slice[3])
            slices << p.path << ' ' << p.slice[0] << ' ' << p.slice[1] << ' ' << p.slice[2] << ' '
                   << p.slice[3] << '\n';
    }
    return index && slices ? 0 : 1;
}
