// GDI print jobs: printer device contexts whose pages are drawn into a PDF
// document of the spool folder through cairo's PDF surface. Drawing units
// are the printer's device pixels (its dpi); the page is the DEVMODE's paper
// in its orientation. Text goes in as text (the DejaVu glyphs at the font
// model's advances), pictures as embedded images.
#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "../paint/glyph_cache.h"
#include "print_internal.h"
#include "qvplat/ui_journal.h"

namespace qvplat::print {
namespace {

using paint::Color;
using paint::Rect;

void set_color(cairo_t* cr, Color c) {
    // Cairo takes channels from 0 to 1; the floating divisor keeps 128 at about 0.5, where an
    // integer division would give 0.
    cairo_set_source_rgb(cr, paint::red(c) / 255.0, paint::green(c) / 255.0, paint::blue(c) / 255.0);
}

// The open document of a printer DC.
struct PdfDocument {
    cairo_surface_t* surface = nullptr;
    int job = 0;
    int pages = 0;
    Printer printer;
    std::string title;
    ~PdfDocument() {
        // Runs when the last owner lets go: at EndDoc's reset, or on StartDocA's early return when
        // the surface came back in error.
        if (surface) cairo_surface_destroy(surface);
    }
};

// One page in progress: cairo in device pixels, (0,0) at the printable corner.
class PdfPage final : public gdi::PageTarget {
public:
    // The cairo context holds its own reference to the surface, and must be gone before the
    // document's surface is finished.
    PdfPage(cairo_surface_t* surface, const gdi::PrinterProfile& p) : cr_(cairo_create(surface)) {
        // The PDF surface counts in points, 72 to the inch: at 300 dpi a run of 300 units becomes
        // 72 points, one inch.
        cairo_scale(cr_, 72.0 / p.dpi, 72.0 / p.dpi);
        // Applied after the scale, so the offset is in device pixels: 50 pixels at 300 dpi move
        // the origin 12 points in from the paper's corner.
        cairo_translate(cr_, p.offset_x, p.offset_y);
    }
    ~PdfPage() override { cairo_destroy(cr_); }

    void fill_rect(const Rect& r, Color c) override {
        if (r.empty()) return;
        set_color(cr_, c);
        cairo_rectangle(cr_, r.left, r.top, r.width(), r.height());
        cairo_fill(cr_);
    }

    void rectangle(const Rect& r, const paint::DcState& s) override {
        // The lambda lays the path at the inset shape() asks for: 0 for the filling, half the
        // pen's width for the outline.
        shape(r, s, [&](double inset) {
            cairo_rectangle(cr_, r.left + inset, r.top + inset, r.width() - 2 * inset, r.height() - 2 * inset);
        });
    }

    void ellipse(const Rect& r, const paint::DcState& s) override {
        shape(r, s, [&](double inset) {
            // The changed matrix covers the laying of the path alone. The stroke in shape() comes
            // after the restore, so the outline keeps an even width on a flattened ellipse.
            cairo_save(cr_);
            cairo_translate(cr_, r.left + r.width() / 2.0, r.top + r.height() / 2.0);
            // A radius of at least 0.5 keeps the scale from reaching zero or turning negative when
            // the pen is wider than the shape; a zero scale would put the whole context into an
            // error state.
            cairo_scale(cr_, std::max(r.width() / 2.0 - inset, 0.5), std::max(r.height() / 2.0 - inset, 0.5));
            cairo_arc(cr_, 0, 0, 1, 0, 6.283185307179586);
            cairo_restore(cr_);
        });
    }

