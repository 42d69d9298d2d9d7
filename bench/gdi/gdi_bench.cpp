// GDI speed, each measurement beside what it stands on, with the ratio:
//   - BitBlt of a 1920x1080 32-bit bitmap between memory DCs against a
//     memcpy of the same bytes (target: at most 2 times);
//   - 10,000 lines of 80 characters through TextOut into a memory DC against
//     cairo showing the same glyph runs with the same face (target: 1.5);
//   - a 50-page text job through a printer DC into a PDF against cairo's PDF
//     surface showing the same glyph runs (target: 1.5).
// Each figure is the best of several runs. Run by hand: gdi_bench.
#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "paint/glyph_cache.h"
#include "qvplat/gdi.h"
#include "qvplat/print.h"

namespace {

using namespace win;
using Clock = std::chrono::steady_clock;

// Takes the shortest run, since interruptions by other processes only ever add time. runs must be
// at least 1, or the starting value 1e30 comes back.
double best_ms(int runs, const std::function<void()>& work) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

// The ratio is ours over base, so 3 ms beside 2 ms prints 1.50 and lower is better. The target is
// only printed, not enforced.
void report(const char* what, double ours, double base, double target) {
    std::printf("%-44s %9.2f ms  beside %9.2f ms  ratio %.2f (target %.1f)\n", what, ours, base, ours / base, target);
}

std::string line_text(int i) {
    std::string s = "Line " + std::to_string(i) + ": ";
    while (s.size() < 80) s += "The quick brown fox jumps over the lazy dog. ";
    return s.substr(0, 80);
}

// Cairo showing `text` at (x, y) with the face the drawing core realises.
void direct_glyphs(cairo_t* cr, const qvplat::paint::GlyphFace& face, int x, int y, const std::string& text,
                   std::vector<cairo_glyph_t>& glyphs) {
    // Clearing keeps the vector's capacity, so the caller's one vector serves every line without a
    // new allocation each time.
    glyphs.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const qvplat::paint::Glyph g = face.glyph_at(text, i);
        // Index 0 means there is nothing to draw, but the position below still advances. The
        // caller's y is the top of the line, while cairo wants the baseline, hence the addition.
        if (g.index) glyphs.push_back({g.index, double(x + g.offset), double(y + face.baseline)});
        // The cast keeps bytes above 127 from turning into negative values where char is signed.
        x += face.model.char_width(static_cast<unsigned char>(text[i]));
    }
    cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
}

void bitblt() {
    const int w = 1920, h = 1080;
    HDC a = CreateCompatibleDC(0), b = CreateCompatibleDC(0);
    HBITMAP ba = CreateCompatibleBitmap(a, w, h), bb = CreateCompatibleBitmap(b, w, h);
    SelectObject(a, ba);
    SelectObject(b, bb);
    // Both buffers are filled before timing, so memcpy does not pay for the first touch of their
    // memory. Each holds 1920 * 1080 * 4 = 8,294,400 bytes.
    std::vector<uint32_t> from(size_t(w) * h, 0x123456), to(size_t(w) * h);
    double ours = best_ms(30, [&] { BitBlt(b, 0, 0, w, h, a, 0, 0, SRCCOPY); });
    double base = best_ms(30, [&] { std::memcpy(to.data(), from.data(), from.size() * 4); });
    report("BitBlt 1920x1080 between memory DCs", ours, base, 2.0);
    // The DCs go first, because a bitmap cannot be deleted while it is still selected into one.
    DeleteDC(a);
    DeleteDC(b);
    DeleteObject(ba);
    DeleteObject(bb);
}