    void text(paint::Point top_left, std::string_view text, const paint::DcState& s) override {
        const paint::GlyphFace& face = paint::glyph_face(s.font);
        const FontTextMetrics& m = face.model.metrics();
        if (s.back_mode == paint::kOpaque) {
            // The background box is painted first so that the glyphs lie on top: as wide as the
            // font model's extent of the text and as high as its cell, even where no glyph is
            // drawn.
            fill_rect({top_left.x, top_left.y, top_left.x + face.model.text_extent(text).cx, top_left.y + m.height},
                      s.back_color);
        }
        if (!face.font) return;
        std::vector<cairo_glyph_t> glyphs;
        int32_t x = top_left.x;
        for (size_t i = 0; i < text.size(); ++i) {
            const paint::Glyph g = face.glyph_at(text, i);
            // A character with glyph index 0 draws nothing but still advances x below, so the text
            // after it stays in place. Cairo wants the baseline, hence the step down from the top
            // of the cell.
            if (g.index != 0) glyphs.push_back({g.index, double(x + g.offset), double(top_left.y + face.baseline)});
            x += face.model.char_width(static_cast<unsigned char>(text[i]));
        }
        if (glyphs.empty()) return;
        cairo_set_font_face(cr_, cairo_scaled_font_get_font_face(face.font));
        // The cell height less its internal leading is the size of the letters proper: a cell of
        // 20 with a leading of 4 is set at size 16.
        cairo_set_font_size(cr_, m.height - m.internal_leading);
        set_color(cr_, s.text_color);
        cairo_show_glyphs(cr_, glyphs.data(), static_cast<int>(glyphs.size()));
    }

    void image(const paint::Surface& source, const Rect& from, const Rect& to) override {
        // What lies outside the source is cut away here; the target is cut to match further down,
        // so the rest is not stretched to fill it.
        Rect part = from.intersect(source.rect());
        if (part.empty() || to.empty() || from.empty()) return;
        // A copy of the part: the page keeps it as it is now.
        cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, part.width(), part.height());
        cairo_t* c = cairo_create(copy);
        // The negative offset brings the part's top left corner to (0,0) of the copy.
        cairo_set_source_surface(c, source.cairo_surface(), -part.left, -part.top);
        cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
        cairo_paint(c);
        cairo_destroy(c);
        cairo_save(cr_);
        // The scale comes from the full `from`, not from the cut part. With `from` 100 wide
        // starting at -10 and `to` 200 wide, the scale is 2, the part starts at 0 and is drawn 20
        // pixels right of to.left.
        const double sx = double(to.width()) / from.width(), sy = double(to.height()) / from.height();
        cairo_translate(cr_, to.left + (part.left - from.left) * sx, to.top + (part.top - from.top) * sy);
        cairo_scale(cr_, sx, sy);
        cairo_set_source_surface(cr_, copy, 0, 0);
        // Enlarged pixels keep hard edges instead of being blended with their neighbours.
        cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr_, 0, 0, part.width(), part.height());
        cairo_fill(cr_);
        cairo_restore(cr_);
        // Gives up this function's reference; cairo keeps its own for as long as the page needs
        // the pixels.
        cairo_surface_destroy(copy);
    }

    // Ends the page in the PDF. Callers drop the object right after, and the next PdfPage on the
    // same surface draws on a new page.
    void finish() { cairo_show_page(cr_); }

private:
    // The inside in the brush, the outline in the pen (inside the shape).
    template <typename Path>
    void shape(const Rect& r, const paint::DcState& s, Path path) {
        if (r.empty()) return;
        if (s.brush.style == paint::kBrushSolid) {
            // Filling uses up the path, so the outline below lays its own.
            path(0);
            set_color(cr_, s.brush.color);
            cairo_fill(cr_);
        }
        if (s.pen.style != paint::kPenNull) {
            double w = std::max(1, s.pen.width);
            // A stroke runs half its width to either side of the path. For a shape 100 wide and a
            // pen of 4 the path is inset by 2, and the ink covers 0 to 100 without spilling over.
            // A pen of width 0 counts as 1.
            path(w / 2);
            cairo_set_line_width(cr_, w);
            set_color(cr_, s.pen.color);
            cairo_stroke(cr_);
        }
    }

    cairo_t* cr_;
};

std::shared_ptr<gdi::DcObject> printer_dc(win::HDC h) {
    auto dc = gdi::find_dc(h);
    if (dc && dc->dc_kind != gdi::DcKind::Printer) {
        win::SetLastError(win::ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return dc;
}

// The DC holds its document without the type; callers must have checked that there is one, or that
// a page is open, which StartPage allows only with a document.
PdfDocument* document_of(gdi::DcObject& dc) { return static_cast<PdfDocument*>(dc.document.get()); }

}  // namespace

bool text_job_pdf(const std::string& raw_file, const std::string& pdf_file, const Printer& p) {
    std::ifstream in(raw_file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterators read the stream's buffer directly and leave its flags alone, so a failure seen
    // here is that of opening the file.
    if (!in.eof() && in.fail()) return false;
    // Decided before the surface is created, so a job in a printer language leaves no PDF behind.
    if (bytes.find('\0') != std::string::npos || bytes.find('\x1b') != std::string::npos) return false;
    const gdi::PrinterProfile profile = profile_of(p);
    // The page size in points: A4 at 300 dpi is 2480 pixels wide, which gives 595.2.
    cairo_surface_t* surface = cairo_pdf_surface_create(pdf_file.c_str(), profile.width * 72.0 / profile.dpi,
                                                        profile.height * 72.0 / profile.dpi);
    // The drawing core's fixed-pitch face, 12-point lines, half-inch margins.
    paint::DcState state;
    state.font.fixed_pitch = true;
    state.font.height = profile.dpi / 6;
    state.back_mode = paint::kTransparent;
    // The margin counts from the printable corner, where PdfPage puts (0,0), not from the paper's
    // edge.
    const int32_t line_height = state.font.model().metrics().height, margin = profile.dpi / 2;
    // At 300 dpi, A4 upright leaves 3507 - 300 = 3207 pixels; lines of 50 would give 64 to the
    // page. At least one line is kept so that row can reach the limit.
    const int lines_per_page = std::max(1, (profile.height - 2 * margin) / line_height);
    std::unique_ptr<PdfPage> page;
    int row = 0;
    std::string line;
    auto end_page = [&] {
        if (!page) page = std::make_unique<PdfPage>(surface, profile);
        page->finish();
        page.reset();
        row = 0;
    };
    // Opens the page if needed even for an empty line, so blank lines take up their row.
    auto end_line = [&] {
        if (!page) page = std::make_unique<PdfPage>(surface, profile);
        if (!line.empty()) page->text({margin, margin + row * line_height}, line, state);
        line.clear();
        if (++row == lines_per_page) end_page();
    };
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\n') {
            end_line();
        } else if (byte == '\f') {
            // The unfinished line goes out first. If it fills the page, end_line() has already
            // ended it, and the test below then keeps the form feed from adding an empty one.
            if (!line.empty()) end_line();
            if (page) end_page();
        } else if (byte == '\t') {
            // At least one space is added: a tab after 2 characters fills to column 8, and one at
            // column 8 goes on to 16.
            do line += ' '; while (line.size() % 8 != 0);
        } else if (byte >= 0x20 && byte != 0x7F) {
            line += c;
        }
    }
    if (!line.empty()) end_line();
    if (page || row == 0) end_page();
    // Finishing writes the rest of the file, so the status is read afterwards to catch a failed
    // write as well.
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace qvplat::print

namespace qvplat::gdi {

win::HDC create_dc(const char* driver, const char* device, const void* devmode, size_t devmode_size) {
    auto is_display = [](const char* s) { return s && strcasecmp(s, "DISPLAY") == 0; };
    // No names at all also mean the screen. A driver alone, other than DISPLAY, goes on to the
    // printer search, where the missing device fails.
    if (is_display(driver) || (!device && !driver) || is_display(device)) return new_dc(DcKind::Screen, 0);
    print::Printer p;
    if (!print::find_printer(device, p)) {
        win::SetLastError(win::ERROR_INVALID_PRINTER_NAME);
        return 0;
    }
    print::apply_devmode(p, devmode, devmode_size);
    // Taken after the printer search, which may wait for lpstat; drawing on other threads need not
    // wait with it.
    GdiGuard g(gdi_lock());
    win::HDC h = new_dc(DcKind::Printer, 0);
    if (auto dc = find_dc(h)) {
        dc->printer = p.name;
        dc->printer_cups = p.cups;
        // The DC keeps its own copy of the page measures, so later edits of printers.ini leave it
        // as it was created.
        dc->profile = print::profile_of(p);
    }
    return h;
}

}  // namespace qvplat::gdi

namespace win {

using namespace qvplat::print;
namespace gdi = qvplat::gdi;

HDC CreateDCA(const char* driver, const char* device, const char*, const void* devmode) {
    return gdi::create_dc(driver, device, devmode, devmode ? sizeof(DEVMODEA) : 0);
}

int StartDocA(HDC h, const void* docinfo) {
    gdi::GdiGuard g(gdi::gdi_lock());
    auto dc = printer_dc(h);
    if (!dc) return 0;
    if (!docinfo || dc->document) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Creates the empty file that claims the number; cairo then writes to the same path. A failure
    // has its error set by new_job().
    int job = new_job(".pdf", nullptr);
    if (!job) return 0;
    auto doc = std::make_shared<PdfDocument>();
    doc->job = job;
    doc->printer.name = dc->printer;
    doc->printer.cups = dc->printer_cups;
    // In DOCINFOA the document name follows the 4-byte size field.
    doc->title = document_name(docinfo, 4);
    const auto& p = dc->profile;
    doc->surface = cairo_pdf_surface_create(job_file(job, ".pdf").c_str(), p.width * 72.0 / p.dpi,
                                            p.height * 72.0 / p.dpi);
    if (cairo_surface_status(doc->surface) != CAIRO_STATUS_SUCCESS) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    cairo_pdf_surface_set_metadata(doc->surface, CAIRO_PDF_METADATA_CREATOR, "QV PDF Printer");
    // Attached only once the surface is good, so a failed start leaves the DC free for another
    // try.
    dc->document = doc;
    return job;
}

int StartPage(HDC h) {
    gdi::GdiGuard g(gdi::gdi_lock());
    auto dc = printer_dc(h);
    if (!dc) return 0;
    if (!dc->document || dc->page) {
        SetLastError(ERROR_SPL_NO_STARTDOC);
        return 0;
    }
    dc->page = std::make_shared<PdfPage>(document_of(*dc)->surface, dc->profile);
    return 1;
}

int EndPage(HDC h) {
    gdi::GdiGuard g(gdi::gdi_lock());
    auto dc = printer_dc(h);
    if (!dc) return 0;
    if (!dc->page) {
        SetLastError(ERROR_SPL_NO_STARTDOC);
        return 0;
    }
    // The page must be ended before the reset, which destroys its cairo context.
    static_cast<PdfPage&>(*dc->page).finish();
    dc->page.reset();
    ++document_of(*dc)->pages;
    return 1;
}

int EndDoc(HDC h) {
    Printer printer;
    std::string file, title;
    int job = 0;
    {
        gdi::GdiGuard g(gdi::gdi_lock());
        auto dc = printer_dc(h);
        if (!dc) return 0;
        if (!dc->document) {
            SetLastError(ERROR_SPL_NO_STARTDOC);
            return 0;
        }
        // A page left open is ended and counted. EndPage takes the drawing lock again, so that
        // lock has to be re-entrant on one thread.
        if (dc->page) EndPage(h);
        PdfDocument* doc = document_of(*dc);
        // Completes the PDF on disk before lp is given the file.
        cairo_surface_finish(doc->surface);
        file = job_file(doc->job, ".pdf");
        qvplat::journal_ui("print", {doc->printer.name, std::to_string(doc->job), file,
                                     std::to_string(doc->pages) + " pages"});
        // Copied out because the reset below ends the document while the delivery still needs
        // these values.
        printer = doc->printer;
        title = doc->title;
        job = doc->job;
        dc->document.reset();
    }
    // Outside the drawing lock: a CUPS submission may take a moment.
    deliver(printer, file, title, false);
    return job > 0 ? 1 : 0;
}

}  // namespace win