void text_out() {
    const int w = 800, h = 600, lines = 10000;
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bm = CreateCompatibleBitmap(dc, w, h);
    SelectObject(dc, bm);
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    std::vector<std::string> texts;
    // The strings are made up front, so neither side is charged for building them.
    for (int i = 0; i < lines; ++i) texts.push_back(line_text(i));
    double ours = best_ms(5, [&] {
        for (int i = 0; i < lines; ++i) TextOutA(dc, 2, (i * 13) % (h - 13), texts[i].data(), 80);
    });
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    const auto& face = qvplat::paint::glyph_face(qvplat::paint::FontSpec{});
    std::vector<cairo_glyph_t> glyphs;
    double base = best_ms(5, [&] {
        // Context and font are set up once per run, inside the timing, and their cost is spread
        // over the 10,000 lines.
        cairo_t* cr = cairo_create(s);
        cairo_set_scaled_font(cr, face.font);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (int i = 0; i < lines; ++i) direct_glyphs(cr, face, 2, (i * 13) % (h - 13), texts[i], glyphs);
        cairo_destroy(cr);
    });
    cairo_surface_destroy(s);
    report("TextOut 10,000 lines of 80 characters", ours, base, 1.5);
    DeleteDC(dc);
    DeleteObject(bm);
}

void pdf_job() {
    const int pages = 50, per_page = 60;
    std::vector<std::string> texts;
    for (int i = 0; i < pages * per_page; ++i) texts.push_back(line_text(i));
    // The whole job is timed, from creating the printer DC to deleting it, because output may be
    // written at any of these steps.
    double ours = best_ms(3, [&] {
        HDC dc = CreateDCA(nullptr, "QV PDF Printer", nullptr, nullptr);
        SetBkMode(dc, TRANSPARENT);
        // Stands in for a 20-byte DOCINFO: the first byte gives the size field the value 20, and
        // the zeros leave the name and output pointers null.
        unsigned char docinfo[20] = {20};
        StartDocA(dc, docinfo);
        for (int p = 0; p < pages; ++p) {
            StartPage(dc);
            // Lines are 50 units apart, so the last of the 60 starts at 100 + 59 * 50 = 3050.
            for (int l = 0; l < per_page; ++l) TextOutA(dc, 100, 100 + l * 50, texts[p * per_page + l].data(), 80);
            EndPage(dc);
        }
        EndDoc(dc);
        DeleteDC(dc);
    });
    const auto& face = qvplat::paint::glyph_face(qvplat::paint::FontSpec{});
    std::vector<cairo_glyph_t> glyphs;
    const std::string file = (std::filesystem::path(qvplat::print::spool_folder()) / "direct.pdf").string();
    double base = best_ms(3, [&] {
        // Cairo measures PDF pages in points of 1/72 inch. With the scale below, drawing is in
        // units of 1/300 inch and the page is 2480 by 3507 of them.
        cairo_surface_t* s = cairo_pdf_surface_create(file.c_str(), 595.2, 841.68);
        cairo_t* cr = cairo_create(s);
        cairo_scale(cr, 72.0 / 300, 72.0 / 300);
        // A scaled font belongs to one transformation, so only its face is taken and the size is
        // set again under the new scale.
        cairo_set_font_face(cr, cairo_scaled_font_get_font_face(face.font));
        cairo_set_font_size(cr, 11);
        for (int p = 0; p < pages; ++p) {
            cairo_set_source_rgb(cr, 0, 0, 0);
            for (int l = 0; l < per_page; ++l) direct_glyphs(cr, face, 150, 150 + l * 50, texts[p * per_page + l], glyphs);
            cairo_show_page(cr);
        }
        cairo_destroy(cr);
        // Finishing completes the file, so the baseline's timing includes writing it out. Each run
        // overwrites the same file.
        cairo_surface_finish(s);
        cairo_surface_destroy(s);
    });
    report("50-page text job to PDF", ours, base, 1.5);
}

}  // namespace

int main() {
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char home[] = "/tmp/qv-gdi-bench-XXXXXX";
    if (!mkdtemp(home)) return 1;
    // Set before the first GDI call, so all three measurements run headless in the temporary home.
    setenv("QV_HOME", home, 1);
    setenv("QV_HEADLESS", "1", 1);
    bitblt();
    text_out();
    pdf_job();
    std::filesystem::remove_all(home);
    return 0;
}
